// The bitmap loader: which files it refuses with which message, and what it reads from the rest.
#include "desktop/picture.h"

#include "bitmap_builder.h"
#include "test_support.h"
#include "../support/file_system_cases.h"
#include "../support/unprivileged_rerun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Runs the callable and hands back the text of the PictureError it throws. A normal return gives
// "(no error)", so success and refusal can both be compared as plain strings. Exceptions of other
// types are not caught here and make the test fail through GoogleTest.
QString messageOf(const std::function<void()> &load)
{
    try {
        load();
    } catch (const desktop::PictureError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// The picture itself is dropped, since only the outcome counts. The name goes to the loader
// unchanged, so the message shows how the loader itself resolved a relative path.
QString loadError(const QString &fileName)
{
    return messageOf([&] { desktop::loadPicture(fileName); });
}

// Passing a smaller maxPixels lets a test reach the size limit with a tiny bitmap, instead of
// building one of the default maximum size.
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
    // The index runs along the top row first: 4 lands at column 4 % 3 = 1, row 4 / 3 = 1. Because
    // the colours all differ, a picture that comes back mirrored, flipped or with swapped channels
    // cannot compare equal.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

// Lists the pixels top row first with alpha forced to 255, so that a picture can be compared with
// qRgb values whichever alpha its format reports. Use argbPixelsOf where alpha itself is under
// test, because this one hides a wrong alpha.
QList<QRgb> pixelsOf(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels << (image.pixel(x, y) | 0xff000000u);
    }
    return pixels;
}

// Every pixel as it is, alpha included, top row first.
QList<QRgb> argbPixelsOf(const QImage &image)
{
    // ARGB32 is not premultiplied, so the colour of a transparent pixel survives the conversion.
    // One case below expects qRgba(0, 255, 0, 0), which a premultiplied format would turn into
    // plain zero.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> pixels;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            pixels << argb.pixel(x, y);
    }
    return pixels;
}

// The tests compare whole messages, so these texts must match the loader's to the letter. They
// also keep three outcomes apart: contents that make no sense, data that ends too early, and a
// picture over the size limits.
const QString kNotValid = QStringLiteral("Bitmap image is not valid");
const QString kStreamReadError = QStringLiteral("Stream read error");
const QString kTooLarge = QStringLiteral("Bitmap image is too large");

} // namespace

// Relative names are loaded, but the expected messages hold the full path under the scratch
// directory. The extension is judged before the file is opened: names with a wrong one get the
// extension message whether or not such a file exists.
TEST(LoadPicture, RefusesFilesItCannotUseWithTheExactMessage)
{
    ScratchDirectory dir;
    // A folder whose name ends in .bmp passes the extension check, so its refusal has to come from
    // the attempt to open it.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map.bmp")));
    // Where the file system keeps FIFOs (not on Windows).
    const bool fifo = makeFifo(dir.filePath(QStringLiteral("pijp.bmp")).toUtf8().toStdString());
    // The signature is right but the file is shorter than the 14-byte file header, so the answer
    // is a read error and not an invalid bitmap.
    dir.write(QStringLiteral("kort.bmp"), "BM\x10\0\0\0");
    // At 8 + 40 = 48 bytes this is long enough for a file header, which leaves the foreign
    // signature as the reason for refusal.
    dir.write(QStringLiteral("ander.bmp"), QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(40, '\0'));
    // The contents are a good bitmap, so this file shows that the extension alone is enough to
    // refuse it.
    dir.write(QStringLiteral("plaatje.png"), rgbBitmap(smallPicture()));

    // The rows also fix how names are treated. "weg/.." is folded away in the message even though
    // no folder "weg" was made, the extension is quoted in the case it was written, only the last
    // one counts (.txt in plaatje.bmp.txt), and a dot in a folder name, as in map.bmp/zonder_punt,
    // is not an extension.
    const struct
    {
        QString fileName;
        QString message;
    } cases[] = {
        {QStringLiteral("Startbeeld.bmp"),
         cannotOpenText(dir.filePath(QStringLiteral("Startbeeld.bmp")), OpenRefusal::Missing)},
        {QStringLiteral("weg/../Startbeeld.bmp"),
         cannotOpenText(dir.filePath(QStringLiteral("Startbeeld.bmp")), OpenRefusal::Missing)},
        {dir.filePath(QStringLiteral("nergens/Startbeeld.BMP")),
         cannotOpenText(dir.filePath(QStringLiteral("nergens/Startbeeld.BMP")), OpenRefusal::MissingFolder)},
        {QStringLiteral("map.bmp"), cannotOpenText(dir.filePath(QStringLiteral("map.bmp")), OpenRefusal::Folder)},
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
    // This case runs only where the FIFO could be made. Opening a FIFO for reading normally waits
    // for a writer, and there is none here, so a loader that opened it like an ordinary file would
    // hang the test instead of failing it.
    if (fifo) {
        EXPECT_EQ(loadError(QStringLiteral("pijp.bmp")),
                  cannotOpenText(dir.filePath(QStringLiteral("pijp.bmp")), OpenRefusal::NotAFile));
    }
}

#ifdef _WIN32
// Windows keeps no FIFOs in its file system, but a pipe has a name a program may open.
TEST(LoadPicture, RefusesAPipeWithTheExactMessage)
{
    // The process id keeps two test runs on the same machine from claiming the same pipe name.
    const QString name = QStringLiteral("//./pipe/vijfraad-%1.bmp").arg(::GetCurrentProcessId());
    // Windows wants the pipe name with backslashes, hence the conversion. The outbound direction
    // means that the server end writes, so a client may open the pipe for reading, as the loader
    // would.
    const HANDLE pipe = ::CreateNamedPipeW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(name).utf16()),
                                           PIPE_ACCESS_OUTBOUND, 0, 1, 0, 0, 0, nullptr);
    // Without a pipe the loader would report a missing file, and the comparison below would fail
    // for a misleading reason.
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // The name is absolute already, and written back as Windows writes it.
    EXPECT_EQ(loadError(name), cannotOpenText(name, OpenRefusal::NotAFile));
    ::CloseHandle(pipe);
}
#endif

