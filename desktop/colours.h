// The colours a desktop lets the user choose, and the button face every program's windows share.
#ifndef DESKTOP_COLOURS_H
#define DESKTOP_COLOURS_H

#include <QColor>

namespace desktop {

// The colours a desktop lets the user choose. Where the window system keeps them (the
// Windows system colours) they are read from it once, as the program starts; elsewhere
// the given classic value stands for them.
enum class SystemColour { Desktop, ButtonFace, WindowText };
QColor systemColour(SystemColour which, const QColor &classic);

inline const QColor clBtnFace = systemColour(SystemColour::ButtonFace, QColor(240, 240, 240));

} // namespace desktop

#endif
