// X11 and Wayland desktops show where the keyboard focus is from the start.
#include "desktop/focus_ring.h"

namespace desktop {

bool focusCuesFromStart()
{
    return true;
}

} // namespace desktop
