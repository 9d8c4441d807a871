// Creates the application, the splash and the main window in the game's fixed order, then runs the loop.
#include "wordduel/start_sequence.h"

#include "desktop/application.h"
#include "wordduel/held_timers.h"
#include "wordduel/main_window.h"
#include "wordduel/splash_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QWindow>

#include <stdexcept>

namespace wordduel {

namespace {

// Long enough for a window manager to map a window, short enough that a platform
// which never reports exposure only delays the start a little.
constexpr int kExposeWaitMs = 2000;

// Handles window-system and posted events until the window system has exposed the
// window; Qt paints an exposed window's pending region right in the expose handler.
// No user input and no timers are let through, so the splash's own timer can only
// fire in a real message loop.
void waitUntilExposed(QWidget &window)
{
    const QPointer<QWindow> handle = window.windowHandle();
    const QDeadlineTimer deadline(kExposeWaitMs);
    // Where the dispatcher ignores X11ExcludeTimers (Windows'), the timers are held here.
    const HeldTimers heldTimers;
    while (handle && !handle->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                        | QEventLoop::X11ExcludeTimers);
        if (handle && !handle->isExposed())
            QThread::usleep(200);
    }
}

} // namespace

int runStartSequence(int &argc, char **argv, game::RandomSource &random,
                     const StartOptions &options)
{
    const auto tell = [&options](StartStep step, TForm2 *splash) {
        if (options.watchStep)
            options.watchStep(step, splash);
    };

    // 1. The application object.
    QApplication application(argc, argv);
    tell(StartStep::ApplicationInitialised, nullptr);

    // 2. The splash, which reads its picture as it is made. It frees itself once its
    // timer has fired, so it is only ever watched through a guarded pointer.
    const QPointer<TForm2> SplashWindow =
            new TForm2(options.splashLifetimeMs.value_or(TForm2::kLifetimeMs));
    // However the run ends, a splash whose time was not up goes with the program.
    const auto freeSplash = qScopeGuard([&SplashWindow] { delete SplashWindow.data(); });
    tell(StartStep::SplashCreated, SplashWindow);

    // 3. Shown, then invalidated and painted at once. Where the window system draws a
    // window only once it has mapped it, that paint happens as the window is exposed, so
    // the exposure is waited for: either way the splash is on the screen before the main
    // window is made.
    if (SplashWindow) {
        SplashWindow->show();
        SplashWindow->repaint();
        waitUntilExposed(*SplashWindow);
    }
    tell(StartStep::SplashShown, SplashWindow);

    // 4. The main window, whose creation starts the game.
    std::unique_ptr<TForm1> mainWindow = options.createMainWindow
            ? options.createMainWindow(random)
            : std::make_unique<TForm1>(random);
    if (!mainWindow)
        throw std::invalid_argument("the main window factory made no window");
    Form1 = mainWindow.get();
    const auto forgetForm1 = qScopeGuard([] { Form1 = nullptr; });
    tell(StartStep::MainWindowCreated, SplashWindow);

    // 5. The message loop, with the main window on the screen.
    Form1->show();
    // Only the window manager shows the icon, so it comes once both windows are up (an
    // error box shown earlier has set it already).
    desktop::installApplicationIcon();
    tell(StartStep::LoopStarting, SplashWindow);
    const int exitCode = application.exec();
    tell(StartStep::LoopEnded, SplashWindow);
    return exitCode;
}

} // namespace wordduel