// Another program holding the file open shares nothing on Windows; elsewhere its
// permissions are taken away.
TEST(LoadPicture, ReportsAFileItMayNotRead)
{
    // Permissions do not stop root, so the test repeats itself without those rights and leaves the
    // checking to that run.
    if (runsAsRoot()) { // root may read any file
        rerunCurrentTestUnprivileged();
        return;
    }
    ScratchDirectory dir;
    // The contents are a good bitmap, so that only the refused access can make the load fail.
    dir.write(QStringLiteral("geheim.bmp"), rgbBitmap(smallPicture()));
    // The cases take names in UTF-8; QFile::encodeName would give Windows' ANSI code page.
    const UnreadableFile refused(dir.filePath(QStringLiteral("geheim.bmp")).toUtf8().toStdString());
    // Checks that the file really is unreadable at this moment. Otherwise the load would succeed
    // and the failure would seem to be the loader's.
    ASSERT_TRUE(refused.holds());
    EXPECT_EQ(loadError(QStringLiteral("geheim.bmp")),
              cannotOpenText(dir.filePath(QStringLiteral("geheim.bmp")), OpenRefusal::Unreadable));
}

#ifndef _WIN32
// The system's reason speaks the language of the locale the program runs under, named here
// as the tests mean it. (Windows' speaks that of the Windows locale a program starts
// under: tests/windows/wine_programs_test.sh.)
TEST(LoadPicture, WordsTheReasonInTheLanguageOfTheLocale)
{
    ScratchDirectory dir;
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale changes.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The locale belongs to the whole process. The guard also runs when an ASSERT leaves the test
    // early, so later tests do not inherit the Dutch locale.
    const auto restore = qScopeGuard([&before] { std::setlocale(LC_ALL, before.c_str()); });
    const struct
    {
        const char *locale;
        const char *reason;
    } cases[] = {
        {"C.UTF-8", "No such file or directory"},
        {"nl_NL.UTF-8", "Bestand of map bestaat niet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // If the locale cannot be set the old one stays in force, and the wrong language would
        // then look like a loader fault. The test therefore stops here with a hint.
        ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr)
                << "the locale is not generated: scripts/install-deps.sh generates it";
        // The message is spelled out here instead of coming from cannotOpenText, so the wording
        // and the language of the reason are checked against fixed text.
        EXPECT_EQ(loadError(QStringLiteral("Startbeeld.bmp")),
                  QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(dir.filePath(QStringLiteral("Startbeeld.bmp")), QString::fromUtf8(c.reason)));
    }
}
#endif

