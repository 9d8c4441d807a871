// Decodes direct-colour bitmaps, bit fields channel by channel, and checks run-length streams and colour indices before a picture is shown.
#include "desktop/bitmap_decoder.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>

#include <bit>
#include <vector>

namespace desktop::bitmap {

namespace {

// A mask that is one run of set bits: shifted down, it is all ones.
bool isContiguous(quint32 mask)
{
    if (mask == 0)
        return true;
    const quint64 run = quint64(mask >> std::countr_zero(mask)) + 1;
    return (run & (run - 1)) == 0;
}

// v out of max, as 0 to 255: v * 255 / max rounded. max is odd, so no value lies halfway.
quint8 scaled(quint32 value, quint32 max)
{
    return quint8((quint64(value) * 255 + max / 2) / max);
}

// One channel of a bit-field pixel, scaled to a byte; channels up to 16 bits wide go
// through a table, wider ones are rare enough to divide.
class Channel
{
public:
    Channel(quint32 mask, quint8 whenAbsent)
        : m_mask(mask)
        , m_shift(mask ? std::countr_zero(mask) : 0)
        , m_max(mask >> m_shift)
        , m_whenAbsent(whenAbsent)
    {
        if (mask != 0 && m_max <= 0xffff) {
            m_table.resize(m_max + 1);
            for (quint32 v = 0; v <= m_max; ++v)
                m_table[v] = scaled(v, m_max);
        }
    }

    quint8 operator()(quint32 pixel) const
    {
        if (m_mask == 0)
            return m_whenAbsent;
        const quint32 value = (pixel & m_mask) >> m_shift;
        return m_table.empty() ? scaled(value, m_max) : m_table[value];
    }

private:
    quint32 m_mask;
    int m_shift;
    quint32 m_max;
    quint8 m_whenAbsent;
    std::vector<quint8> m_table;
};

struct Channels
{
    explicit Channels(const ChannelMasks &masks)
        : red(masks.red, 0)
        , green(masks.green, 0)
        , blue(masks.blue, 0)
        , alpha(masks.alpha, 255)
    {
    }

    QRgb operator()(quint32 pixel) const
    {
        return qRgba(red(pixel), green(pixel), blue(pixel), alpha(pixel));
    }

    Channel red;
    Channel green;
    Channel blue;
    Channel alpha;
};

} // namespace

bool masksAreValid(const ChannelMasks &masks, int bitCount)
{
    const quint32 masksInUse[] = {masks.red, masks.green, masks.blue, masks.alpha};
    const quint32 pixelBits = bitCount >= 32 ? 0xffffffffu : (quint32(1) << bitCount) - 1;
    quint32 taken = 0;
    for (quint32 mask : masksInUse) {
        if (!isContiguous(mask) || (mask & ~pixelBits) != 0 || (mask & taken) != 0)
            return false;
        taken |= mask;
    }
    return true;
}

bool readDirectColour(QIODevice &device, QImage &image, bool topDown, int bitCount,
                      const ChannelMasks &masks)
{
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = (qsizetype(width) * bitCount + 31) / 32 * 4;
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    const Channels channels(masks);

    // Sixteen bits make few enough values to look every one up.
    std::vector<QRgb> colours;
    if (bitCount == 16) {
        colours.resize(0x10000);
        for (quint32 pixel = 0; pixel < 0x10000; ++pixel)
            colours[pixel] = channels(pixel);
    }

    for (int i = 0; i < height; ++i) {
        if (device.read(reinterpret_cast<char *>(row.data()), rowBytes) != rowBytes)
            return false;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(topDown ? i : height - 1 - i));
        const uchar *p = row.data();
        if (bitCount == 16) {
            for (int x = 0; x < width; ++x, p += 2)
                line[x] = colours[quint32(p[0]) | quint32(p[1]) << 8];
        } else if (bitCount == 24) {
            for (int x = 0; x < width; ++x, p += 3)
                line[x] = qRgb(p[2], p[1], p[0]);
        } else {
            for (int x = 0; x < width; ++x, p += 4) {
                line[x] = channels(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16
                                   | quint32(p[3]) << 24);
            }
        }
    }
    return true;
}

bool runLengthsAreValid(const QByteArray &stream, qint64 width, qint64 height, int bitCount)
{
    const auto *bytes = reinterpret_cast<const uchar *>(stream.constData());
    const qsizetype size = stream.size();
    qsizetype at = 0;
    // The next pixel's place; rows count from the bottom. Past the last row only the
    // end-of-picture code may follow.
    qint64 x = 0;
    qint64 y = 0;
    const auto fits = [&](qint64 count) { return y < height && x + count <= width; };

    while (at + 2 <= size) {
        const uchar count = bytes[at];
        const uchar code = bytes[at + 1];
        at += 2;
        if (count > 0) { // count pixels of the colours in code
            if (!fits(count))
                return false;
            x += count;
            continue;
        }
        switch (code) {
        case 0: // end of line
            if (y >= height)
                return false;
            x = 0;
            ++y;
            break;
        case 1: // end of picture; writers may pad the stream after it
            return true;
        case 2: // jump right and up, leaving the pixels between untouched
            if (at + 2 > size)
                return false;
            x += bytes[at];
            y += bytes[at + 1];
            at += 2;
            if (x > width || y > height || (y == height && x > 0))
                return false;
            break;
        default: { // code pixels given one by one, padded to a whole number of words
            if (!fits(code))
                return false;
            const qsizetype literalBytes = bitCount == 8 ? code : (code + 1) / 2;
            at += literalBytes + (literalBytes & 1);
            if (at > size)
                return false;
            x += code;
            break;
        }
        }
    }
    return false; // cut short before its end-of-picture code
}

bool indicesAreBelow(const QImage &image, int colours)
{
    if (colours >= (1 << image.depth()))
        return true;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        if (image.depth() == 1) {
            // Only a one-colour table gets here, and then every bit must be clear.
            for (int x = 0; x < width; ++x) {
                if (image.pixelIndex(x, y) >= colours)
                    return false;
            }
            continue;
        }
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (line[x] >= colours)
                return false;
        }
    }
    return true;
}

} // namespace desktop::bitmap
