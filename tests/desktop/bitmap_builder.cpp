// Writes bitmap headers field by field, the way the file format lays them out.
#include "bitmap_builder.h"

#include <QImage>
#include <QtEndian>

namespace {

// The value is swapped first, so its raw memory is low byte first on every host: 0x1234 is
// appended as 34 12.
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

} // namespace

// Gathers header, masks and colour table in info first, because the pixel offset depends on their
// total size. Fields are not checked against each other, so a test can make them disagree.
QByteArray bitmapFile(const BitmapHeader &header, const QList<QRgb> &colourTable,
                      const QByteArray &pixels, const QList<quint32> &masks)
{
    QByteArray info;
    put32(info, header.infoSize);
    // The 12-byte header has 16-bit sizes and ends after bitCount; compression, imageSize,
    // coloursUsed and headerMasks are ignored.
    if (header.infoSize == 12) {
        put16(info, quint16(header.width));
        put16(info, quint16(header.height));
        put16(info, header.planes);
        put16(info, header.bitCount);
    } else {
        put32(info, quint32(header.width));
        put32(info, quint32(header.height));
        put16(info, header.planes);
        put16(info, header.bitCount);
        put32(info, header.compression);
        // Zero means the real byte count, so a zero size cannot be written when there are pixels.
        put32(info, header.imageSize ? header.imageSize : quint32(pixels.size()));
        put32(info, 3780);
        put32(info, 3780);
        put32(info, header.coloursUsed ? header.coloursUsed : quint32(colourTable.size()));
        put32(info, 0);
        for (quint32 mask : header.headerMasks)
            put32(info, mask);
        // Pads up to infoSize but never cuts: three masks fill a 52-byte header exactly, and more
        // would run past it.
        while (info.size() < qsizetype(header.infoSize))
            info.append('\0');
    }
    for (quint32 mask : masks)
        put32(info, mask);
    for (QRgb colour : colourTable) {
        info.append(char(qBlue(colour)));
        info.append(char(qGreen(colour)));
        info.append(char(qRed(colour)));
        // Colour entries take three bytes after a 12-byte header and four after the others.
        if (header.infoSize != 12)
            info.append('\0');
    }

    // 14 is the file header: "BM" and three 32-bit fields. A 40-byte header without masks or table
    // gives 54. A given offset changes only this field, not where the pixels land.
    const qint64 offset = header.pixelOffset >= 0 ? header.pixelOffset : 14 + info.size();
    QByteArray file("BM");
    put32(file, quint32(14 + info.size() + pixels.size()));
    put32(file, 0);
    put32(file, quint32(offset));
    file.append(info);
    return file + pixels;
}

QByteArray directColourRows(int bitCount, int width, const QList<quint32> &pixels, bool topDown)
{
    // Rounds the bits up to whole 32-bit units: three 16-bit pixels are 48 bits, so 8 bytes with 2
    // of padding.
    const int rowBytes = (width * bitCount + 31) / 32 * 4;
    // Width must not be zero, and pixels beyond the last full row are dropped.
    const int height = int(pixels.size()) / width;
    QByteArray rows;
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        QByteArray line;
        for (int x = 0; x < width; ++x) {
            if (bitCount == 16)
                put16(line, quint16(pixels[y * width + x]));
            else
                put32(line, pixels[y * width + x]);
        }
        rows += line.leftJustified(rowBytes, '\0');
    }
    return rows;
}

QByteArray rgbBitmap(const QImage &image, bool topDown)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = (rgb.width() * 3 + 3) & ~3;
    QByteArray pixels;
    for (int row = 0; row < rgb.height(); ++row) {
        const int y = topDown ? row : rgb.height() - 1 - row;
        // Starting from zeros leaves the padding bytes already in place.
        QByteArray line(rowBytes, '\0');
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = rgb.pixel(x, y);
            line[3 * x] = char(qBlue(colour));
            line[3 * x + 1] = char(qGreen(colour));
            line[3 * x + 2] = char(qRed(colour));
        }
        pixels += line;
    }
    BitmapHeader header;
    header.width = rgb.width();
    // A negative height marks the rows as top-down, so it must agree with the order chosen in the
    // loop.
    header.height = topDown ? -rgb.height() : rgb.height();
    return bitmapFile(header, {}, pixels);
}