// Zero bytes count as "no picture" and give a null image without an error, both through a file and
// from memory. A single byte is already a broken bitmap: the header test below expects a read
// error for it.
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
    // The base names differ as well as the extensions, so the three files stay apart on a file
    // system that ignores case.
    for (const QString &name : {QStringLiteral("a.bmp"), QStringLiteral("B.BMP"), QStringLiteral("c.Bmp")}) {
        SCOPED_TRACE(name.toStdString());
        dir.write(name, rgbBitmap(expected));
        const QImage image = desktop::loadPicture(name);
        // The size is asserted first, because a list of pixels alone cannot tell 3 x 2 from 2 x 3.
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
    // Offsets count from the start of the file, and the info header begins at 14. It holds its own
    // size there, the height at 22 (positive, so the bottom row comes first), the bits per pixel
    // at 28 and the compression at 30, where 0 means none.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 14), 40u);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 22), 537);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 30), 0u);

    const QImage image = desktop::loadPicture(QStringLiteral(VIJFRAAD_START_PICTURE));
    // The sample points below are only inside the picture if its size is right, so this has to be
    // an ASSERT.
    ASSERT_EQ(image.size(), QSize(769, 537));
    EXPECT_EQ(image.pixel(120, 272), qRgb(255, 0, 0));    // inside the red square
    EXPECT_EQ(image.pixel(116, 300), qRgb(0, 0, 0));      // its outline
    EXPECT_EQ(image.pixel(230, 272), qRgb(58, 110, 165)); // inside the plain cell
    EXPECT_EQ(image.pixel(384, 275), qRgb(255, 255, 0));  // inside the yellow circle
}

TEST(LoadPictureFromBytes, RefusesBrokenHeadersAndShortData)
{
    // A row of 4 pixels takes 4 * 3 = 12 bytes, already a multiple of four, so there is no padding
    // to reckon with in the cases below.
    const QByteArray rows = QByteArray(2 * 12, '\x7f'); // 4 x 2 pixels at 24 bits
    // Builds a good 4 x 2 file after letting the caller spoil the header. The pixel data stays at
    // 24 bytes whatever the header claims, which is how the cases with too little data arise.
    const auto file = [&](auto change) {
        BitmapHeader header;
        header.width = 4;
        header.height = 2;
        change(header);
        return bitmapFile(header, {}, rows);
    };
    const QByteArray good = file([](BitmapHeader &) {});
    QByteArray unknownInfo = good;
    // Byte 14 is the lowest byte of the info header's size. Patching it turns 40 into 41, a size
    // no bitmap header has, while the layout of the rest stays as it was.
    unknownInfo[14] = 41;

    // The good file is 14 + 40 + 24 = 78 bytes. Three rows need 36 bytes of pixels, and a width of
    // 5 needs 2 * 16 = 32, so both run short. The size limits are judged before the data is
    // missed: 9000 x 9000 is reported as too large, not as short. A width of 70000 is refused at
    // only 140,000 pixels, so the width has a limit of its own. INT_MIN is singled out because its
    // negation does not fit an int.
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
    // The control: the file that the cases spoil is itself accepted, so each refusal comes from
    // the change made to it.
    EXPECT_EQ(bytesError(good), QStringLiteral("(no error)"));
    // Four by two is 8 pixels, one more than the limit of 7 given here.
    EXPECT_EQ(bytesError(good, 7), kTooLarge);
}

