// The bitmap loader: which files it refuses with which message, and what it reads from the rest.
#include "desktop/picture.h"

#include "bitmap_builder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString messageOf(const std::function<void()> &load)
{
    try {
        load();
    } catch (const desktop::PictureError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

QString loadError(const QString &fileName)
{
    return messageOf([&] { desktop::loadPicture(fileName); });
}

QString bytesError(const QByteArray &bytes, qint64 maxPixels = desktop::kMaxPicturePixels)
{
    return messageOf([&] { desktop::loadPictureFromBytes(bytes, maxPixels); });
}

// Three by two pixels, every one different.
QImage smallPicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(255, 255, 0), qRgb(1, 2, 3), qRgb(250, 251, 252)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

QList<QRgb> pixelsOf(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels << (image.pixel(x, y) | 0xff000000u);
    }
    return pixels;
}

const QString kNotValid = QStringLiteral("Bitmap image is not valid");
const QString kStreamReadError = QStringLiteral("Stream read error");
const QString kTooLarge = QStringLiteral("Bitmap image is too large");

} // namespace

TEST(LoadPicture, RefusesFilesItCannotUseWithTheExactMessage)
{
    ScratchDirectory dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map.bmp")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pijp.bmp"))).constData(), 0600), 0);
    dir.write(QStringLiteral("kort.bmp"), "BM\x10\0\0\0");
    dir.write(QStringLiteral("ander.bmp"), QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(40, '\0'));
    dir.write(QStringLiteral("plaatje.png"), rgbBitmap(smallPicture()));

    const QString absent = QStringLiteral("Cannot open file \"%1\". No such file or directory");
    const struct
    {
        QString fileName;
        QString message;
    } cases[] = {
        {QStringLiteral("Startbeeld.bmp"), absent.arg(dir.filePath(QStringLiteral("Startbeeld.bmp")))},
        {QStringLiteral("weg/../Startbeeld.bmp"), absent.arg(dir.filePath(QStringLiteral("Startbeeld.bmp")))},
        {dir.filePath(QStringLiteral("nergens/Startbeeld.BMP")),
         absent.arg(dir.filePath(QStringLiteral("nergens/Startbeeld.BMP")))},
        {QStringLiteral("map.bmp"),
         QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir.filePath(QStringLiteral("map.bmp")))},
        {QStringLiteral("pijp.bmp"),
         QStringLiteral("Cannot open file \"%1\". Illegal seek").arg(dir.filePath(QStringLiteral("pijp.bmp")))},
        {QStringLiteral("kort.bmp"), kStreamReadError},
        {QStringLiteral("ander.bmp"), kNotValid},
        {QStringLiteral("plaatje.png"), QStringLiteral("Unknown picture file extension (.png)")},
        {QStringLiteral("Plaatje.JPG"), QStringLiteral("Unknown picture file extension (.JPG)")},
        {QStringLiteral("plaatje.bmp.txt"), QStringLiteral("Unknown picture file extension (.txt)")},
        {QStringLiteral("map.bmp/zonder_punt"), QStringLiteral("Unknown picture file extension ()")},
        {QString(), QStringLiteral("Unknown picture file extension ()")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        EXPECT_EQ(loadError(c.fileName), c.message);
    }
}

TEST(LoadPicture, ReportsAFileItMayNotRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may read any file";
    ScratchDirectory dir;
    dir.write(QStringLiteral("geheim.bmp"), rgbBitmap(smallPicture()));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("geheim.bmp")), QFileDevice::WriteOwner));
    EXPECT_EQ(loadError(QStringLiteral("geheim.bmp")),
              QStringLiteral("Cannot open file \"%1\". Permission denied")
                  .arg(dir.filePath(QStringLiteral("geheim.bmp"))));
}

TEST(LoadPicture, GivesAnEmptyPictureForAnEmptyFile)
{
    ScratchDirectory dir;
    dir.write(QStringLiteral("leeg.bmp"), QByteArray());
    EXPECT_TRUE(desktop::loadPicture(QStringLiteral("leeg.bmp")).isNull());
    EXPECT_TRUE(desktop::loadPictureFromBytes(QByteArray()).isNull());
}

TEST(LoadPicture, ReadsABitmapWhateverTheCaseOfItsExtension)
{
    ScratchDirectory dir;
    const QImage expected = smallPicture();
    for (const QString &name : {QStringLiteral("a.bmp"), QStringLiteral("B.BMP"), QStringLiteral("c.Bmp")}) {
        SCOPED_TRACE(name.toStdString());
        dir.write(name, rgbBitmap(expected));
        const QImage image = desktop::loadPicture(name);
        ASSERT_EQ(image.size(), expected.size());
        EXPECT_EQ(pixelsOf(image), pixelsOf(expected));
    }
}

