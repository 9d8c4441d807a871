// The whole start sequence, headless: the order of its steps and the splash's life around the main window.
#include "startup_test_support.h"
#include "../desktop/test_support.h"

#include "desktop/colours.h"
#include "desktop/message_box.h"
#include "game/random_source.h"
#include "wordduel/main_window.h"
#include "wordduel/splash_window.h"
#include "wordduel/start_sequence.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wordduel {

using startup_test::EventCounter;
using startup_test::ModalBoxCloser;
using startup_test::WorkingFolder;
using wordduel::StartStep;

namespace {

// Gives each step the text the tests compare in log, so a string changed here must change in their
// expected sequences too.
const char *stepName(StartStep step)
{
    switch (step) {
    case StartStep::ApplicationInitialised: return "application initialised";
    case StartStep::SplashCreated: return "splash created";
    case StartStep::SplashShown: return "splash shown";
    case StartStep::MainWindowCreated: return "main window created";
    case StartStep::LoopStarting: return "loop starting";
    case StartStep::LoopEnded: return "loop ended";
    }
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added step.
    return "?";
}

// GoogleTest makes a fresh fixture for each test, so log and options start clean. A test adjusts
// options, calls run() and then judges the entries in log and what its watch callback noted on the
// way.
class StartSequenceTest : public ::testing::Test
{
protected:
    // Runs the program; watch is told of each step after it has been logged.
    int run(const std::function<void(StartStep)> &watch = {})
    {
        // The callback refers to run's own parameter, so it is usable only while run is on the
        // stack. Each run installs a new one.
        options.watchStep = [&](StartStep step, TForm2 *splashWindow) {
            log.push_back(stepName(step));
            if (step == StartStep::SplashCreated)
                splash = splashWindow;
            // Exit code 99 makes a stuck test fail its check for 0 instead of hanging. The limit
            // is armed only at this step, so a report opened earlier is not covered by it.
            if (step == StartStep::LoopStarting) {
                // However a test goes wrong, the loop ends.
                QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });
            }
            if (watch)
                watch(step);
        };
        // Qt keeps using argc and argv for as long as the application object lives, so both are
        // variables that last through the whole call. The name is a writable array because argv
        // holds plain char pointers.
        static char programName[] = "wordduel";
        int argc = 1;
        char *argv[] = {programName, nullptr};
        game::ClockSeededRandom random;
        return wordduel::runStartSequence(argc, argv, random, options);
    }

    // From the running loop, closes the main window as the players would, once
    // ready() holds.
    void closeMainWindowWhen(std::function<bool()> ready)
    {
        // The timer belongs to qApp, so this may be called only once the application exists, and
        // the timer cannot outlive it.
        auto *poll = new QTimer(qApp);
        // ready moves into the connection and is called on every tick, so whatever it refers to
        // must last until the loop has ended.
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, ready = std::move(ready)] {
            if (!ready())
                return;
            // Stopped before the window closes, so no later tick can log the entry or close the
            // window a second time. The entry is written first to stand ahead of whatever closing
            // brings about.
            poll->stop();
            log.push_back("closing main window");
            Form1->close();
        });
        poll->start(2);
    }

    // Runs the program with the closer watch makes answering its reports, and closes the
    // main window as soon as the loop starts. The closer goes when the loop ends, while the
    // application its timer runs in is still there; reports keeps what it answered.
    int runAnsweringReports(std::unique_ptr<ModalBoxCloser> &closer, QStringList &reports,
                            const std::function<void(StartStep)> &watch)
    {
        // The test's own watch runs first at each step. It must have made the closer by the time
        // the loop ends, because the closer is read there without a null check.
        return run([&](StartStep step) {
            watch(step);
            if (step == StartStep::LoopStarting) {
                closeMainWindowWhen([] { return true; });
            } else if (step == StartStep::LoopEnded) {
                reports = closer->texts();
                closer.reset();
            }
        });
    }

    // Matches whole entries only. Tests also use it inside the loop as a condition for closing the
    // main window.
    bool logged(const std::string &entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    WorkingFolder folder;
    wordduel::StartOptions options;
    std::vector<std::string> log;
    // Set at SplashCreated and cleared by QPointer when the window is destroyed, so a null value
    // after that step means the splash has been freed. Before that step it is null as well.
    QPointer<TForm2> splash;
};