TEST(LoadPictureFromBytes, RefusesBrokenColourTablesAndRunLengths)
{
    BitmapHeader indexed;
    indexed.width = 2;
    indexed.height = 1;
    indexed.bitCount = 8;
    // Eight bits can number 256 colours at most, so a table of 257 is invalid however much data
    // follows.
    indexed.coloursUsed = 257;
    EXPECT_EQ(bytesError(bitmapFile(indexed, {}, QByteArray(4, '\0'))), kNotValid);

    indexed.coloursUsed = 2;
    const QByteArray cutTable = bitmapFile(indexed, {qRgb(1, 1, 1), qRgb(2, 2, 2)}, QByteArray(4, '\0'));
    // Two table entries take 8 bytes. The cut leaves 6, so the file ends inside the second entry
    // and the answer changes from invalid to cut short.
    EXPECT_EQ(bytesError(cutTable.left(14 + 40 + 6)), kStreamReadError);

    BitmapHeader runs = indexed;
    runs.compression = 1;
    // The stream itself is complete: a run of two pixels fills the row and the end mark follows.
    // Only the stated size of 100 bytes against the 4 present causes the refusal.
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
    // Fills in the fields that the cases vary most. Cases that need another field, such as
    // coloursUsed or pixelOffset, call a small lambda on the spot that changes a copy.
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

    // In rgbRows a pixel is stored as blue, green, red, so ff 00 00 is blue and 00 00 ff is red.
    // Two pixels take 6 bytes and two bytes of padding. The first eight bytes hold blue and red:
    // the bottom row for height 2, the top row for height -2, which is why those expectations swap
    // their halves.
    const struct
    {
        const char *what;
        // Indexed pixels start at the high bits of a byte: 0x12 0x00 at 4 bits gives colours 1, 2,
        // 0, and 0xa0 at 1 bit gives 1, 0, 1. Padding may hold indexes outside the table, as in
        // 0x3f with one colour, where only the first two bits are pixels. A pixel offset of 2
        // points into the file header, yet the pixels are still found after the colour table.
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
         {2, 1}, {red, blue}},
        {"16 bits, colour masks",
         bitmapFile(header(40, 2, 1, 16, 3), {}, QByteArray("\xe0\x07\x1f\0", 4), {0xf800, 0x07e0, 0x001f}),
         {2, 1}, {qRgb(0, 255, 0), blue}},
        {"8 bits", bitmapFile(header(40, 3, 1, 8), {red, blue}, QByteArray("\x01\0\x01\0", 4)), {3, 1},
         {blue, red, blue}},
        {"8 bits, short table, padding past it",
         bitmapFile([&] { BitmapHeader h = header(40, 2, 1, 8); h.coloursUsed = 2; return h; }(),
                    {red, blue}, QByteArray("\x00\x01\xff\xff", 4)),
         {2, 1}, {red, blue}},
        {"4 bits", bitmapFile(header(40, 3, 1, 4), {red, blue, white}, QByteArray("\x12\x00\0\0", 4)),
         {3, 1}, {blue, white, red}},
        {"1 bit", bitmapFile(header(40, 3, 1, 1), {black, white}, QByteArray("\xa0\0\0\0", 4)), {3, 1},
         {white, black, white}},
        {"1 bit, one colour",
         bitmapFile([&] { BitmapHeader h = header(40, 2, 1, 1); h.coloursUsed = 1; return h; }(), {red},
                    QByteArray("\x3f\xff\xff\xff", 4)),
         {2, 1}, {red, red}},
        {"4 bits, short table, padding past it",
         bitmapFile([&] { BitmapHeader h = header(40, 3, 1, 4); h.coloursUsed = 3; return h; }(),
                    {red, blue, white}, QByteArray("\x12\x0f\xff\xff", 4)),
         {3, 1}, {blue, white, red}},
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
    // In the stream a count and a colour make a run, and a zero first byte introduces a command: 0
    // ends the line, 1 ends the bitmap, and 3 or more copies that many pixels. The three copied
    // bytes are followed by a zero, because such a group is padded to an even length.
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
        // The top row is never reached and the rows below stop early, at three and two pixels. All
        // those gaps must show table entry 0, which is green here so that it cannot be mistaken
        // for plain black.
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
    // A row is 6000 * 3 = 18,000 bytes, a multiple of four, so the data needs no padding. At 24
    // bits the file holds 108 MB, and the limit is crossed only once the pixels are decoded to 32
    // bits.
    QByteArray rows(qsizetype(6000) * 6000 * 3, '\x40');
    const QImage image = desktop::loadPictureFromBytes(bitmapFile(header, {}, rows));
    ASSERT_EQ(image.size(), QSize(6000, 6000));
    // Rows are stored bottom first, so the right end of the top row is the very last pixel in the
    // data. Its colour shows that reading went on to the end.
    EXPECT_EQ(image.pixel(5999, 0), qRgb(0x40, 0x40, 0x40));
}

