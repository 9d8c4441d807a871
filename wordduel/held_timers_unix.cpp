// Nothing to hold on Unix: its event dispatchers keep timers back themselves when asked to.
#include "wordduel/held_timers.h"

namespace wordduel {

class HeldTimers::Filter
{
};

HeldTimers::HeldTimers() = default;

HeldTimers::~HeldTimers() = default;

} // namespace wordduel
