// X11 and Wayland desktops show where the keyboard focus is from the start.
#include "wordduel/kit/focus_ring.h"

namespace wordduel {

bool focusCuesFromStart()
{
    return true;
}

} // namespace wordduel