TEST(LoadPictureFromBytes, PutsQtsAllocationLimitBackAfterEveryRead)
{
    // The limit belongs to the whole process: a read that raises it for itself, and one
    // that fails, leave it as the program had it, be that small, none (0) or large.
    // 1200 x 1024 at 8 bits is 1.2 MB, over a limit of 1 MB, and Qt's decoder reads it.
    BitmapHeader header;
    header.width = 1200;
    header.height = 1024;
    header.bitCount = 8;
    header.coloursUsed = 2;
    const QList<QRgb> table{qRgb(1, 1, 1), qRgb(2, 2, 2)};
    const QByteArray good = bitmapFile(header, table, QByteArray(qsizetype(1200) * 1024, '\1'));
    // An index past the two-colour table: refused after Qt's decoder has read it.
    const QByteArray broken = bitmapFile(header, table, QByteArray(qsizetype(1200) * 1024, '\5'));
    // Taken before the loop changes the limit, so that the guard can give later tests the value
    // they would have had without this one.
    const int before = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([before] { QImageReader::setAllocationLimit(before); });
    // With a limit of 1 the good bitmap loads only if the loader raises the limit for the read.
    // The other two values show that it puts back what it found and not some fixed number.
    for (const int limit : {1, 0, 300}) {
        SCOPED_TRACE(limit);
        QImageReader::setAllocationLimit(limit);
        const QImage image = desktop::loadPictureFromBytes(good);
        EXPECT_EQ(image.size(), QSize(1200, 1024));
        EXPECT_EQ(QImageReader::allocationLimit(), limit) << "after a read";
        // This refusal comes after the limit may have been raised, so it checks that leaving
        // through an exception restores the limit as well.
        EXPECT_EQ(bytesError(broken), kNotValid);
        EXPECT_EQ(QImageReader::allocationLimit(), limit) << "after a refused read";
    }
}

