// Holds Windows timers back by filtering the event dispatcher's timer events and messages, and hands them back afterwards.
#include "wordduel/held_timers.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

#include <windows.h>

#include <algorithm>
#include <vector>

namespace wordduel {

namespace {

// The dispatcher posts a zero timer's next event only after delivering the last one,
// so a held one must come back as the same kind, which Qt's own class (private) is.
class ZeroTimerEvent : public QTimerEvent
{
public:
    explicit ZeroTimerEvent(int timerId)
        : QTimerEvent(timerId)
    {
        t = QEvent::ZeroTimerEvent;
    }
};

struct HeldEvent
{
    int timerId;
    QEvent::Type type;
};

} // namespace

class HeldTimers::Filter : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit Filter(QAbstractEventDispatcher *dispatcher)
        : m_dispatcher(dispatcher)
    {
        if (!m_dispatcher)
            return;
        m_dispatcher->installEventFilter(this);
        m_dispatcher->installNativeEventFilter(this);
    }

    ~Filter() override
    {
        if (!m_dispatcher)
            return;
        m_dispatcher->removeNativeEventFilter(this);
        m_dispatcher->removeEventFilter(this);
        for (const HeldEvent &held : m_events) {
            // A timer stopped meanwhile is not fired.
            if (m_dispatcher->remainingTime(held.timerId) < 0)
                continue;
            QCoreApplication::postEvent(m_dispatcher, held.type == QEvent::ZeroTimerEvent
                                                              ? new ZeroTimerEvent(held.timerId)
                                                              : new QTimerEvent(held.timerId));
        }
        for (const MSG &held : m_messages)
            ::PostMessageW(held.hwnd, WM_TIMER, held.wParam, held.lParam);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Timer && type != QEvent::ZeroTimerEvent)
            return false;
        const int timerId = static_cast<QTimerEvent *>(event)->timerId();
        // A periodic precise timer goes on posting while it is held; it fires once.
        const bool known = std::any_of(m_events.begin(), m_events.end(), [timerId](const HeldEvent &held) {
            return held.timerId == timerId;
        });
        if (!known)
            m_events.push_back({timerId, type});
        return true;
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG &msg = *static_cast<const MSG *>(message);
        // Only window timers without a callback of their own, as Qt's are, can be posted
        // again as they came.
        if (msg.message != WM_TIMER || !msg.hwnd || msg.lParam != 0)
            return false;
        const bool known = std::any_of(m_messages.begin(), m_messages.end(), [&msg](const MSG &held) {
            return held.hwnd == msg.hwnd && held.wParam == msg.wParam;
        });
        if (!known)
            m_messages.push_back(msg);
        return true;
    }

private:
    QPointer<QAbstractEventDispatcher> m_dispatcher;
    std::vector<HeldEvent> m_events;
    std::vector<MSG> m_messages;
};

HeldTimers::HeldTimers()
    : m_filter(std::make_unique<Filter>(QAbstractEventDispatcher::instance()))
{
}

HeldTimers::~HeldTimers() = default;

} // namespace wordduel
