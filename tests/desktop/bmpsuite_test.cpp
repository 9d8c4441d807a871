// The bitmap loader against the BMP Suite conformance pictures, read where a copy of the suite lies beside the project.
#include "desktop/picture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kSuiteDir = QStringLiteral(VIJFRAAD_BMPSUITE_DIR);

// The only messages a refused file may get.
const QStringList kCleanErrors = {QStringLiteral("Bitmap image is not valid"),
                                  QStringLiteral("Stream read error"),
                                  QStringLiteral("Bitmap image is too large")};

struct SuiteFile
{
    QString path;          // relative to the suite, e.g. "g/pal1.bmp"
    QStringList references; // pictures in ref/, any one of which is right
};

// The lines of refs.tsv for the files in folder ("g", "q" or "b").
QList<SuiteFile> suiteFiles(const QString &folder)
{
    QFile index(QDir(kSuiteDir).filePath(QStringLiteral("refs.tsv")));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<SuiteFile> files;
    while (!index.atEnd()) {
        const QStringList fields = QString::fromUtf8(index.readLine()).trimmed().split(QLatin1Char('\t'));
        if (!fields.first().startsWith(folder + QLatin1Char('/')))
            continue;
        SuiteFile file{fields.first(), {}};
        if (fields.size() > 1 && !fields[1].isEmpty())
            file.references = fields[1].split(QLatin1Char(','));
        files << file;
    }
    return files;
}

struct Loaded
{
    QImage image;
    QString error; // empty when the file loaded
};

Loaded load(const SuiteFile &file)
{
    try {
        return {desktop::loadPicture(QDir(kSuiteDir).filePath(file.path)), QString()};
    } catch (const desktop::PictureError &error) {
        return {QImage(), error.message()};
    }
}

// How a file's reference is to be read where it is not exactly what this loader should show.
struct Allowance
{
    const char *path;
    bool swapRedAndGreen; // the reference is colour-managed; the loader shows stored colours
    int tolerance;        // the reference is an 8-bit original the file's channels only approximate
};

const Allowance kAllowances[] = {
    // Its pixels carry a profile that swaps red and green; pictures are shown without
    // colour management, so the stored colours are what the loader must show.
    {"q/rgb24prof2.bmp", true, 0},
    // Its 11- and 10-bit channels were made from the 8-bit reference, and scaled back with
    // rounding some come out one above it.
    {"q/rgb32-111110.bmp", false, 1},
};

Allowance allowanceFor(const QString &path)
{
    for (const Allowance &allowance : kAllowances) {
        if (path == QLatin1String(allowance.path))
            return allowance;
    }
    return {"", false, 0};
}

bool close(QRgb a, QRgb b, int tolerance)
{
    if (qAlpha(a) == 0 && qAlpha(b) == 0)
        return true; // a fully transparent pixel has no colour to compare
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

// Empty when image shows the reference pixel for pixel, else where they first differ.
std::string differenceFrom(const QImage &image, const QString &referenceName, const Allowance &allowance)
{
    QImage reference(QDir(kSuiteDir).filePath(QStringLiteral("ref/") + referenceName));
    if (reference.isNull())
        return "reference " + referenceName.toStdString() + " unreadable";
    if (image.size() != reference.size())
        return "size differs from " + referenceName.toStdString();
    reference = reference.convertToFormat(QImage::Format_ARGB32);
    if (allowance.swapRedAndGreen) {
        for (int y = 0; y < reference.height(); ++y) {
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb c = reference.pixel(x, y);
                reference.setPixel(x, y, qRgba(qGreen(c), qRed(c), qBlue(c), qAlpha(c)));
            }
        }
    }
    const QImage ours = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            if (!close(a, b, allowance.tolerance)) {
                return QStringLiteral("pixel (%1, %2) is %3, %4 has %5")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(referenceName)
                    .arg(b, 8, 16, QLatin1Char('0'))
                    .toStdString();
            }
        }
    }
    return {};
}

// Empty when image equals one of the file's lossless references, else why not.
std::string differenceFromAnyReference(const QImage &image, const SuiteFile &file)
{
    std::string why = "no lossless reference";
    for (const QString &reference : file.references) {
        if (!reference.endsWith(QLatin1String(".png")))
            continue;
        const std::string difference = differenceFrom(image, reference, allowanceFor(file.path));
        if (difference.empty())
            return {};
        why = difference;
    }
    return why;
}

// Every file of the folder shows one of its references or is refused with a clean message.
void expectReferenceOrCleanError(const QList<SuiteFile> &files)
{
    ASSERT_FALSE(files.isEmpty());
    for (const SuiteFile &file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const Loaded loaded = load(file);
        if (loaded.error.isEmpty())
            EXPECT_EQ(differenceFromAnyReference(loaded.image, file), "");
        else
            EXPECT_TRUE(kCleanErrors.contains(loaded.error)) << loaded.error.toStdString();
    }
}

class BmpSuite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(QDir(kSuiteDir).filePath(QStringLiteral("refs.tsv"))))
            GTEST_SKIP() << "no BMP Suite at " << kSuiteDir.toStdString()
                         << "; set the CMake cache variable VIJFRAAD_BMPSUITE_DIR to its folder";
    }
};

} // namespace

TEST_F(BmpSuite, ShowsEveryGoodFileExactlyAsItsReference)
{
    const QList<SuiteFile> files = suiteFiles(QStringLiteral("g"));
    ASSERT_FALSE(files.isEmpty());
    for (const SuiteFile &file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const Loaded loaded = load(file);
        ASSERT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();
        EXPECT_EQ(differenceFromAnyReference(loaded.image, file), "");
    }
}

TEST_F(BmpSuite, ShowsEachQuestionableFileAsAReferenceOrRefusesItCleanly)
{
    expectReferenceOrCleanError(suiteFiles(QStringLiteral("q")));
}

TEST_F(BmpSuite, RefusesEachBadFileCleanlyOrShowsTheIntactPicture)
{
    expectReferenceOrCleanError(suiteFiles(QStringLiteral("b")));
}