TEST(LoadPictureFromBytes, ScalesEveryChannelLayoutToItsFullRange)
{
    // Expected values are v * 255 / max, rounded; an absent colour is 0, an absent alpha 255.
    const struct
    {
        const char *what;
        quint32 infoSize;
        quint16 bits;
        // 0 is uncompressed, where masks in the header are ignored: 0x8000 is then black, as its
        // top bit belongs to no channel. 3 means that masks for red, green and blue apply, and 6
        // adds one for alpha after a 40-byte header.
        quint32 compression;
        QList<quint32> masks; // in the header from 52 bytes on, else after it
        int width;
        bool topDown;
        // Pixel values as numbers. Some have bits outside the masks, such as 0xffc0 in the 2-3-1
        // case, which must come out black instead of spilling into a channel.
        QList<quint32> pixels; // top row first
        QList<QRgb> expected;
    } cases[] = {
        {"5-5-5 without masks", 40, 16, 0, {}, 3, false,
         {0x7c00, 0x03e0, 0x001f, 0x4210, 0x0001, 0xffff},
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(132, 132, 132), qRgb(0, 0, 8),
          qRgb(255, 255, 255)}},
        {"5-5-5 top-down", 40, 16, 0, {}, 3, true,
         {0x7c00, 0x03e0, 0x001f, 0x4210, 0x0001, 0xffff},
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(132, 132, 132), qRgb(0, 0, 8),
          qRgb(255, 255, 255)}},
        {"5-5-5, version 4 header ignores its masks when uncompressed", 108, 16, 0,
         {0xf800, 0x07e0, 0x001f, 0}, 2, false, {0x7c00, 0x8000}, {qRgb(255, 0, 0), qRgb(0, 0, 0)}},
        {"5-6-5", 40, 16, 3, {0xf800, 0x07e0, 0x001f}, 3, false, {0xf800, 0x0400, 0x0021},
         {qRgb(255, 0, 0), qRgb(0, 130, 0), qRgb(0, 4, 8)}},
        {"5-5-5-1, version 5 header", 124, 16, 3, {0x7c00, 0x03e0, 0x001f, 0x8000}, 2, false,
         {0xfc00, 0x03e0}, {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 0)}},
        {"4-4-4-4, version 4 header", 108, 16, 3, {0x0f00, 0x00f0, 0x000f, 0xf000}, 2, false,
         {0xf123, 0x7fff}, {qRgba(17, 34, 51, 255), qRgba(255, 255, 255, 119)}},
        {"2-3-1, bits outside the masks ignored", 108, 16, 3, {0x0030, 0x000e, 0x0001, 0}, 3, false,
         {0x0017, 0x0020, 0xffc0}, {qRgb(85, 109, 255), qRgb(170, 0, 0), qRgb(0, 0, 0)}},
        {"3-10-3", 40, 16, 3, {0xe000, 0x1ff8, 0x0007}, 3, false, {0xa000, 0x1000, 0x0003},
         {qRgb(182, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 109)}},
        {"8-8-0, no blue", 40, 16, 3, {0xff00, 0x00ff, 0}, 1, false, {0x80ff}, {qRgb(128, 255, 0)}},
        {"1-9-2-4, 56-byte header", 56, 16, 3, {0x8000, 0x7fc0, 0x0030, 0x000f}, 2, false,
         {0xc01f, 0x0008}, {qRgba(255, 128, 85, 255), qRgba(0, 0, 0, 136)}},
        {"4-4-4-4 as alpha bit fields after a 40-byte header", 40, 16, 6,
         {0x0f00, 0x00f0, 0x000f, 0xf000}, 1, false, {0x8f00}, {qRgba(255, 0, 0, 136)}},
        {"10-10-10-2, version 5 header", 124, 32, 3, {0x3ff00000, 0x000ffc00, 0x000003ff, 0xc0000000},
         2, false, {0xfff00000, 0x40080003}, {qRgba(255, 0, 0, 255), qRgba(0, 128, 1, 85)}},
        {"11-11-10", 40, 32, 3, {0xffe00000, 0x001ffc00, 0x000003ff}, 3, false,
         {0x80000000, 0x001ffc00, 0x00000200}, {qRgb(128, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 128)}},
        {"7-18-7, version 4 header without alpha", 108, 32, 3, {0xfe000000, 0x01ffff80, 0x0000007f, 0},
         2, false, {0x03000040, 0xffffffff}, {qRgb(2, 128, 129), qRgb(255, 255, 255)}},
        {"one channel of 32 bits", 40, 32, 3, {0xffffffff, 0, 0}, 3, false,
         {0x80000000, 0xffffffff, 0x00000001}, {qRgb(128, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 0)}},
        {"10-10-10, 52-byte header", 52, 32, 3, {0x3ff00000, 0x000ffc00, 0x000003ff}, 2, false,
         {0x3ff00000, 0xc0000000}, {qRgb(255, 0, 0), qRgb(0, 0, 0)}},
        {"32 bits uncompressed, 56-byte header: its masks and the top byte ignored", 56, 32, 0,
         {0xff, 0xff00, 0xff0000, 0xff000000}, 2, false, {0x7f0000ff, 0x00ff8000},
         {qRgb(0, 0, 255), qRgb(255, 128, 0)}},
        // The masks after a 40-byte header are little-endian like every other field, also
        // where the machine is not (Qt's decoder reads them in the machine's own order).
        {"8-8-8 after a 40-byte header", 40, 32, 3, {0x00ff0000, 0x0000ff00, 0x000000ff}, 2, false,
         {0x00112233, 0xffa0b0c0}, {qRgb(0x11, 0x22, 0x33), qRgb(0xa0, 0xb0, 0xc0)}},
        {"8-8-8 in reverse order", 40, 32, 3, {0x000000ff, 0x0000ff00, 0x00ff0000}, 1, false,
         {0x00332211}, {qRgb(0x11, 0x22, 0x33)}},
        {"8-8-8-8, version 5 header", 124, 32, 3, {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000}, 2,
         true, {0x80112233, 0xff000000}, {qRgba(0x11, 0x22, 0x33, 0x80), qRgba(0, 0, 0, 255)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BitmapHeader header;
        header.infoSize = c.infoSize;
        header.width = c.width;
        // The height follows from the number of pixels, so each list must be a whole number of
        // rows. The sign in the header and the row order in directColourRows both follow topDown
        // and have to agree, or the picture would be upside down.
        const int height = int(c.pixels.size()) / c.width;
        header.height = c.topDown ? -height : height;
        header.bitCount = c.bits;
        header.compression = c.compression;
        // Three masks of four bytes follow the first 40 bytes of a header, so from 52 bytes on
        // they are part of it. Shorter headers have them written behind, and each file gets them
        // in one place only: a second copy would shift what follows.
        const bool masksInHeader = c.infoSize >= 52;
        if (masksInHeader)
            header.headerMasks = c.masks;
        const QImage image = desktop::loadPictureFromBytes(
            bitmapFile(header, {}, directColourRows(c.bits, c.width, c.pixels, c.topDown),
                       masksInHeader ? QList<quint32>() : c.masks));
        ASSERT_EQ(image.size(), QSize(c.width, height));
        // Compared with alpha, unlike in the tests above, because several cases differ from an
        // opaque picture in that channel alone.
        EXPECT_EQ(argbPixelsOf(image), c.expected);
    }
}

