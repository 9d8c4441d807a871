// Registers the embedded Liberation Sans faces under the names the windows were designed with.
#include "desktop/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace desktop {

namespace {

const QString kSansSerifName = QStringLiteral("MS Sans Serif");
const QString kEmbeddedFamily = QStringLiteral("Liberation Sans");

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
    standInForDesignedFamily(kSansSerifName);
}

void standInForDesignedFamily(const QString &family)
{
    QFont::insertSubstitution(family, kEmbeddedFamily);
}

// Pixel sizes only: Qt's high-DPI scaling then scales every text exactly once.
QFont designedFont(const QString &family, int pixelHeight)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    return font;
}

QFont sansSerifFont(int pixelHeight)
{
    return designedFont(kSansSerifName, pixelHeight);
}

} // namespace desktop
