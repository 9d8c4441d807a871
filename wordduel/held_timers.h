// Keeps timers from firing while the start-up waits for a window, where Qt's event dispatcher cannot be told to.
#ifndef WORDDUEL_HELD_TIMERS_H
#define WORDDUEL_HELD_TIMERS_H

#include <memory>

namespace wordduel {

// While it lives, no timer of this thread fires in processEvents() asked for
// QEventLoop::X11ExcludeTimers, on every platform; each that came due meanwhile fires in
// the event loop's next pass after it has gone. Qt's Windows event dispatcher ignores the
// flag: it delivers precise and zero timers as events posted to itself, the others as
// WM_TIMER messages, and both are held back here. The Unix dispatchers honour the flag,
// so there it holds nothing itself.
class HeldTimers
{
public:
    HeldTimers();
    ~HeldTimers();
    HeldTimers(const HeldTimers &) = delete;
    HeldTimers &operator=(const HeldTimers &) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace wordduel

#endif
