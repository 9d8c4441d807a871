// The faces that stand in for "MS Sans Serif" and "WST_Engl", embedded so every machine renders alike.
#ifndef DESKTOP_FONTS_H
#define DESKTOP_FONTS_H

class QFont;

namespace desktop {

// Registers the embedded faces and maps the designed font names onto them.
// Needs a QGuiApplication; calling it again does nothing.
void installFonts();

// "MS Sans Serif" with a character height of pixelHeight pixels.
QFont sansSerifFont(int pixelHeight);

// The bold "WST_Engl" face of the letters in the game's rows.
QFont rowLetterFont(int pixelHeight);

} // namespace desktop

#endif
