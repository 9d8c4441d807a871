// Reading a picture ahead on a thread of its own: what is decoded early, and that taking it gives exactly what loading it gives.
#include "desktop/picture.h"
#include "desktop/picture_in_advance.h"

#include "bitmap_builder.h"
#include "test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What a load ends in: the picture's format and pixels, or the error's message.
struct Outcome
{
    QString message;
    // Stays invalid when the load throws, so a refusal never equals a decoded picture, even if its
    // message were empty.
    QImage::Format format = QImage::Format_Invalid;
    QList<QRgb> pixels;

    bool operator==(const Outcome &) const = default;
};

// Runs the load at once and turns either ending into a value that can be compared. Only
// PictureError counts as a refusal; another exception passes through and fails the test.
template<typename Load>
Outcome outcomeOf(Load load)
{
    Outcome outcome;
    try {
        const QImage image = load();
        // pixel() looks palette entries up, so the list holds real colours for indexed pictures
        // too. The format is noted separately, because equal colours can be stored in different
        // ways.
        outcome.format = image.format();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                outcome.pixels << image.pixel(x, y);
        }
    } catch (const desktop::PictureError &error) {
        outcome.message = error.message();
    }
    return outcome;
}

// Fields not passed in keep BitmapHeader's own defaults. A negative height stands for rows stored
// from the top down: -2 still gives a picture 2 pixels high.
BitmapHeader header(qint32 width, qint32 height, quint16 bits, quint32 compression = 0)
{
    BitmapHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = bits;
    h.compression = compression;
    return h;
}

const QRgb red = qRgb(255, 0, 0);
const QRgb green = qRgb(0, 128, 0);
const QRgb blue = qRgb(0, 0, 255);

// Every kind of file the loader meets, and whether it comes to its end, a picture or a
// refusal, without Qt's reader.
const struct
{
    const char *name;
    // The data is given with its length, since a plain string would end at the first zero byte.
    // Rows are padded to a multiple of 4 bytes: three 24-bit pixels take 9 bytes and 3 of padding,
    // so two rows make 24.
    QByteArray bytes;
    // Also true for files refused early, such as the empty one: a refusal is a decision as much as
    // a picture is.
    bool decidedEarly;
} kFiles[] = {
    {"rgb24.bmp", bitmapFile(header(3, 2, 24), {}, QByteArray("\xff\0\0\0\xff\0\0\0\xff\0\0\0" "\1\2\3\4\5\6\7\x8\x9\0\0\0", 24)), true},
    {"rgb24-top-down.bmp", bitmapFile(header(1, -2, 24), {}, QByteArray("\xff\0\0\0\0\0\xff\0", 8)), true},
    {"rgb16.bmp", bitmapFile(header(2, 1, 16), {}, QByteArray("\0\x7c\x1f\0", 4)), true},
    {"rgb16-565.bmp", bitmapFile(header(2, 1, 16, 3), {}, QByteArray("\xe0\x07\x1f\0", 4), {0xf800, 0x07e0, 0x001f}), true},
    {"rgb32-10bit.bmp", bitmapFile(header(1, 1, 32, 3), {}, QByteArray("\xff\x03\0\0", 4), {0x3ff00000, 0x000ffc00, 0x000003ff}), true},
    {"rgb32.bmp", bitmapFile(header(2, 1, 32), {}, QByteArray("\0\0\xff\0\xff\0\0\0", 8)), false},
    {"pal8.bmp", bitmapFile(header(3, 1, 8), {red, blue}, QByteArray("\x01\0\x01\0", 4)), false},
    {"pal4-rle.bmp", [] {
         // The palette has three entries where 4 bits could address sixteen, so the header has to
         // state the count.
         BitmapHeader h = header(4, 2, 4, 2);
         h.coloursUsed = 3;
         return bitmapFile(h, {green, red, blue}, QByteArray("\x04\x12\x00\x00" "\x00\x03\x21\x20" "\x00\x01", 10));
     }(), false},
    {"pal8-broken-rle.bmp", [] {
         BitmapHeader h = header(2, 1, 8, 1);
         return bitmapFile(h, {green, red}, QByteArray("\x05\x01\x00\x01", 4));
     }(), false}, // the runs are checked just before Qt's reader would decode them
    {"short.bmp", QByteArray("BM\x10\0\0\0", 6), true},
    {"not-a-bitmap.bmp", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(40, '\0'), true},
    {"empty.bmp", QByteArray(), true},
};

} // namespace

TEST(PictureInAdvance, TakesExactlyWhatLoadingTheFileGives)
{
    ScratchDirectory dir;
    for (const auto &file : kFiles)
        dir.write(QString::fromLatin1(file.name), file.bytes);

    QStringList names;
    for (const auto &file : kFiles)
        names << QString::fromLatin1(file.name);
    // Neither of these is written to the directory, so loading and taking must also agree on names
    // without a file behind them.
    names << QStringLiteral("missing.bmp") << QStringLiteral("picture.png");
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const Outcome loaded = outcomeOf([&] { return desktop::loadPicture(name); });
        // Constructed outside outcomeOf, which guards only take(): an error met while reading
        // ahead has to be kept and thrown from take(), not from the constructor.
        desktop::PictureInAdvance early(name);
        EXPECT_EQ(outcomeOf([&] { return early.take(); }), loaded);
    }
}

TEST(PictureInAdvance, LeavesOnlyWhatNeedsQtsReaderUndecided)
{
    ScratchDirectory dir;
    for (const auto &file : kFiles) {
        SCOPED_TRACE(file.name);
        const QString name = QString::fromLatin1(file.name);
        dir.write(name, file.bytes);
        // Starts as true because a refusal throws before the assignment below is reached, and so
        // counts as decided. Only an empty optional makes it false.
        bool decided = true;
        const Outcome early = outcomeOf([&] {
            const std::optional<QImage> picture = desktop::loadPictureWithoutQtDecoder(name);
            decided = picture.has_value();
            // For an undecided file the null picture is a mere placeholder; its outcome is not
            // compared.
            return picture.value_or(QImage());
        });
        EXPECT_EQ(decided, file.decidedEarly);
        if (decided) {
            // A decision made early must be the final one, with the same pixels or the same
            // message as the full loader gives.
            EXPECT_EQ(early, outcomeOf([&] { return desktop::loadPicture(name); }));
        }
    }
}

TEST(PictureInAdvance, ReadsTheFileOnceMoreWhenTakenAgain)
{
    ScratchDirectory dir;
    dir.write(QStringLiteral("a.bmp"), kFiles[0].bytes);
    desktop::PictureInAdvance early(QStringLiteral("a.bmp"));
    // The 3 by 2 picture is in hand before the file is replaced, so the early read cannot run into
    // the new contents.
    EXPECT_EQ(early.take().size(), QSize(3, 2));
    dir.write(QStringLiteral("a.bmp"), kFiles[1].bytes);
    // The second file is 1 by 2. A result kept from the first take would still measure 3 by 2.
    EXPECT_EQ(early.take().size(), QSize(1, 2));
}
