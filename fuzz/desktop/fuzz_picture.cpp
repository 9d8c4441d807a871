// Feeds arbitrary bytes to the bitmap reader: it may refuse them, but never crash, hang or
// hand out an image it did not fill or of another size than its header gives.
#include "desktop/picture.h"

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

// Small enough that a header claiming a huge picture costs little time and memory.
constexpr qint64 kMaxFuzzPixels = qint64(2048) * 2048;

void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

qint64 le(const std::uint8_t *p, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return bytes == 2 ? qint16(value) : qint32(value);
}

// A picture that loaded must be as large as its header says; the bit-field decoder fills
// an image it sized itself, so a mismatch there would show memory it never wrote.
void checkSize(const QImage &image, const std::uint8_t *data, std::size_t size)
{
    if (size < 26)
        __builtin_trap();
    const bool core = le(data + 14, 4) == 12;
    const qint64 width = core ? le(data + 18, 2) : le(data + 18, 4);
    const qint64 height = core ? le(data + 20, 2) : le(data + 22, 4);
    if (image.width() != width || image.height() != qAbs(height))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Qt's reader warns about odd files; thousands of those would drown real findings.
    qInstallMessageHandler(ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QImage image = desktop::loadPictureFromBytes(bytes, kMaxFuzzPixels);
        if (!image.isNull()) {
            checkSize(image, data, size);
            // Converting reads every pixel and every colour-table lookup, as painting does.
            const QImage painted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            volatile QRgb corner = painted.pixel(painted.width() - 1, painted.height() - 1);
            (void)corner;
        }
    } catch (const desktop::PictureError &) {
    }
    return 0;
}
