// Stands in for the picture loader: checks a Windows bitmap's headers against the file, then lets Qt decode it.
#include "desktop/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

PictureError::PictureError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString PictureError::message() const
{
    return QString::fromUtf8(what());
}

namespace {

constexpr qint64 kFileHeaderSize = 14;
constexpr qint64 kLargestInfoHeader = 124;
// Wider rows would overflow the int arithmetic inside Qt's bitmap decoder.
constexpr qint64 kMaxPictureWidth = 65535;

[[noreturn]] void fail(const char *message)
{
    throw PictureError(QString::fromLatin1(message));
}

[[noreturn]] void streamReadError() { fail("Stream read error"); }
[[noreturn]] void notValid() { fail("Bitmap image is not valid"); }

quint32 le32(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

// Where the pixels lie and how many bytes they take, as far as the headers tell.
struct BitmapLayout
{
    qint64 width = 0;
    qint64 height = 0;
    bool runLengthEncoded = false;
    qint64 pixelEnd = 0; // the decoder must have read up to here
};

// Qt's decoder stops without complaint where the data runs out and leaves the rest of
// the image as it found it, so everything it will read is checked to be in the file.
BitmapLayout checkHeaders(const QByteArray &head, qint64 fileSize, qint64 maxPixels)
{
    if (fileSize < kFileHeaderSize)
        streamReadError();
    if (!head.startsWith("BM"))
        notValid();
    if (fileSize < kFileHeaderSize + 4)
        streamReadError();
    const quint32 infoSize = le32(head, kFileHeaderSize);
    if (infoSize != 12 && infoSize != 40 && infoSize != 64 && infoSize != 108 && infoSize != 124)
        notValid();
    if (fileSize < kFileHeaderSize + qint64(infoSize))
        streamReadError();

    const qsizetype info = kFileHeaderSize;
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 coloursUsed = 0;
    quint16 planes = 0;
    if (infoSize == 12) {
        width = qint16(le16(head, info + 4));
        height = qint16(le16(head, info + 6));
        planes = le16(head, info + 8);
        bitCount = le16(head, info + 10);
    } else {
        width = qint32(le32(head, info + 4));
        height = qint32(le32(head, info + 8));
        planes = le16(head, info + 12);
        bitCount = le16(head, info + 14);
        compression = le32(head, info + 16);
        imageSize = le32(head, info + 20);
        coloursUsed = le32(head, info + 32);
    }

    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16
                            || bitCount == 24 || bitCount == 32;
    const bool knownCompression = compression == 0 || (compression == 1 && bitCount == 8)
                                  || (compression == 2 && bitCount == 4)
                                  || (compression == 3 && (bitCount == 16 || bitCount == 32));
    if (planes != 1 || !knownDepth || !knownCompression || width <= 0 || height == 0
        || height == INT_MIN) {
        notValid();
    }
    height = qAbs(height);
    if (width > kMaxPictureWidth || width * height > maxPixels)
        fail("Bitmap image is too large");

    qint64 tableSize = 0;
    if (compression == 3 && infoSize < 108)
        tableSize = 12; // the three colour masks follow the header
    if (bitCount <= 8) {
        const quint32 colours = coloursUsed ? coloursUsed : 1u << bitCount;
        if (colours > 256)
            notValid();
        tableSize = qint64(colours) * (infoSize == 12 ? 3 : 4);
    }

    // Like Qt, take the pixel offset only when it points past the colour table.
    const qint64 tableEnd = kFileHeaderSize + infoSize + tableSize;
    const qint32 offset = qint32(le32(head, 10));
    const qint64 pixelStart = offset > tableEnd ? offset : tableEnd;

    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    layout.runLengthEncoded = compression == 1 || compression == 2;
    if (layout.runLengthEncoded) {
        // The run lengths only tell their size while being decoded; the header has to.
        if (imageSize == 0)
            notValid();
        layout.pixelEnd = pixelStart + imageSize;
    } else {
        const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
        layout.pixelEnd = pixelStart + rowBytes * height;
    }
    if (layout.pixelEnd > fileSize)
        streamReadError();
    return layout;
}

QImage decode(QIODevice &device, qint64 fileSize, qint64 maxPixels)
{
    const QByteArray head = device.read(kFileHeaderSize + kLargestInfoHeader);
    if (head.size() != qMin(fileSize, kFileHeaderSize + kLargestInfoHeader) || !device.seek(0))
        streamReadError();
    const BitmapLayout layout = checkHeaders(head, fileSize, maxPixels);

    // The checks above are the real guard against huge pictures; Qt's own allocation
    // limit (128 MB by default) must not refuse what they let through.
    const qint64 largestImageMb = (layout.width * 4 * layout.height + (1 << 20) - 1) >> 20;
    const int allocationLimit = QImageReader::allocationLimit();
    if (allocationLimit != 0 && allocationLimit < largestImageMb)
        QImageReader::setAllocationLimit(int(largestImageMb));

    // Naming the format keeps every other image reader away from the file.
    QImageReader reader(&device, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);

    // Run-length data may skip pixels, which Qt's decoder then leaves untouched: it
    // decodes into a blank image of the right size and format when given one.
    QImage image;
    const uchar *canvas = nullptr;
    if (layout.runLengthEncoded) {
        image = QImage(int(layout.width), int(layout.height), QImage::Format_Indexed8);
        if (image.isNull())
            fail("Bitmap image is too large");
        image.fill(0);
        canvas = image.constBits();
    }
    if (!reader.read(&image) || image.size() != QSize(int(layout.width), int(layout.height))
        || (canvas && image.constBits() != canvas)) {
        notValid();
    }
    // Uncompressed rows are read in full or the file shrank while being read; run lengths
    // may end early by design and then leave the blank canvas showing.
    if (!layout.runLengthEncoded && device.pos() < layout.pixelEnd)
        streamReadError();

    // A pixel may name a colour the table lacks; black is what it gets.
    const int known = image.colorCount();
    const int tableSize = image.depth() == 1 ? 2 : image.depth() == 8 ? 256 : 0;
    if (known < tableSize) {
        image.setColorCount(tableSize);
        for (int i = known; i < tableSize; ++i)
            image.setColor(i, qRgb(0, 0, 0));
    }
    return image;
}

QString extensionOf(const QString &fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

[[noreturn]] void cannotOpen(const QString &fileName, int error)
{
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    throw PictureError(QStringLiteral("Cannot open file \"%1\". %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Why a file that is not a regular one cannot serve as a picture.
int notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return EISDIR;
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return ESPIPE;
    return ENOTSUP;
}

} // namespace

QImage loadPictureFromBytes(const QByteArray &bytes, qint64 maxPixels)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, bytes.size(), maxPixels);
}

QImage loadPicture(const QString &fileName)
{
    const QString extension = extensionOf(fileName);
    if (extension.compare(QLatin1String(".bmp"), Qt::CaseInsensitive) != 0)
        throw PictureError(QStringLiteral("Unknown picture file extension (%1)").arg(extension));

    // O_NONBLOCK: opening a FIFO must not wait for a writer; regular files ignore it.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        cannotOpen(fileName, errno);
    struct stat status {};
    const int error = ::fstat(fd, &status) != 0      ? errno
                      : !S_ISREG(status.st_mode) ? notRegularReason(status.st_mode)
                                                 : 0;
    if (error != 0) {
        ::close(fd);
        cannotOpen(fileName, error);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cannotOpen(fileName, EIO);
    }
    if (status.st_size == 0)
        return QImage();
    return decode(file, status.st_size, kMaxPicturePixels);
}

} // namespace desktop
