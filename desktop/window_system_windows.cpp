// Windows has one window system, so there is nothing to choose.
#include "desktop/window_system.h"

namespace desktop {

// The variables a Unix session left behind (as Wine passes them on) must not send the
// program to a platform it does not have.
void chooseWindowSystem()
{
}

} // namespace desktop
