// Reads the colours the user chose in Windows' colour scheme.
#include "desktop/colours.h"

#include <windows.h>

namespace desktop {

QColor systemColour(SystemColour which, const QColor &)
{
    int index = COLOR_WINDOWTEXT;
    switch (which) {
    case SystemColour::Desktop:
        index = COLOR_BACKGROUND;
        break;
    case SystemColour::ButtonFace:
        index = COLOR_BTNFACE;
        break;
    case SystemColour::WindowText:
        index = COLOR_WINDOWTEXT;
        break;
    }
    // A COLORREF holds red in its lowest byte.
    const COLORREF colour = ::GetSysColor(index);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace desktop