// Logs every step, and reads the splash's state from inside the main window factory, the last
// moment before a TForm1 exists.
TEST_F(StartSequenceTest, PaintsTheSplashBeforeTheMainWindowExistsAndRunsNoTimerBeforeTheLoop)
{
    folder.writePicture(startup_test::patternPicture(40, 40));
    folder.writeWordList();
    // A minute is far longer than the test runs, so the splash cannot go by its own timer and blur
    // the result.
    options.splashLifetimeMs = 60000;

    std::unique_ptr<EventCounter> splashPaints;
    // Every field starts with the value that fails its check below, so the test also fails if the
    // factory is never called.
    struct
    {
        bool form1Unset = false;
        bool splashVisible = false;
        bool splashExposed = false;
        int splashPaints = 0;
        bool mainWindowAround = true;
    } atCreation;
    options.createMainWindow = [&](game::RandomSource &random) {
        log.push_back("creating main window");
        atCreation.form1Unset = Form1 == nullptr;
        atCreation.splashVisible = splash && splash->isVisible();
        atCreation.splashExposed = splash && splash->windowHandle() && splash->windowHandle()->isExposed();
        atCreation.splashPaints = splashPaints ? splashPaints->count() : 0;
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Form1 being null does not prove that no main window exists, so the application's
        // top-level widgets are searched as well.
        atCreation.mainWindowAround = std::any_of(windows.begin(), windows.end(), [](QWidget *w) {
            return qobject_cast<TForm1 *>(w) != nullptr;
        });
        return std::make_unique<TForm1>(random);
    };

    bool splashTimeLeftWhenLoopEnded = false;
    bool zeroTimerFired = false;
    bool zeroTimerFiredBeforeLoop = false;
    const int exitCode = run([&](StartStep step) {
        switch (step) {
        case StartStep::ApplicationInitialised: {
            EXPECT_NE(QApplication::instance(), nullptr);
            // A real timer, due almost at once: it must wait for the application's loop.
            QTimer::singleShot(1, qApp, [this] { log.push_back("first timer"); });
            // So must one of no interval, which some event dispatchers run as an event.
            auto *zeroTimer = new QTimer(qApp);
            // Recorded in a flag and not in log, because its order relative to the 1 ms timer is
            // not fixed and would make the exact comparison of log unreliable.
            zeroTimer->setSingleShot(true);
            QObject::connect(zeroTimer, &QTimer::timeout, [&zeroTimerFired] { zeroTimerFired = true; });
            zeroTimer->start(0);
            break;
        }
        case StartStep::SplashCreated:
            // An ASSERT inside this callback leaves only the callback. The start sequence itself
            // runs on.
            ASSERT_FALSE(splash.isNull());
            EXPECT_FALSE(splash->isVisible());
            EXPECT_TRUE(splash->Timer1()->isActive());
            // Installed while the splash is still hidden, so its very first paint is counted.
            splashPaints = std::make_unique<EventCounter>(splash, QEvent::Paint);
            break;
        case StartStep::MainWindowCreated:
            EXPECT_NE(Form1, nullptr);
            EXPECT_FALSE(Form1->isVisible());
            break;
        case StartStep::LoopStarting:
            EXPECT_TRUE(Form1->isVisible());
            // Copied before the loop gets to run, so a true value would mean the timer was served
            // during start-up.
            zeroTimerFiredBeforeLoop = zeroTimerFired;
            // Waiting for both timers keeps the window from closing before either has had its
            // turn.
            closeMainWindowWhen([this, &zeroTimerFired] { return logged("first timer") && zeroTimerFired; });
            break;
        case StartStep::LoopEnded:
            splashTimeLeftWhenLoopEnded = splash && !splash->timeIsUp();
            break;
        default:
            break;
        }
    });

    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> expected = {
        "application initialised", "splash created", "splash shown", "creating main window",
        "main window created", "loop starting", "first timer", "closing main window", "loop ended"};
    // The whole log must match: "first timer" standing after "loop starting" is what shows that no
    // timer ran during start-up.
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(zeroTimerFiredBeforeLoop);
    EXPECT_TRUE(zeroTimerFired);
    EXPECT_TRUE(atCreation.form1Unset);
    EXPECT_TRUE(atCreation.splashVisible);
    EXPECT_TRUE(atCreation.splashExposed);
    EXPECT_GE(atCreation.splashPaints, 1);
    EXPECT_FALSE(atCreation.mainWindowAround);
    EXPECT_TRUE(splashTimeLeftWhenLoopEnded) << "closing the main window ends the program at once";
    EXPECT_EQ(Form1, nullptr);
    EXPECT_TRUE(splash.isNull()) << "the splash goes with the program";
}

