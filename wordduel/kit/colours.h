// The game's named colours: the marks, the ground, the captions and the focus ring, one definition each.
#ifndef WORDDUEL_KIT_COLOURS_H
#define WORDDUEL_KIT_COLOURS_H

#include "desktop/colours.h"
#include "wordduel/kit/colour_contrast.h"

#include <QColor>

namespace wordduel {

inline const QColor clRed{255, 0, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clWindowText = desktop::systemColour(desktop::SystemColour::WindowText, QColor(0, 0, 0));
// The main window's ground and the empty cells' colour: the desktop colour, or the classic
// blue where the row letters could not be read on it (colour_contrast.h).
inline const QColor clBackground
        = readableDesktopColour(desktop::systemColour(desktop::SystemColour::Desktop, kClassicDesktop), clWindowText);
// The input captions and the scores: yellow on that ground, unless a scheme's ground is too
// light for it (colour_contrast.h).
inline const QColor clCaptionText = readableTextColour(clYellow, clBackground, kNormalTextContrast, clWindowText);
// The keyboard focus's ring on that ground: yellow as the captions are, held to the 3:1 a
// focus indicator needs against what it stands on (colour_contrast.h).
inline const QColor clFocusRing = readableTextColour(clYellow, clBackground, kFocusIndicatorContrast, clWindowText);

} // namespace wordduel

#endif
