// Stands in for the picture loader: checks a Windows bitmap's headers against the file, decodes direct-colour pixels itself and lets Qt decode the rest.
#include "desktop/picture.h"

#include "desktop/bitmap_decoder.h"
#include "desktop/file_opening.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>
#include <QString>

#include <climits>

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

// The info header's compression codes that are understood.
constexpr quint32 kUncompressed = 0;
constexpr quint32 kRunLength8 = 1;
constexpr quint32 kRunLength4 = 2;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;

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

// What the headers tell about the pixels: where they lie, how many bytes they take and
// who decodes them.
struct BitmapLayout
{
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    bool runLengthEncoded = false;
    int colours = 0;            // colour table entries, up to 8 bits a pixel
    bitmap::ChannelMasks masks; // 16 and 32 bits a pixel
    bool ownDecoder = false;    // pixels decoded here, not by Qt's decoder
    qint64 pixelStart = 0;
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
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64
        && infoSize != 108 && infoSize != 124) {
        notValid();
    }
    if (fileSize < kFileHeaderSize + qint64(infoSize))
        streamReadError();

    const qsizetype info = kFileHeaderSize;
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = kUncompressed;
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

    const bool directColour = bitCount == 16 || bitCount == 32;
    const bool bitFields = compression == kBitFields || compression == kAlphaBitFields;
    const bool runLengths = compression == kRunLength8 || compression == kRunLength4;
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24
                            || directColour;
    // OS/2's 64-byte header gives code 3 to Huffman coding, not to colour masks.
    const bool knownCompression = compression == kUncompressed
                                  || (compression == kRunLength8 && bitCount == 8)
                                  || (compression == kRunLength4 && bitCount == 4)
                                  || (bitFields && directColour && infoSize != 64);
    // The 52- and 56-byte headers, which end with the colour masks, are beyond Qt's decoder:
    // they are taken only where this reader decodes the pixels itself.
    const bool maskHeader = infoSize == 52 || infoSize == 56;
    // Run lengths are defined for bottom-up pictures only.
    if (planes != 1 || !knownDepth || !knownCompression || (maskHeader && !directColour)
        || width <= 0 || height == 0 || height == INT_MIN || (runLengths && height < 0)) {
        notValid();
    }
    BitmapLayout layout;
    layout.topDown = height < 0;
    height = qAbs(height);
    if (width > kMaxPictureWidth || width * height > maxPixels)
        fail("Bitmap image is too large");

    qint64 tableSize = 0;
    if (bitFields && infoSize == 40) // the masks follow the header
        tableSize = compression == kAlphaBitFields ? 16 : 12;
    if (bitCount <= 8) {
        const quint32 colours = coloursUsed ? coloursUsed : 1u << bitCount;
        if (colours > 256)
            notValid();
        tableSize = qint64(colours) * (infoSize == 12 ? 3 : 4);
        layout.colours = int(colours);
    }
    const qint64 tableEnd = kFileHeaderSize + infoSize + tableSize;

    if (bitFields) {
        if (tableEnd > fileSize)
            streamReadError();
        const qsizetype at = info + (infoSize == 40 ? infoSize : 40);
        layout.masks = {le32(head, at), le32(head, at + 4), le32(head, at + 8), 0};
        if (compression == kAlphaBitFields ? infoSize != 52 : infoSize >= 56)
            layout.masks.alpha = le32(head, at + 12);
    } else if (bitCount == 16) {
        layout.masks = {0x7c00, 0x03e0, 0x001f, 0};
    } else if (bitCount == 32) {
        layout.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0};
    }
    if (directColour && !bitmap::masksAreValid(layout.masks, bitCount))
        notValid();
    // Qt's decoder widens each channel by a shift, which is exact for whole bytes only, and
    // reads the masks that follow a 40-byte header in the machine's own byte order: on a
    // big-endian machine every channel comes from the wrong bits. So it gets no bit fields.
    const bool qtDecodesRight = !maskHeader && compression == kUncompressed;
    // Triples are simple enough to decode here too, which keeps the commonest kind of
    // picture clear of Qt's reader altogether.
    layout.ownDecoder = bitCount == 16 || bitCount == 24 || (bitCount == 32 && !qtDecodesRight);

    // Like Qt, take the pixel offset only when it points past the colour table.
    const qint32 offset = qint32(le32(head, 10));
    layout.pixelStart = offset > tableEnd ? offset : tableEnd;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.runLengthEncoded = runLengths;
    if (runLengths) {
        // The run lengths only tell their size while being decoded; the header has to.
        if (imageSize == 0)
            notValid();
        layout.pixelEnd = layout.pixelStart + imageSize;
    } else {
        const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
        layout.pixelEnd = layout.pixelStart + rowBytes * height;
    }
    if (layout.pixelEnd > fileSize)
        streamReadError();
    return layout;
}