// Without a picture file the report opens while the splash is being created, so the closer has to
// be ready one step earlier, at ApplicationInitialised.
TEST_F(StartSequenceTest, ReportsAMissingPictureOnceBeforeTheSplashIsShownWhichThenShowsOnlyItsColour)
{
    folder.writeWordList();
    options.splashLifetimeMs = 60000;

    std::unique_ptr<ModalBoxCloser> closer;
    QStringList reports;
    // Starts as true, so the check below fails if no report ever appears.
    bool splashShownWhenReported = true;
    QImage shownSplash;
    const int exitCode = runAnsweringReports(closer, reports, [&](StartStep step) {
        switch (step) {
        case StartStep::ApplicationInitialised:
            closer = std::make_unique<ModalBoxCloser>([&](QMessageBox &) {
                log.push_back("report");
                const QWidgetList windows = QApplication::topLevelWidgets();
                splashShownWhenReported = std::any_of(windows.begin(), windows.end(), [](QWidget *w) {
                    return qobject_cast<TForm2 *>(w) && w->isVisible();
                });
                return true;
            });
            break;
        case StartStep::SplashShown:
            shownSplash = splash->grab().toImage();
            break;
        default:
            break;
        }
    });

    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.front(), desktop::errorBoxText(cannotOpenText(
                                       QDir::currentPath() + QStringLiteral("/Startbeeld.bmp"), OpenRefusal::Missing)));
    EXPECT_FALSE(splashShownWhenReported);
    const std::vector<std::string> expectedStart = {"application initialised", "report", "splash created"};
    // Only the first three entries matter here. The comparison reads that many from log without
    // checking its length.
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), log.begin()));

    ASSERT_EQ(shownSplash.size(), QSize(786, 564));
    // Counts the pixels that differ from the ground colour. The mask 0xffffff drops the alpha
    // byte, so only red, green and blue are compared, over 786 x 564 = 443304 pixels.
    int otherPixels = 0;
    for (int y = 0; y < shownSplash.height(); ++y) {
        for (int x = 0; x < shownSplash.width(); ++x)
            otherPixels += (shownSplash.pixel(x, y) & 0xffffff) != (desktop::clBtnFace.rgb() & 0xffffff);
    }
    EXPECT_EQ(otherPixels, 0);
}

