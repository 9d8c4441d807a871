// Registers the embedded Liberation Sans faces under the names the windows were designed with.
#include "desktop/fonts.h"

#include "desktop/background_work.h"

#include <QGuiApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <future>
#include <vector>

namespace desktop {

namespace {

const QString kSansSerifName = QStringLiteral("MS Sans Serif");
const QString kRowLetterName = QStringLiteral("WST_Engl");
const QString kEmbeddedFamily = QStringLiteral("Liberation Sans");

// Pixel sizes only: Qt's high-DPI scaling then scales every text exactly once.
QFont fontNamed(const QString &family, int pixelHeight)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    return font;
}

std::shared_future<void> configurationLoading;

// Setting up the font database reads the system's whole font configuration (started
// early by startLoadingFontConfiguration); the faces themselves are parsed as they are
// added. The font database may be used from any thread.
void registerFaces()
{
    if (configurationLoading.valid())
        configurationLoading.wait();
    for (const char *file : {":/desktop/fonts/LiberationSans-Regular.ttf",
                             ":/desktop/fonts/LiberationSans-Bold.ttf"}) {
        const QResource face(QString::fromLatin1(file));
        // The faces are stored uncompressed: wrapping their bytes in place spares a
        // heap copy of each.
        if (face.isValid() && face.compressionAlgorithm() == QResource::NoCompression) {
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                    reinterpret_cast<const char *>(face.data()), static_cast<qsizetype>(face.size())));
        } else {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
}

// Measuring once finds each size's face and its fallback faces, which the font database
// keeps for every thread (the faces' glyph caches stay with this one). Fallbacks are kept
// by script: the common script of an empty box as well as the Latin of a caption. A
// control is measured in the application's font before it takes its form's.
void registerAndMeasure(const std::vector<int> &sansSerifHeights)
{
    registerFaces();
    std::vector<QFont> fonts{QGuiApplication::font()};
    for (const int height : sansSerifHeights)
        fonts.push_back(sansSerifFont(height));
    for (const QFont &font : fonts) {
        const QFontMetrics metrics(font);
        metrics.height();
        metrics.boundingRect(QStringLiteral("Invoer speler 1"));
    }
}

void mapDesignedNames()
{
    QFont::insertSubstitution(kSansSerifName, kEmbeddedFamily);
    QFont::insertSubstitution(kRowLetterName, kEmbeddedFamily);
}

enum class Registration { NotStarted, Started, Done };
Registration registration = Registration::NotStarted;
std::future<void> registering;

// The registration must not outlive the font database, whatever ends the program.
void finishRegistering()
{
    if (registering.valid())
        registering.wait();
}

} // namespace

void startLoadingFontConfiguration()
{
    if (configurationLoading.valid() || registration != Registration::NotStarted)
        return;
    // Where no thread could be had, the font database reads it when it starts.
    auto loading = startInBackground([] { FcInit(); });
    if (loading.valid())
        configurationLoading = loading.share();
}

void startInstallingFonts(std::span<const int> sansSerifHeights)
{
    if (registration != Registration::NotStarted)
        return;
    registration = Registration::Started;
    // QFont's substitution table is not guarded against other threads: it is filled here,
    // before the thread starts, and only read afterwards.
    mapDesignedNames();
    // Where no thread could be had, installFonts() registers them itself.
    registering = startInBackground(registerAndMeasure, std::vector<int>(sansSerifHeights.begin(),
                                                                         sansSerifHeights.end()));
    if (registering.valid())
        qAddPostRoutine(finishRegistering);
}

void installFonts()
{
    if (registration == Registration::Done)
        return;
    if (registration == Registration::NotStarted)
        mapDesignedNames();
    if (registering.valid())
        registering.get();
    else
        registerFaces();
    registration = Registration::Done;
}

QFont sansSerifFont(int pixelHeight)
{
    return fontNamed(kSansSerifName, pixelHeight);
}

QFont rowLetterFont(int pixelHeight)
{
    QFont font = fontNamed(kRowLetterName, pixelHeight);
    font.setBold(true);
    // The row letters were designed 50 pixels wide; narrowed to four fifths,
    // even a W of the stand-in face keeps within its cell instead of
    // running into its neighbour. The height stays as designed.
    font.setStretch(80);
    return font;
}

} // namespace desktop
