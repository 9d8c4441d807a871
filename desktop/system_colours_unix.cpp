// Where the window system keeps no colours for the user to choose (X11, Wayland), the classic values stand in.
#include "desktop/colours.h"

namespace desktop {

QColor systemColour(SystemColour, const QColor &classic)
{
    return classic;
}

} // namespace desktop
