// Feeds arbitrary bytes to the bitmap reader: it may refuse them, but never crash, hang or
// hand out an image it did not fill.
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
            // Converting reads every pixel and every colour-table lookup, as painting does.
            const QImage painted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            volatile QRgb corner = painted.pixel(painted.width() - 1, painted.height() - 1);
            (void)corner;
        }
    } catch (const desktop::PictureError &) {
    }
    return 0;
}
