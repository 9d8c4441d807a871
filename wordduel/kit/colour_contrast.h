// How well one colour reads on another, and the window ground chosen from the user's desktop colour by it.
#ifndef WORDDUEL_KIT_COLOUR_CONTRAST_H
#define WORDDUEL_KIT_COLOUR_CONTRAST_H

#include <QColor>

namespace wordduel {

// The classic desktop blue: the desktop colour where none can be asked for, and the
// ground that stands in for a desktop colour the window text cannot be read on.
inline const QColor kClassicDesktop{58, 110, 165};

// The contrast below which large text no longer reads well on its ground (WCAG 2.x).
inline constexpr double kLargeTextContrast = 3.0;

// The contrast a keyboard focus indicator needs between its focused and unfocused look
// (WCAG 2.2's focus appearance).
inline constexpr double kFocusIndicatorContrast = 3.0;

// The contrast below which normal text (captions, scores, button labels) no longer reads
// well on its ground (WCAG 2.x level AA).
inline constexpr double kNormalTextContrast = 4.5;

// Relative luminance as WCAG 2.x defines it: 0 for black to 1 for white.
double relativeLuminance(const QColor &colour);

// WCAG 2.x contrast ratio of two colours, from 1 (alike) to 21 (black and white); the
// order does not matter.
double contrastRatio(const QColor &one, const QColor &other);

// The ground the game's window and its empty cells are painted in: the user's desktop
// colour, unless the window text (the row letters) reads too poorly on it, as black on
// a black desktop does; then the classic desktop blue, on which the letters and the
// cells' black outlines both show. A high-contrast scheme passes unchanged.
QColor readableDesktopColour(const QColor &desktop, const QColor &windowText);

// The colour to draw text in on ground so that it reaches the contrast minimum: the
// preferred colour where it does, as it mostly will; else the scheme's window text where
// that does; else black or white, whichever reads better on the ground.
QColor readableTextColour(const QColor &preferred, const QColor &ground, double minimum,
                          const QColor &windowText);

} // namespace wordduel

#endif
