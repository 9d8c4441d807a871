// Maps "WST_Engl", the row letters' designed face, onto the embedded bold face.
#include "wordduel/kit/row_letter_font.h"

#include "desktop/fonts.h"

#include <QFont>
#include <QString>

namespace wordduel {

QFont rowLetterFont(int pixelHeight)
{
    static const QString family = [] {
        const QString name = QStringLiteral("WST_Engl");
        desktop::standInForDesignedFamily(name);
        return name;
    }();
    QFont font = desktop::designedFont(family, pixelHeight);
    font.setBold(true);
    // The row letters were designed 50 pixels wide; narrowed to four fifths,
    // even a W of the stand-in face keeps within its cell instead of
    // running into its neighbour. The height stays as designed.
    font.setStretch(80);
    return font;
}

} // namespace wordduel
