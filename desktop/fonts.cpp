// Registers the embedded Liberation Sans faces under the names the windows were designed with.
#include "desktop/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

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

} // namespace

void installFonts()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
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
    QFont::insertSubstitution(kSansSerifName, kEmbeddedFamily);
    QFont::insertSubstitution(kRowLetterName, kEmbeddedFamily);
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
