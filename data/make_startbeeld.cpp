// Draws the start picture, Startbeeld.bmp: the game's name above a row of its cells.
#include "desktop/fonts.h"
#include "wordduel/kit/colours.h"
#include "wordduel/kit/row_letter_font.h"

#include <QSaveFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cstdio>

namespace {

// Paints the picture into a 32-bit image and writes it as a 24-bit bitmap, with an optional PNG
// preview. The layers go on from back to front through one shared painter: background tiles,
// title, row of cells, subtitle. Each helper therefore sets the pen and brush it needs and may
// leave them changed for the next. The finished image is then serialised byte by byte, bottom row
// first.
constexpr int kWidth = 769;
constexpr int kHeight = 537;
constexpr int kCell = 96;
constexpr int kGap = 14;

enum class Cell { Correct, Elsewhere, Absent };

// Text drawn as a path, so the outline and the fill line up exactly.
void drawOutlinedText(QPainter &painter, const QFont &font, const QString &text, QPointF centre,
                      const QColor &fill, qreal outline)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // Centres the inked shape itself, not the font's line box, so ascender and descender space
    // does not shift the text.
    path.translate(centre - bounds.center());
    painter.setPen(QPen(wordduel::clWindowText, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The outline straddles the path, and this fill covers its inner half: an outline of 6 leaves
    // a rim of 3 pixels outside the letters.
    painter.drawPath(path);
}

void drawBackground(QPainter &painter)
{
    painter.fillRect(0, 0, kWidth, kHeight, wordduel::clBackground);
    // Faint letter tiles drifting across the blue, lighter towards the top.
    const QFont tileFont = wordduel::rowLetterFont(30);
    const QString letters = QStringLiteral("VIJFRAADWOORDLETTERS");
    int index = 0;
    for (int y = -20; y < kHeight; y += 58) {
        // Shifts alternate rows by half a step of 58. Integer division makes y = -20 and y = 38
        // both give 0, so the first two rows line up; y = 96 is the first to start at 9 instead of
        // -20.
        for (int x = (y / 58 % 2) * 29 - 20; x < kWidth; x += 58) {
            // Falls from 20 in the top row to 7 in the last one, at y = 502, where 14 * 502 / 537
            // truncates to 13.
            const int alpha = 20 - 14 * y / kHeight;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, alpha));
            painter.drawRoundedRect(QRectF(x, y, 44, 44), 6, 6);
            painter.setPen(QColor(255, 255, 255, alpha + 10));
            painter.setFont(tileFont);
            painter.drawText(QRectF(x, y, 44, 44), Qt::AlignCenter,
                             letters.at(index++ % letters.size()));
        }
    }
}

void drawCell(QPainter &painter, const QRect &rect, Cell kind, QChar letter)
{
    // Only the ellipse needs smoothing; the straight one-pixel borders stay sharp without it.
    painter.setRenderHint(QPainter::Antialiasing, kind == Cell::Elsewhere);
    painter.setPen(QPen(wordduel::clWindowText, 1));
    switch (kind) {
    case Cell::Correct:
        painter.setBrush(wordduel::clRed);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so 95 by 95
        // fills the 96 by 96 cell exactly.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        break;
    case Cell::Elsewhere:
        painter.setBrush(wordduel::clYellow);
        painter.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Cell::Absent:
        painter.setBrush(wordduel::clBackground);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        break;
    }
    // Switched back on for the letter and for whatever the shared painter draws next.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = kind == Cell::Absent ? wordduel::clWhite : wordduel::clWindowText;
    painter.setPen(ink);
    painter.setFont(wordduel::rowLetterFont(67));
    // Lowering only the top edge by 3 moves the letter's centre down by 1.5 pixels.
    painter.drawText(rect.adjusted(0, 3, 0, 0), Qt::AlignCenter, letter);
}

QImage drawPicture()
{
    // The pixels start out uninitialised, so drawBackground must come first: it fills the whole
    // image. bitmapBytes relies on the 32-bit format when it reads lines as QRgb.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    drawBackground(painter);

    // A soft shadow first, then the yellow name with a black rim.
    QFont titleFont = wordduel::rowLetterFont(132);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QPointF titleCentre(kWidth / 2.0, 150);
    QPainterPath shadow;
    shadow.addText(0, 0, titleFont, QStringLiteral("Vijfraad"));
    shadow.translate(titleCentre - shadow.boundingRect().center() + QPointF(6, 7));
    painter.fillPath(shadow, QColor(0, 0, 0, 90));
    drawOutlinedText(painter, titleFont, QStringLiteral("Vijfraad"), titleCentre,
                     wordduel::clYellow, 6);

    const QString word = QStringLiteral("BEELD");
    const Cell kinds[] = {Cell::Correct, Cell::Absent, Cell::Elsewhere, Cell::Correct, Cell::Absent};
    // 5 * 96 + 4 * 14 = 536, which puts the row at x = 116 with 117 pixels to its right.
    const int rowWidth = 5 * kCell + 4 * kGap;
    const int left = (kWidth - rowWidth) / 2;
    const int top = 268;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRoundedRect(QRectF(left - 18, top - 18, rowWidth + 36, kCell + 36), 14, 14);
    for (int i = 0; i < 5; ++i)
        drawCell(painter, QRect(left + i * (kCell + kGap), top, kCell, kCell), kinds[i], word.at(i));

    const QFont subtitleFont = desktop::sansSerifFont(30);
    const QString subtitle = QStringLiteral("Raad het woord van vijf letters");
    const QRectF subtitleBox(0, 430, kWidth, 56);
    painter.setFont(subtitleFont);
    painter.setPen(QColor(0, 0, 0, 150));
    painter.drawText(subtitleBox.translated(2, 2), Qt::AlignCenter, subtitle);
    painter.setPen(wordduel::clWhite);
    painter.drawText(subtitleBox, Qt::AlignCenter, subtitle);
    return image;
}

void put16(QByteArray &out, quint16 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

void put32(QByteArray &out, quint32 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// A 24-bit bottom-up bitmap with the plain 40-byte header, written here rather than by Qt
// so that the exact layout does not depend on Qt's writer.
QByteArray bitmapBytes(const QImage &image)
{
    // Bitmap rows are padded to a multiple of four bytes: 769 * 3 = 2307 becomes 2308.
    const quint32 rowBytes = (image.width() * 3 + 3) & ~3u;
    const quint32 pixelBytes = rowBytes * image.height();
    QByteArray out;
    out.reserve(54 + pixelBytes);
    out.append("BM", 2);
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, image.width());
    // A positive height declares the rows bottom-up, which the loop below must match.
    put32(out, image.height());
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 3780); // 96 dots an inch
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Zero-filled, so the padding after the last pixel is zero too.
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
        out.append(row);
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs no screen; the offscreen platform works everywhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after QGuiApplication has removed the options it recognises from argc.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s Startbeeld.bmp [preview.png]\n", argv[0]);
        return 2;
    }
    // Must precede drawPicture, which asks for the fonts.
    desktop::installFonts();
    const QImage picture = drawPicture();

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // QSaveFile replaces the target only on commit, so a failed open or write leaves an existing
    // picture untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bitmapBytes(picture)) < 0 || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1],
                     qPrintable(file.errorString()));
        return 1;
    }
    // The bitmap is already in place here, so a failed preview returns 1 but does not undo it.
    if (argc == 3 && !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
