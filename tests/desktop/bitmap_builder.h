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
};

// The file: header, optional colour masks, colour table and the pixel bytes as given.
QByteArray bitmapFile(const BitmapHeader &header, const QList<QRgb> &colourTable,
                      const QByteArray &pixels, const QList<quint32> &masks = {});

// A 24-bit bitmap of image, bottom-up unless topDown.
QByteArray rgbBitmap(const QImage &image, bool topDown = false);

#endif