TEST(LoadPicture, ReadsTheStartPictureOfTheSuite)
{
    QFile file(QStringLiteral(VIJFRAAD_START_PICTURE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A 24-bit bottom-up bitmap with the 40-byte header.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 14), 40u);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 22), 537);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 30), 0u);

    const QImage image = desktop::loadPicture(QStringLiteral(VIJFRAAD_START_PICTURE));
    ASSERT_EQ(image.size(), QSize(769, 537));
    EXPECT_EQ(image.pixel(120, 272), qRgb(255, 0, 0));    // inside the red square
    EXPECT_EQ(image.pixel(116, 300), qRgb(0, 0, 0));      // its outline
    EXPECT_EQ(image.pixel(230, 272), qRgb(58, 110, 165)); // inside the plain cell
    EXPECT_EQ(image.pixel(384, 275), qRgb(255, 255, 0));  // inside the yellow circle
}

TEST(LoadPictureFromBytes, RefusesBrokenHeadersAndShortData)
{
    const QByteArray rows = QByteArray(2 * 12, '\x7f'); // 4 x 2 pixels at 24 bits
    const auto file = [&](auto change) {
        BitmapHeader header;
        header.width = 4;
        header.height = 2;
        change(header);
        return bitmapFile(header, {}, rows);
    };
    const QByteArray good = file([](BitmapHeader &) {});
    QByteArray unknownInfo = good;
    unknownInfo[14] = 41;

    const struct
    {
        const char *what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"one byte", QByteArray("B"), kStreamReadError},
        {"thirteen bytes", good.left(13), kStreamReadError},
        {"file header only", good.left(14), kStreamReadError},
        {"half an info header", good.left(30), kStreamReadError},
        {"last row cut short", good.chopped(1), kStreamReadError},
        {"no pixels at all", good.left(54), kStreamReadError},
        {"wrong signature", QByteArray("MB") + good.mid(2), kNotValid},
        {"signature in lower case", QByteArray("bm") + good.mid(2), kNotValid},
        {"unknown info header size", unknownInfo, kNotValid},
        {"two planes", file([](BitmapHeader &h) { h.planes = 2; }), kNotValid},
        {"seven bits a pixel", file([](BitmapHeader &h) { h.bitCount = 7; }), kNotValid},
        {"zero width", file([](BitmapHeader &h) { h.width = 0; }), kNotValid},
        {"negative width", file([](BitmapHeader &h) { h.width = -4; }), kNotValid},
        {"zero height", file([](BitmapHeader &h) { h.height = 0; }), kNotValid},
        {"most negative height", file([](BitmapHeader &h) { h.height = INT_MIN; }), kNotValid},
        {"JPEG compression", file([](BitmapHeader &h) { h.compression = 4; }), kNotValid},
        {"run lengths at 24 bits", file([](BitmapHeader &h) { h.compression = 1; }), kNotValid},
        {"pixel offset past the end", file([](BitmapHeader &h) { h.pixelOffset = 60; }), kStreamReadError},
        {"more rows than data", file([](BitmapHeader &h) { h.height = 3; }), kStreamReadError},
        {"wider than data", file([](BitmapHeader &h) { h.width = 5; }), kStreamReadError},
        {"too many pixels", file([](BitmapHeader &h) { h.width = 9000; h.height = 9000; }), kTooLarge},
        {"too wide", file([](BitmapHeader &h) { h.width = 70000; }), kTooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bytesError(c.bytes), c.message);
    }
    EXPECT_EQ(bytesError(good), QStringLiteral("(no error)"));
    EXPECT_EQ(bytesError(good, 7), kTooLarge);
}

TEST(LoadPictureFromBytes, RefusesBrokenColourTablesAndRunLengths)
{
    BitmapHeader indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.bitCount = 8;
    indexed.coloursUsed = 257;
    EXPECT_EQ(bytesError(bitmapFile(indexed, {}, QByteArray(4, '\0'))), kNotValid);

    indexed.coloursUsed = 2;
    const QByteArray cutTable = bitmapFile(indexed, {qRgb(1, 1, 1), qRgb(2, 2, 2)}, QByteArray(4, '\0'));
    EXPECT_EQ(bytesError(cutTable.left(14 + 40 + 6)), kStreamReadError);

    BitmapHeader runs = indexed;
    runs.compression = 1;
    runs.imageSize = 100; // more than the file holds
    EXPECT_EQ(bytesError(bitmapFile(runs, {qRgb(1, 1, 1), qRgb(2, 2, 2)}, QByteArray("\x02\x01\x00\x01", 4))),
              kStreamReadError);
}