QImage decodeDirectColour(QIODevice &device, const BitmapLayout &layout)
{
    QImage image(int(layout.width), int(layout.height),
                 layout.masks.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        fail("Bitmap image is too large");
    if (!device.seek(layout.pixelStart)
        || !bitmap::readDirectColour(device, image, layout.topDown, layout.bitCount,
                                     layout.masks)) {
        streamReadError(); // the file shrank while being read
    }
    return image;
}

// Qt's decoder reads a broken run-length stream as far as it makes sense and shows the
// rest as colour 0, so the whole stream is checked before it gets to see it.
void checkRunLengths(QIODevice &device, const BitmapLayout &layout)
{
    // Every code but a jump of nothing moves on by a pixel or a row for at most four
    // bytes: a longer stream is padding past its end, or nonsense.
    const qint64 longest = 4 * layout.width * layout.height + 2 * layout.height + 2;
    const qint64 size = qMin(layout.pixelEnd - layout.pixelStart, longest);
    if (!device.seek(layout.pixelStart))
        streamReadError();
    const QByteArray stream = device.read(size);
    if (stream.size() != size || !device.seek(0))
        streamReadError();
    if (!bitmap::runLengthsAreValid(stream, layout.width, layout.height, layout.bitCount))
        notValid();
}

QImage readWithQt(QIODevice &device, const BitmapLayout &layout)
{
    // The checks above are the real guard against huge pictures; Qt's own allocation
    // limit (128 MB by default) must not refuse what they let through.
    // The limit is the whole process's, so it is raised for this read alone and put back
    // however the read ends: another reader in the program keeps the limit it was given.
    const qint64 largestImageMb = (layout.width * 4 * layout.height + (1 << 20) - 1) >> 20;
    const int allocationLimit = QImageReader::allocationLimit();
    const auto restoreLimit = qScopeGuard([allocationLimit] {
        QImageReader::setAllocationLimit(allocationLimit);
    });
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

    if (layout.bitCount <= 8) {
        // Qt's decoder shows a colour the table lacks as black; the file is broken.
        if (!bitmap::indicesAreBelow(image, layout.colours))
            notValid();
        // Conversions look up every index the depth allows, used or not.
        const int known = image.colorCount();
        const int tableSize = image.depth() == 1 ? 2 : 256;
        if (known < tableSize) {
            image.setColorCount(tableSize);
            for (int i = known; i < tableSize; ++i)
                image.setColor(i, qRgb(0, 0, 0));
        }
    }
    return image;
}

QImage decode(QIODevice &device, qint64 fileSize, qint64 maxPixels)
{
    const QByteArray head = device.read(kFileHeaderSize + kLargestInfoHeader);
    if (head.size() != qMin(fileSize, kFileHeaderSize + kLargestInfoHeader) || !device.seek(0))
        streamReadError();
    const BitmapLayout layout = checkHeaders(head, fileSize, maxPixels);
    if (layout.ownDecoder)
        return decodeDirectColour(device, layout);
    if (layout.runLengthEncoded)
        checkRunLengths(device, layout);
    return readWithQt(device, layout);
}

QString extensionOf(const QString &fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// The full name is written as the system writes paths: drive letter and backslashes on
// Windows. The reason is the system's own, which closes with a full stop on Windows.
[[noreturn]] void cannotOpen(const QString &fileName, const QString &reason)
{
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
    throw PictureError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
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

    QFile file;
    const QString refusal = openRegularFile(fileName, file);
    if (!refusal.isEmpty())
        cannotOpen(fileName, refusal);
    const qint64 size = file.size();
    if (size == 0)
        return QImage();
    return decode(file, size, kMaxPicturePixels);
}

} // namespace desktop
