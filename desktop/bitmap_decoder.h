// The parts of bitmap reading done without Qt's decoder: direct-colour pixels and the checks of run-length streams and colour indices.
#ifndef DESKTOP_BITMAP_DECODER_H
#define DESKTOP_BITMAP_DECODER_H

#include <QtGlobal>

class QByteArray;
class QImage;
class QIODevice;

namespace desktop::bitmap {

// Which bits of a 16- or 32-bit pixel hold each channel; 0: the channel is absent.
struct ChannelMasks
{
    quint32 red = 0;
    quint32 green = 0;
    quint32 blue = 0;
    quint32 alpha = 0;
};

// Whether each mask is one run of bits (or none) within bitCount bits, no two sharing a bit.
bool masksAreValid(const ChannelMasks &masks, int bitCount);

// Fills image (Format_RGB32, or Format_ARGB32 when masks.alpha is set) from rows of 16-,
// 24- or 32-bit pixels read from device, each row padded to four bytes, the bottom row
// first unless topDown. 24-bit pixels are blue, green and red bytes; at 16 and 32 bits
// masks tell the channels, each scaled to 8 bits over its full range, an absent colour
// 0 and an absent alpha opaque. False if the device runs short.
bool readDirectColour(QIODevice &device, QImage &image, bool topDown, int bitCount,
                      const ChannelMasks &masks);

// Whether stream is a whole run-length picture of bitCount (4 or 8) bits: every run,
// literal group and jump stays inside its row and the width x height picture, and the
// end-of-picture code comes before the stream ends.
bool runLengthsAreValid(const QByteArray &stream, qint64 width, qint64 height, int bitCount);

// Whether every pixel of an 8-bit indexed or 1-bit image names one of the first colours
// entries of the colour table.
bool indicesAreBelow(const QImage &image, int colours);

} // namespace desktop::bitmap

#endif
