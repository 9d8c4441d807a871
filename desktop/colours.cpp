// Reads the colours the user chose for the desktop where the window system keeps them.
#include "desktop/colours.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace desktop {

QColor systemColour(SystemColour which, const QColor &classic)
{
#ifdef _WIN32
    (void)classic;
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
#else
    (void)which;
    return classic;
#endif
}

} // namespace desktop
