// Gives a background thread a lower priority than the threads the user waits on.
#include "desktop/background_work.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace desktop {

void yieldToOtherThreads()
{
#ifdef __linux__
    // On Linux a thread has a nice value of its own, set through its thread id; elsewhere
    // the same call would slow the whole program. Failing to lower it only costs speed.
    constexpr int kBackgroundNice = 10;
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBackgroundNice);
#endif
}

} // namespace desktop
