// Keeps a control's text readable on the face its style paints, whatever the colour scheme.
#ifndef WORDDUEL_KIT_READABLE_TEXT_H
#define WORDDUEL_KIT_READABLE_TEXT_H

#include <QColor>
#include <QPalette>

class QWidget;

namespace wordduel {

// The commonest colour of the control as its style paints it, inside a margin that leaves
// out its border: the face its text stands on. A theme may paint a face of its own, which
// the palette does not tell, as a light themed button under a dark high-contrast scheme.
QColor paintedFace(QWidget &control);

// Where the palette's text colour (textRole) does not read on the painted face at
// normal-text contrast, gives the control a text colour that does (readableTextColour),
// with the palette's window text as the first stand-in. Call it once the control has its
// size and font.
void keepTextReadable(QWidget &control, QPalette::ColorRole textRole);

} // namespace wordduel

#endif
