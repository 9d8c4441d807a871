// The faces that stand in for the fonts the windows were designed with, embedded so every machine renders alike.
#ifndef DESKTOP_FONTS_H
#define DESKTOP_FONTS_H

class QFont;
class QString;

namespace desktop {

// Registers the embedded faces and maps the designed font names onto them.
// Needs a QGuiApplication; calling it again does nothing.
void installFonts();

// Lets the embedded faces stand in for a font family a window was designed with.
void standInForDesignedFamily(const QString &family);

// The designed family with a character height of pixelHeight pixels.
QFont designedFont(const QString &family, int pixelHeight);

// "MS Sans Serif" with a character height of pixelHeight pixels.
QFont sansSerifFont(int pixelHeight);

} // namespace desktop

#endif
