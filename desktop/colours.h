// The named colours of the windows, one definition each.
#ifndef DESKTOP_COLOURS_H
#define DESKTOP_COLOURS_H

#include <QColor>

namespace desktop {

inline const QColor clRed{255, 0, 0};
inline const QColor clYellow{255, 255, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clBtnFace{240, 240, 240};
// X11 has no desktop colour to ask for, so the classic desktop blue stands in for it.
inline const QColor clBackground{58, 110, 165};

} // namespace desktop

#endif
