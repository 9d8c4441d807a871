// Runs start-up work that nothing waits for yet on a thread of its own, behind the main thread.
#ifndef DESKTOP_BACKGROUND_WORK_H
#define DESKTOP_BACKGROUND_WORK_H

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace desktop {

// Lowers the calling thread's scheduling priority where the system allows one thread's
// own; elsewhere it does nothing.
void yieldToOtherThreads();

// Runs work on a new thread that gives way to the main thread and the window system,
// which the start is waiting on; the future holds its result or its exception. An
// invalid future where no thread could be had: the caller then does the work itself.
template<typename Work, typename... Args>
auto startInBackground(Work &&work, Args &&...args)
{
    using Result = std::invoke_result_t<std::decay_t<Work>, std::decay_t<Args>...>;
    try {
        return std::async(
                std::launch::async,
                [](std::decay_t<Work> task, std::decay_t<Args>... values) -> Result {
                    yieldToOtherThreads();
                    return task(std::move(values)...);
                },
                std::forward<Work>(work), std::forward<Args>(args)...);
    } catch (const std::system_error &) {
        return std::future<Result>();
    }
}

} // namespace desktop

#endif