// Only the word list is missing, so the one report expected is about that. The box runs an event
// loop of its own, in which the splash's 100 ms timer can fire and the splash can be freed.
TEST_F(StartSequenceTest, SplashGoesAtItsTimeWhileTheWordListReportIsStillOpen)
{
    folder.writePicture(startup_test::patternPicture(40, 40));
    options.splashLifetimeMs = 100;

    std::unique_ptr<ModalBoxCloser> closer;
    QStringList reports;
    bool splashGoneWhileReportOpen = false;
    const int exitCode = runAnsweringReports(closer, reports, [&](StartStep step) {
        if (step != StartStep::SplashShown)
            return;
        EXPECT_TRUE(splash && splash->isVisible());
        // Left open until the splash has gone, or for ten seconds at the most.
        closer = std::make_unique<ModalBoxCloser>([&, opened = QDeadlineTimer(10000)](QMessageBox &) {
            // Returning false leaves the box open and the question is put again later, so the last
            // answer tells whether the splash went before the box did.
            splashGoneWhileReportOpen = splash.isNull();
            return splashGoneWhileReportOpen || opened.hasExpired();
        });
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(reports, QStringList{QStringLiteral("I/O error 103.")});
    EXPECT_TRUE(splashGoneWhileReportOpen);
}

TEST_F(StartSequenceTest, SplashGoesAsSoonAsTheLoopStartsWhenTheMainWindowTakesLongerThanItsTime)
{
    folder.writePicture(startup_test::patternPicture(40, 40));
    folder.writeWordList();
    options.splashLifetimeMs = 50;
    options.createMainWindow = [](game::RandomSource &random) {
        // Sleeping handles no events, so the 50 ms lifetime passes well within these 300 ms while
        // the timer's timeout stays undelivered.
        QThread::msleep(300);
        return std::make_unique<TForm1>(random);
    };

    bool splashUpAtLoopStart = false;
    bool timerFiredBeforeLoop = true;
    const int exitCode = run([&](StartStep step) {
        if (step != StartStep::LoopStarting)
            return;
        splashUpAtLoopStart = splash && splash->isVisible();
        // A splash already gone counts as fired, so an early release fails the check just as an
        // early timeout does.
        timerFiredBeforeLoop = !splash || splash->timeIsUp();
        closeMainWindowWhen([this] {
            if (!splash.isNull())
                return false;
            log.push_back("splash gone");
            return true;
        });
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(splashUpAtLoopStart);
    EXPECT_FALSE(timerFiredBeforeLoop) << "its time was up, but no loop had run";
    EXPECT_TRUE(logged("splash gone"));
}

// The report opened during the splash's creation runs a loop, so the 20 ms timer fires before the
// constructor has returned. The window must survive that, stay hidden and be freed only by the
// application's loop.
TEST_F(StartSequenceTest, SplashWhoseTimeRunsOutDuringItsPictureReportIsNeverShownAndGoesWithTheLoop)
{
    folder.writeWordList();
    options.splashLifetimeMs = 20;

    std::unique_ptr<ModalBoxCloser> closer;
    std::unique_ptr<EventCounter> shows;
    std::unique_ptr<EventCounter> paints;
    bool dueDuringReport = false;
    const int exitCode = run([&](StartStep step) {
        switch (step) {
        case StartStep::ApplicationInitialised:
            closer = std::make_unique<ModalBoxCloser>([&, opened = QDeadlineTimer(10000)](QMessageBox &) {
                // The splash member is not set until SplashCreated, so the window still being
                // created has to be found among the top-level widgets.
                const QWidgetList windows = QApplication::topLevelWidgets();
                dueDuringReport = std::any_of(windows.begin(), windows.end(), [](QWidget *w) {
                    auto *splashWindow = qobject_cast<TForm2 *>(w);
                    return splashWindow && splashWindow->timeIsUp();
                });
                // The box stays open until the splash is due. The ten-second limit ends the wait
                // if that never happens, and dueDuringReport then stays false.
                return dueDuringReport || opened.hasExpired();
            });
            break;
        case StartStep::SplashCreated:
            ASSERT_FALSE(splash.isNull()) << "freed while still being created";
            EXPECT_TRUE(splash->timeIsUp());
            // Both counters are in place before the sequence tries to show the window, so even a
            // brief appearance would be counted.
            shows = std::make_unique<EventCounter>(splash, QEvent::Show);
            paints = std::make_unique<EventCounter>(splash, QEvent::Paint);
            break;
        case StartStep::SplashShown:
            ASSERT_FALSE(splash.isNull());
            // The step is announced although the window, its time being up, has stayed hidden.
            EXPECT_FALSE(splash->isVisible());
            break;
        case StartStep::LoopStarting:
            EXPECT_FALSE(splash.isNull()) << "freed before a loop ran";
            closeMainWindowWhen([this] {
                if (!splash.isNull())
                    return false;
                log.push_back("splash gone");
                return true;
            });
            break;
        // The closer goes here, while the application its timer runs in still exists.
        case StartStep::LoopEnded:
            closer.reset();
            break;
        default:
            break;
        }
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(dueDuringReport);
    EXPECT_EQ(shows->count(), 0);
    EXPECT_EQ(paints->count(), 0);
    EXPECT_TRUE(logged("splash gone"));
}

// Two timers work in turn: one notices that the splash is gone, the other looks 100 ms later
// whether the loop still runs. Only then may the main window close.
TEST_F(StartSequenceTest, SplashGoingNeitherEndsTheProgramNorTouchesTheMainWindow)
{
    folder.writePicture(startup_test::patternPicture(40, 40));
    folder.writeWordList();
    options.splashLifetimeMs = 20;

    bool mainWindowVisibleAfterSplash = false;
    const int exitCode = run([&](StartStep step) {
        if (step != StartStep::LoopStarting)
            return;
        auto *watchSplash = new QTimer(qApp);
        QObject::connect(watchSplash, &QTimer::timeout, watchSplash, [&, watchSplash] {
            if (!splash.isNull())
                return;
            watchSplash->stop();
            log.push_back("splash gone");
            // The pause gives a quit set off by the splash's going time to end the loop. In that
            // case "still running" would be missing from log.
            QTimer::singleShot(100, qApp, [&] {
                log.push_back("still running");
                mainWindowVisibleAfterSplash = Form1 && Form1->isVisible();
            });
        });
        watchSplash->start(2);
        closeMainWindowWhen([this] { return logged("still running"); });
    });

    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> expectedEnd = {"loop starting", "splash gone", "still running",
                                                  "closing main window", "loop ended"};
    // The comparison starts five entries before the end of log, which would lie before its
    // beginning if log were shorter.
    ASSERT_GE(log.size(), expectedEnd.size());
    EXPECT_TRUE(std::equal(expectedEnd.begin(), expectedEnd.end(), log.end() - expectedEnd.size()));
    EXPECT_TRUE(mainWindowVisibleAfterSplash);
}

TEST_F(StartSequenceTest, RefusesBadOptionsWithAClearError)
{
    folder.writePicture(startup_test::patternPicture(40, 40));
    folder.writeWordList();
    struct Case
    {
        const char *what;
        std::function<void(wordduel::StartOptions &)> spoil;
        const char *error;
    };
    const Case cases[] = {
        {"negative lifetime", [](wordduel::StartOptions &o) { o.splashLifetimeMs = -5; },
         "the splash window's lifetime must not be negative"},
        {"no main window", [](wordduel::StartOptions &o) {
             o.createMainWindow = [](game::RandomSource &) { return std::unique_ptr<TForm1>(); };
         },
         "the main window factory made no window"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case spoiled, and its step callback, so each case fails for its
        // own reason only.
        options = {};
        c.spoil(options);
        try {
            run();
            // Records the failure and carries on, so the remaining case is still tried. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "the sequence ran";
        } catch (const std::invalid_argument &error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(Form1, nullptr);
    }
}

} // namespace

} // namespace wordduel
