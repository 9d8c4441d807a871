// Builds Windows bitmap files byte by byte, so tests can make good and broken ones alike.
#ifndef TESTS_DESKTOP_BITMAP_BUILDER_H
#define TESTS_DESKTOP_BITMAP_BUILDER_H

#include <QByteArray>
#include <QList>
#include <QRgb>

class QImage;

struct BitmapHeader
{
    quint32 infoSize = 40;
    qint32 width = 1;
    qint32 height = 1;
    quint16 planes = 1;
    quint16 bitCount = 24;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 coloursUsed = 0; // 0: the size of the colour table given
    qint64 pixelOffset = -1; // -1: right after the colour table
    QList<quint32> headerMasks; // written from byte 40 of the info header on (52 bytes and up)
};

// The file: header, optional colour masks, colour table and the pixel bytes as given.
QByteArray bitmapFile(const BitmapHeader &header, const QList<QRgb> &colourTable,
                      const QByteArray &pixels, const QList<quint32> &masks = {});

// Rows of 16- or 32-bit pixels, each padded to four bytes, given top row first and laid
// out bottom row first unless topDown.
QByteArray directColourRows(int bitCount, int width, const QList<quint32> &pixels, bool topDown = false);

// A 24-bit bitmap of image, bottom-up unless topDown.
QByteArray rgbBitmap(const QImage &image, bool topDown = false);

#endif
