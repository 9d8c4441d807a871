// The running mark off Windows: the Debian package manager replaces files under running programs without harm, so nothing asks.
#include "desktop/running_mark.h"

namespace desktop {

void markSuiteRunning()
{
}

} // namespace desktop