TEST(LoadPictureFromBytes, ReadsEveryKindOfBitmapPixelForPixel)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const auto header = [](quint32 infoSize, qint32 width, qint32 height, quint16 bits,
                           quint32 compression = 0) {
        BitmapHeader h;
        h.infoSize = infoSize;
        h.width = width;
        h.height = height;
        h.bitCount = bits;
        h.compression = compression;
        return h;
    };
    // 24-bit rows are padded to four bytes; the bottom row comes first unless the height
    // is negative.
    const QByteArray rgbRows("\xff\0\0\0\0\xff\0\0" "\xff\xff\xff\0\0\0\0\0", 16);

    const struct
    {
        const char *what;
        QByteArray bytes;
        QSize size;
        QList<QRgb> pixels; // top row first
    } cases[] = {
        {"24 bits, bottom-up", bitmapFile(header(40, 2, 2, 24), {}, rgbRows), {2, 2},
         {white, black, blue, red}},
        {"24 bits, top-down", bitmapFile(header(40, 2, -2, 24), {}, rgbRows), {2, 2},
         {blue, red, white, black}},
        {"24 bits, core header", bitmapFile(header(12, 2, 2, 24), {}, rgbRows), {2, 2},
         {white, black, blue, red}},
        {"24 bits, version 4 header", bitmapFile(header(108, 2, 2, 24), {}, rgbRows), {2, 2},
         {white, black, blue, red}},
        {"24 bits, version 5 header", bitmapFile(header(124, 2, 2, 24), {}, rgbRows), {2, 2},
         {white, black, blue, red}},
        {"32 bits", bitmapFile(header(40, 2, 1, 32), {}, QByteArray("\0\0\xff\0\xff\0\0\0", 8)), {2, 1},
         {red, blue}},
        {"16 bits, five bits a colour", bitmapFile(header(40, 2, 1, 16), {}, QByteArray("\0\x7c\x1f\0", 4)),
         {2, 1}, {qRgb(248, 0, 0), qRgb(0, 0, 248)}},
        {"16 bits, colour masks",
         bitmapFile(header(40, 2, 1, 16, 3), {}, QByteArray("\xe0\x07\x1f\0", 4), {0xf800, 0x07e0, 0x001f}),
         {2, 1}, {qRgb(0, 252, 0), qRgb(0, 0, 248)}},
        {"8 bits", bitmapFile(header(40, 3, 1, 8), {red, blue}, QByteArray("\x01\0\x01\0", 4)), {3, 1},
         {blue, red, blue}},
        {"8 bits, colour missing from the table",
         bitmapFile([&] { BitmapHeader h = header(40, 2, 1, 8); h.coloursUsed = 2; return h; }(),
                    {red, blue}, QByteArray("\x05\x01\0\0", 4)),
         {2, 1}, {black, blue}},
        {"4 bits", bitmapFile(header(40, 3, 1, 4), {red, blue, white}, QByteArray("\x12\x00\0\0", 4)),
         {3, 1}, {blue, white, red}},
        {"1 bit", bitmapFile(header(40, 3, 1, 1), {black, white}, QByteArray("\xa0\0\0\0", 4)), {3, 1},
         {white, black, white}},
        {"1 bit, one colour",
         bitmapFile([&] { BitmapHeader h = header(40, 2, 1, 1); h.coloursUsed = 1; return h; }(), {red},
                    QByteArray("\x80\0\0\0", 4)),
         {2, 1}, {black, red}},
        {"pixel offset before the colour table",
         bitmapFile([&] { BitmapHeader h = header(40, 3, 1, 8); h.pixelOffset = 2; return h; }(),
                    {red, blue}, QByteArray("\x01\0\x01\0", 4)),
         {3, 1}, {blue, red, blue}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = desktop::loadPictureFromBytes(c.bytes);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(pixelsOf(image), c.pixels);
    }
}

TEST(LoadPictureFromBytes, LeavesPixelsTheRunLengthsSkipAtColourZero)
{
    const QRgb green = qRgb(0, 128, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    // Bottom row: two red, end of line. Next: three pixels as they are, end of bitmap.
    const QByteArray runs("\x02\x01\x00\x00" "\x00\x03\x02\x01\x02\x00" "\x00\x01", 12);
    BitmapHeader header;
    header.width = 4;
    header.height = 3;
    header.bitCount = 8;
    header.compression = 1;
    header.coloursUsed = 3;
    // Writers may pad the run lengths past the end-of-bitmap mark.
    for (const QByteArray &padding : {QByteArray(), QByteArray(4, '\0')}) {
        SCOPED_TRACE(padding.size());
        const QImage image =
            desktop::loadPictureFromBytes(bitmapFile(header, {green, red, blue}, runs + padding));
        ASSERT_EQ(image.size(), QSize(4, 3));
        EXPECT_EQ(pixelsOf(image), (QList<QRgb>{green, green, green, green, //
                                                blue, red, blue, green,     //
                                                red, red, green, green}));
    }
}

TEST(LoadPictureFromBytes, ReadsPicturesAboveQtsDefaultAllocationLimit)
{
    // 6000 x 6000 at 32 bits is 137 MB, over Qt's default of 128 MB.
    QImageReader::setAllocationLimit(128);
    BitmapHeader header;
    header.width = 6000;
    header.height = 6000;
    QByteArray rows(qsizetype(6000) * 6000 * 3, '\x40');
    const QImage image = desktop::loadPictureFromBytes(bitmapFile(header, {}, rows));
    ASSERT_EQ(image.size(), QSize(6000, 6000));
    EXPECT_EQ(image.pixel(5999, 0), qRgb(0x40, 0x40, 0x40));
}