TEST(LoadPictureFromBytes, ReadsWholeRunLengthStreams)
{
    const QRgb green = qRgb(0, 128, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    // A zero followed by 2 is a jump, with the steps to the right and upwards in the next two
    // bytes. In the first case 00 02 01 01 moves from the start of the bottom row to column 1 of
    // the top row, where 02 02 draws two blue pixels. A jump may land exactly at the row's end,
    // column 4, and an end of line after the last row is accepted too.
    const struct
    {
        const char *what;
        int bits;
        // At 4 bits a run alternates between the two halves of its colour byte: 04 12 gives
        // colours 1, 2, 1, 2. In 01 1f the run is one pixel long, so the f is never used and must
        // not be refused, although the table has only three colours.
        QByteArray stream;
        QList<QRgb> pixels; // 4 x 2, top row first
    } cases[] = {
        {"8 bits, a jump into the top row", 8, QByteArray("\x00\x02\x01\x01" "\x02\x02" "\x00\x01", 8),
         {green, blue, blue, green, green, green, green, green}},
        {"8 bits, end of line after the last row", 8,
         QByteArray("\x04\x01\x00\x00" "\x04\x02\x00\x00" "\x00\x01", 10),
         {blue, blue, blue, blue, red, red, red, red}},
        {"8 bits, odd literal group padded", 8, QByteArray("\x00\x03\x01\x02\x01\x00" "\x00\x01", 8),
         {green, green, green, green, red, blue, red, green}},
        {"8 bits, jump to the row's end", 8,
         QByteArray("\x02\x01\x00\x02\x02\x00\x00\x00" "\x04\x02\x00\x01", 12),
         {blue, blue, blue, blue, red, red, green, green}},
        {"4 bits, runs alternate two colours", 4, QByteArray("\x04\x12\x00\x00" "\x00\x03\x21\x20" "\x00\x01", 10),
         {blue, red, blue, green, red, blue, red, blue}},
        {"4 bits, unused nibbles past the table", 4, QByteArray("\x01\x1f" "\x00\x03\x21\x2f" "\x00\x01", 8),
         {green, green, green, green, red, blue, red, blue}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BitmapHeader header;
        header.width = 4;
        header.height = 2;
        header.bitCount = quint16(c.bits);
        // The two run-length codings have their own compression numbers, 1 for 8 bits and 2 for 4
        // bits, and each is valid only at its own depth.
        header.compression = c.bits == 8 ? 1 : 2;
        header.coloursUsed = 3;
        const QImage image = desktop::loadPictureFromBytes(bitmapFile(header, {green, red, blue}, c.stream));
        ASSERT_EQ(image.size(), QSize(4, 2));
        EXPECT_EQ(pixelsOf(image), c.pixels);
    }
}

// Faults inside the pixel data or the masks are reported as an invalid bitmap. That includes run
// lengths that stop halfway, because there the file does hold all the bytes its header promises.
// Only the last check, where the file itself ends too soon, expects a read error.
TEST(LoadPictureFromBytes, RefusesPixelsThatCannotBeDecodedAsWritten)
{
    const QList<QRgb> colours = {qRgb(0, 128, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    // Four by two pixels, three colours.
    const auto indexed = [&](int bits, quint32 compression, const QByteArray &pixels, bool topDown = false) {
        BitmapHeader header;
        header.width = 4;
        header.height = topDown ? -2 : 2;
        header.bitCount = quint16(bits);
        header.compression = compression;
        // With two colours a 1-bit pixel could never point past the table, so the table is cut to
        // one entry and a set bit becomes the fault.
        header.coloursUsed = bits == 1 ? 1 : 3;
        return bitmapFile(header, bits == 1 ? colours.mid(0, 1) : colours, pixels);
    };
    // The size is passed along because the streams contain zero bytes, at which a plain C string
    // would end.
    const auto rle8 = [&](const char *stream, int size) { return indexed(8, 1, QByteArray(stream, size)); };
    const auto rle4 = [&](const char *stream, int size) { return indexed(4, 2, QByteArray(stream, size)); };
    // Makes a file one pixel wide whose four zero bytes are valid pixel data, so a refusal can
    // only come from the header or the masks. They are placed in the header or behind it by the
    // same 52-byte rule as above.
    const auto masked = [](quint32 infoSize, quint16 bits, quint32 compression, const QList<quint32> &masks) {
        BitmapHeader header;
        header.infoSize = infoSize;
        header.width = 1;
        header.bitCount = bits;
        header.compression = compression;
        if (infoSize >= 52)
            header.headerMasks = masks;
        return bitmapFile(header, {}, QByteArray(4, '\0'), infoSize >= 52 ? QList<quint32>() : masks);
    };

    // The run-length faults lie just over the edge of what the previous test accepts: a run of 5
    // in a row of 4, a jump of 3 from column 2, a third end of line in a picture of two rows. A
    // stream that fills all pixels but lacks the end mark is refused too, and so are run lengths
    // with a negative height, even when the stream itself is complete.
    const struct
    {
        const char *what;
        // Masks must be one unbroken group of bits, inside the pixel and shared with no other
        // channel. 0xf800 and 0x0fe0 both claim bit 0x0800, 0x81000000 has a hole, and 0x1f0000
        // lies above the 16 bits of its pixel.
        QByteArray bytes;
    } cases[] = {
        {"8 bits, colour past the table", indexed(8, 0, QByteArray("\x00\x01\x02\x00" "\x00\x03\x00\x00", 8))},
        {"4 bits, colour past the table", indexed(4, 0, QByteArray("\x00\x00\x00\x00" "\x00\x30\x00\x00", 8))},
        {"1 bit, colour past a one-colour table", indexed(1, 0, QByteArray("\x10\0\0\0" "\0\0\0\0", 8))},
        {"8-bit runs: colour past the table", rle8("\x02\x05\x00\x01", 4)},
        {"8-bit runs: literal colour past the table", rle8("\x00\x03\x00\x01\x07\x00" "\x00\x01", 8)},
        {"8-bit runs: run past the row's end", rle8("\x05\x01\x00\x01", 4)},
        {"8-bit runs: literal group past the row's end", rle8("\x00\x05\x01\x01\x01\x01\x01\x00" "\x00\x01", 10)},
        {"8-bit runs: jump past the row's end", rle8("\x02\x01\x00\x02\x03\x00" "\x00\x01", 8)},
        {"8-bit runs: jump past the last row", rle8("\x00\x02\x00\x03" "\x00\x01", 6)},
        {"8-bit runs: jump beside the picture's top", rle8("\x00\x02\x01\x02" "\x00\x01", 6)},
        {"8-bit runs: run after the last row", rle8("\x04\x01\x00\x00\x04\x01\x00\x00" "\x01\x01\x00\x01", 12)},
        {"8-bit runs: end of line past the last row", rle8("\x00\x00\x00\x00\x00\x00" "\x00\x01", 8)},
        {"8-bit runs: cut short inside a literal group", rle8("\x00\x04\x01\x02", 4)},
        {"8-bit runs: cut short inside a jump", rle8("\x00\x02\x01", 3)},
        {"8-bit runs: cut short inside a code", rle8("\x04\x01\x00", 3)},
        {"8-bit runs: no end-of-picture code", rle8("\x04\x01\x00\x00\x04\x02\x00\x00", 8)},
        {"8-bit runs, top-down", indexed(8, 1, QByteArray("\x04\x01\x00\x00\x04\x02\x00\x01", 8), true)},
        {"4-bit runs: colour past the table", rle4("\x02\x15\x00\x01", 4)},
        {"4-bit runs: run past the row's end", rle4("\x05\x12\x00\x01", 4)},
        {"4-bit runs: literal group past the row's end", rle4("\x00\x05\x12\x12\x10\x00" "\x00\x01", 8)},
        {"4-bit runs: cut short inside a literal group", rle4("\x00\x06\x12\x12", 4)},
        {"4-bit runs: no end-of-picture code", rle4("\x04\x12\x00\x00", 4)},
        {"masks overlap", masked(40, 16, 3, {0xf800, 0x0fe0, 0x001f})},
        {"alpha overlaps red", masked(124, 16, 3, {0x7c00, 0x03e0, 0x001f, 0xfc00})},
        {"mask with a gap", masked(40, 16, 3, {0xf0f0, 0x0f00, 0x000f})},
        {"alpha mask with a gap", masked(124, 32, 3, {0xff0000, 0xff00, 0xff, 0x81000000})},
        {"mask wider than the pixel", masked(40, 16, 3, {0x1f0000, 0x03e0, 0x001f})},
        {"alpha bit fields with a gap", masked(40, 32, 6, {0xff0000, 0xff00, 0xff, 0x0f0f0000})},
        {"colour masks in an OS/2 header", masked(64, 16, 3, {})},
        {"52-byte header at 24 bits", masked(52, 24, 0, {})},
        {"56-byte header at 8 bits", masked(56, 8, 0, {})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bytesError(c.bytes), kNotValid);
    }

    // Masks that the file ends inside of are data cut short.
    EXPECT_EQ(bytesError(masked(40, 16, 3, {0xf800, 0x07e0, 0x001f}).left(14 + 40 + 8)), kStreamReadError);
}
