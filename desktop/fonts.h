// The faces that stand in for "MS Sans Serif" and "WST_Engl", embedded so every machine renders alike.
#ifndef DESKTOP_FONTS_H
#define DESKTOP_FONTS_H

#include <span>

class QFont;

namespace desktop {

// Starts reading the system's font configuration, which the font database needs first
// of all, on a thread of its own. It is the font library's own work, so it may start
// before the application object exists; the registration below waits for it. Does
// nothing once the fonts are being registered.
void startLoadingFontConfiguration();

// Maps the designed font names onto the embedded faces and starts registering these on a
// thread of its own, then measuring a text in "MS Sans Serif" at each of sansSerifHeights
// (pixels), so that the font system is ready by the time the main thread needs it. Needs a
// QGuiApplication; only the first call of this or installFonts() does anything.
void startInstallingFonts(std::span<const int> sansSerifHeights = {});

// Registers the embedded faces, or waits for the registration started before, and maps
// the designed font names onto them. Needs a QGuiApplication; calling it again does nothing.
void installFonts();

// "MS Sans Serif" with a character height of pixelHeight pixels.
QFont sansSerifFont(int pixelHeight);

// The bold "WST_Engl" face of the letters in the game's rows.
QFont rowLetterFont(int pixelHeight);

} // namespace desktop

#endif
