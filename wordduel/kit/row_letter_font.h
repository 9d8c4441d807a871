// The bold face of the letters in the game's rows, standing in for "WST_Engl".
#ifndef WORDDUEL_KIT_ROW_LETTER_FONT_H
#define WORDDUEL_KIT_ROW_LETTER_FONT_H

class QFont;

namespace wordduel {

// The bold "WST_Engl" face of the letters in the game's rows, pixelHeight pixels high.
// Needs a QGuiApplication.
QFont rowLetterFont(int pixelHeight);

} // namespace wordduel

#endif
