// The named colours of the windows, one definition each.
#ifndef DESKTOP_COLOURS_H
#define DESKTOP_COLOURS_H

#include "desktop/colour_contrast.h"

#include <QColor>

namespace desktop {

// The colours a desktop lets the user choose. Where the window system keeps them (the
// Windows system colours) they are read from it once, as the program starts; elsewhere
// the given classic value stands for them.
enum class SystemColour { Desktop, ButtonFace, WindowText };
QColor systemColour(SystemColour which, const QColor &classic);

inline const QColor clRed{255, 0, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clWindowText = systemColour(SystemColour::WindowText, QColor(0, 0, 0));
inline const QColor clBtnFace = systemColour(SystemColour::ButtonFace, QColor(240, 240, 240));
// The main window's ground and the empty cells' colour: the desktop colour, or the classic
// blue where the row letters could not be read on it (colour_contrast.h).
inline const QColor clBackground
        = readableDesktopColour(systemColour(SystemColour::Desktop, kClassicDesktop), clWindowText);
// The input captions and the scores: yellow on that ground, unless a scheme's ground is too
// light for it (colour_contrast.h).
inline const QColor clCaptionText = readableTextColour(clYellow, clBackground, kNormalTextContrast, clWindowText);
// The keyboard focus's ring on that ground: yellow as the captions are, held to the 3:1 a
// focus indicator needs against what it stands on (colour_contrast.h).
inline const QColor clFocusRing = readableTextColour(clYellow, clBackground, kFocusIndicatorContrast, clWindowText);

} // namespace desktop

#endif
