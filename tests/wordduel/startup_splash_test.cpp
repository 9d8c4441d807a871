// The splash window on its own: looks, place, picture, failure reports and the timer that frees it.
#include "startup_test_support.h"
#include "../desktop/test_support.h"

#include "desktop/colours.h"
#include "desktop/fonts.h"
#include "desktop/image_control.h"
#include "desktop/message_box.h"
#include "wordduel/splash_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace wordduel {

using startup_test::WorkingFolder;

namespace {

// Finds a splash whose constructor has not returned yet, when no caller holds a pointer to it. The
// cast recognises the window once TForm2's own part of the construction has begun. Gives null when
// there is none.
TForm2 *splashUnderWay()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<TForm2 *>(window))
            return splash;
    }
    return nullptr;
}

// Every pixel of a grab of the splash, against the picture drawn at 8, 8 and clipped
// to 769 x 537 on a clBtnFace ground; returns the first mismatch, if any.
std::optional<QPoint> firstWrongPixel(TForm2 &splash, const QImage &picture)
{
    // Grabbing renders the widget into a pixmap, which works for a window that was never shown.
    const QImage grab = splash.grab().toImage();
    // The point -1, -1 stands for a wrong size. A grab is measured in device pixels, so a screen
    // scaled by 2 would give 1572 x 1128 and end here.
    if (grab.size() != QSize(TForm2::kClientWidth, TForm2::kClientHeight))
        return QPoint(-1, -1);
    const QRect image = TForm2::kImageBounds;
    for (int y = 0; y < grab.height(); ++y) {
        for (int x = 0; x < grab.width(); ++x) {
            const QPoint inPicture = QPoint(x, y) - image.topLeft();
            // A pixel shows the picture only where both the image area and the picture reach. With
            // a 100 x 50 picture that is x 8 to 107 and y 8 to 57; window pixel 8, 8 is picture
            // pixel 0, 0. A null picture covers nothing, so the ground colour is expected
            // everywhere.
            const bool covered = image.contains(x, y) && picture.rect().contains(inPicture);
            const QRgb expected = covered ? picture.pixel(inPicture) : desktop::clBtnFace.rgb();
            if ((grab.pixel(x, y) & 0xffffff) != (expected & 0xffffff))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

TEST(SplashPlace, CentresOnTheScreenRoundingTowardZeroAndNeverOffIt)
{
    struct Case
    {
        QRect screen;
        QPoint expected;
    };
    // Each offset is half the space left over: (1920 - 786) / 2 = 567 and (1080 - 564) / 2 = 258.
    // A remainder is dropped, so 789 gives 3 / 2 = 1 and 787 gives 0. A screen smaller than the
    // window gives 0, not a negative offset, separately for each direction: 700 x 1000 yields 0
    // and 218. The last screen starts at x 1920, which is added to its 247.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {567, 258}},
        {{0, 0, 1024, 768}, {119, 102}},
        {{0, 0, 800, 600}, {7, 18}},
        {{0, 0, 789, 567}, {1, 1}},
        {{0, 0, 787, 565}, {0, 0}},
        {{0, 0, 786, 564}, {0, 0}},
        {{0, 0, 640, 480}, {0, 0}},
        {{0, 0, 700, 1000}, {0, 218}},
        {{1920, 0, 1280, 1024}, {1920 + 247, 230}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(centredOnScreen(c.screen, QSize(786, 564)), c.expected)
                << "screen " << c.screen.width() << "x" << c.screen.height() << "+"
                << c.screen.x() << "+" << c.screen.y();
    }
}

TEST(Splash, IsABorderlessStayOnTopSplashOfFixedSizeWithItsImageAndTimer)
{
    WorkingFolder folder;
    folder.writePicture(startup_test::patternPicture(10, 10));
    TForm2 splash;

    EXPECT_EQ(splash.parent(), nullptr);
    EXPECT_EQ(splash.windowType(), Qt::Tool);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    // With this attribute off, closing the splash does not count towards Qt's quitting after the
    // last window.
    EXPECT_FALSE(splash.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(splash.windowTitle(), QStringLiteral("Form2"));
    EXPECT_EQ(splash.size(), QSize(786, 564));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
    EXPECT_EQ(splash.palette().color(QPalette::Window), desktop::clBtnFace);
    EXPECT_TRUE(splash.findChildren<QScrollBar *>().isEmpty());

    ASSERT_NE(splash.Image1(), nullptr);
    EXPECT_EQ(splash.Image1()->parentWidget(), &splash);
    EXPECT_EQ(splash.Image1()->geometry(), QRect(8, 8, 769, 537));
    EXPECT_EQ(splash.Image1()->objectName(), QStringLiteral("Image1"));

    ASSERT_NE(splash.Timer1(), nullptr);
    EXPECT_EQ(splash.Timer1()->parent(), &splash);
    EXPECT_EQ(splash.Timer1()->objectName(), QStringLiteral("Timer1"));
    EXPECT_EQ(splash.Timer1()->interval(), 4000);
    EXPECT_TRUE(splash.Timer1()->isSingleShot());
    // Qt's coarse timers may be off by 5 percent, which would be 200 ms of these 4000.
    EXPECT_EQ(splash.Timer1()->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(splash.Timer1()->isActive()) << "the timer starts while the window is created";
}

TEST(Splash, IsShownCentredOnThePrimaryScreenWithoutAFrame)
{
    WorkingFolder folder;
    folder.writePicture(startup_test::patternPicture(10, 10));
    // The long lifetime keeps the splash from expiring while the test waits for the window system
    // to expose it.
    TForm2 splash(60000);
    splash.show();
    ASSERT_TRUE(startup_test::processUntil([&] { return splash.windowHandle()->isExposed(); }));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash.geometry().topLeft(), centredOnScreen(screen, QSize(786, 564)));
    // The two rectangles are equal only if the window system has put no frame around the window.
    EXPECT_EQ(splash.frameGeometry(), splash.geometry());
    EXPECT_EQ(splash.windowHandle()->geometry().size(), QSize(786, 564));
}

TEST(Splash, DrawsThePictureAtItsOwnSizeFromTheImageCornerClipped)
{
    // The sizes cover clipping in both directions, an exact fit, clipping only at the right,
    // clipping only at the bottom, and a picture that leaves ground on both sides.
    const QSize pictures[] = {{1000, 700}, {769, 537}, {900, 300}, {300, 600}, {100, 50}};
    for (const QSize &size : pictures) {
        SCOPED_TRACE(testing::Message() << "picture " << size.width() << "x" << size.height());
        WorkingFolder folder;
        const QImage picture = startup_test::patternPicture(size.width(), size.height());
        folder.writePicture(picture);
        TForm2 splash(60000);
        const std::optional<QPoint> wrong = firstWrongPixel(splash, picture);
        // The message is built only when the check fails, so wrong is dereferenced only when it
        // holds a point.
        EXPECT_FALSE(wrong.has_value()) << "first wrong pixel at " << wrong->x() << ", " << wrong->y();
    }
}

TEST(Splash, ReportsAPictureThatCannotBeLoadedOnceBeforeItIsShownThenShowsOnlyItsColour)
{
    struct Case
    {
        const char *what;
        std::function<void(const WorkingFolder &)> prepare;
        // Empty: no report at all.
        std::function<QString()> report;
    };
    // The report names the picture in the working folder the case runs in.
    const auto reportFor = [](OpenRefusal why) {
        // Returns a function and not the text, because the table is built before any case has its
        // working folder. The path is read when the case asks for it.
        return [why] {
            return desktop::errorBoxText(cannotOpenText(
                    QDir::currentPath() + QStringLiteral("/Startbeeld.bmp"), why));
        };
    };
    // Every way of failing has its own message, except the empty file, which passes silently. Its
    // empty function tests as false below and selects the branch that expects no report.
    const Case cases[] = {
        {"missing", [](const WorkingFolder &) {}, reportFor(OpenRefusal::Missing)},
        {"a folder", [](const WorkingFolder &) { QDir().mkdir(QStringLiteral("Startbeeld.bmp")); },
         reportFor(OpenRefusal::Folder)},
        {"not a bitmap", [](const WorkingFolder &f) { f.write("Startbeeld.bmp", QByteArray(100, 'x')); },
         [] { return QStringLiteral("Bitmap image is not valid."); }},
        {"shorter than a header", [](const WorkingFolder &f) { f.write("Startbeeld.bmp", "BM12"); },
         [] { return QStringLiteral("Stream read error."); }},
        {"empty", [](const WorkingFolder &f) { f.write("Startbeeld.bmp", {}); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WorkingFolder folder;
        c.prepare(folder);

        // Both flags start with the value that fails, so a report that never comes cannot pass for
        // a good one.
        bool splashUnderWayWhenReported = false;
        bool splashVisibleWhenReported = true;
        // Must exist before the splash does: the report opens inside the constructor, which does
        // not return until the box is closed.
        startup_test::ModalBoxCloser closer([&](QMessageBox &) {
            const TForm2 *splash = splashUnderWay();
            splashUnderWayWhenReported = splash != nullptr;
            splashVisibleWhenReported = splash && splash->isVisible();
            return true;
        });
        TForm2 splash(60000);

        if (c.report) {
            EXPECT_EQ(closer.texts(), QStringList{c.report()});
            EXPECT_EQ(closer.objectNames(), QStringList{QStringLiteral("errorDialog")});
            EXPECT_TRUE(splashUnderWayWhenReported);
            EXPECT_FALSE(splashVisibleWhenReported);
        } else {
            EXPECT_TRUE(closer.texts().isEmpty());
        }
        EXPECT_TRUE(splash.Image1()->picture().isNull());
        splash.show();
        // A null picture makes the ground colour the expected value for all pixels, the image area
        // included.
        const std::optional<QPoint> wrong = firstWrongPixel(splash, QImage());
        EXPECT_FALSE(wrong.has_value()) << "first wrong pixel at " << wrong->x() << ", " << wrong->y();
    }
}

TEST(Splash, ComesDueButFiresOnlyWhenALoopRunsThenHidesAndIsFreedAfterItsCallback)
{
    WorkingFolder folder;
    folder.writePicture(startup_test::patternPicture(10, 10));
    // Made with new because the splash frees itself once its time is up. A splash on the stack, as
    // in other tests here, must never reach that point, hence their long lifetimes.
    auto *splash = new TForm2(1);
    const QPointer<TForm2> guard(splash);
    const QPointer<QWidget> image(splash->Image1());
    const QPointer<QTimer> timer(splash->Timer1());
    splash->show();

    int firings = 0;
    bool visibleAfterCallback = true;
    bool aliveAfterCallback = false;
    // Connected after the splash's own handler, so it runs right after Timer1Timer.
    QObject::connect(splash->Timer1(), &QTimer::timeout, [&] {
        ++firings;
        visibleAfterCallback = guard && guard->isVisible();
        aliveAfterCallback = !guard.isNull();
    });

    // Thirty milliseconds are well past the 1 ms lifetime, but sleeping handles no events, so the
    // timer is due without having fired.
    QThread::msleep(30);
    EXPECT_FALSE(splash->timeIsUp()) << "no loop ran, so the timer cannot have fired";
    EXPECT_TRUE(splash->isVisible());

    EXPECT_TRUE(startup_test::processUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(firings, 1);
    EXPECT_FALSE(visibleAfterCallback) << "hidden at once";
    EXPECT_TRUE(aliveAfterCallback) << "freed only after the callback has returned";
    // The image and the timer are children of the window and must be destroyed with it.
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(timer.isNull());
}

TEST(Splash, NeverGoesBeforeItsTimeEvenWhenItsTimerFiresEarly)
{
    WorkingFolder folder;
    folder.writePicture(startup_test::patternPicture(10, 10));
    constexpr int kLifetimeMs = 400;
    QElapsedTimer age;
    // Started before the splash is made, so this clock is never behind the splash's own age. A
    // splash that keeps its time therefore cannot look early here.
    age.start();
    auto *splash = new TForm2(kLifetimeMs);
    const QPointer<TForm2> guard(splash);
    splash->show();

    // A timer that comes due far too soon, as a coarse one on a busy system may.
    splash->Timer1()->start(1);
    int firings = 0;
    QObject::connect(splash->Timer1(), &QTimer::timeout, [&] { ++firings; });
    ASSERT_TRUE(startup_test::processUntil([&] { return firings > 0; }));
    // If the machine were so slow that 400 ms had already passed, the firing would no longer be
    // early and the checks after it would mean nothing.
    EXPECT_LT(age.elapsed(), kLifetimeMs) << "the early firing came too late to tell anything";
    EXPECT_FALSE(splash->timeIsUp());
    EXPECT_TRUE(splash->isVisible());

    bool hiddenEarly = false;
    EXPECT_TRUE(startup_test::processUntil([&] {
        // Catches the time between hiding and freeing. If both happen between two looks, the final
        // check of the age still reveals a splash that went too soon.
        if (guard && !guard->isVisible() && age.elapsed() < kLifetimeMs)
            hiddenEarly = true;
        return guard.isNull();
    }));
    EXPECT_FALSE(hiddenEarly);
    EXPECT_GE(age.elapsed(), kLifetimeMs);
}

// No picture is written, so the constructor opens the report and the 20 ms timer fires in that
// box's loop, while the window is still being built.
TEST(Splash, WhoseTimeRunsOutWhileItsPictureReportIsOpenIsNeverShownAndFreedByTheNextLoop)
{
    WorkingFolder folder;
    bool aliveWhenDue = false;
    bool visibleWhenDue = true;
    startup_test::ModalBoxCloser closer([&](QMessageBox &) {
        const TForm2 *splash = splashUnderWay();
        // Keeps the box open until the timer has fired, so the constructor cannot return before
        // the time is up.
        if (!splash || !splash->timeIsUp())
            return false;
        aliveWhenDue = true;
        visibleWhenDue = splash->isVisible();
        return true;
    });

    auto *splash = new TForm2(20);
    const QPointer<TForm2> guard(splash);
    ASSERT_TRUE(aliveWhenDue) << "the report closed before the timer fired";
    EXPECT_FALSE(visibleWhenDue);
    EXPECT_EQ(closer.texts().size(), 1);

    // The constructor has returned with the window intact: the caller can still
    // show and repaint it, which leaves it hidden.
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(splash->timeIsUp());
    // The counters are installed before show and repaint are called, so they would record any
    // event those two calls cause.
    const startup_test::EventCounter shows(splash, QEvent::Show);
    const startup_test::EventCounter paints(splash, QEvent::Paint);
    splash->show();
    splash->repaint();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(shows.count(), 0);
    EXPECT_EQ(paints.count(), 0);

    // The release waits for a loop that runs after construction, which this call provides.
    EXPECT_TRUE(startup_test::processUntil([&] { return guard.isNull(); }));
}

TEST(Splash, RefusesANegativeLifetimeWithAClearError)
{
    WorkingFolder folder;
    folder.writePicture(startup_test::patternPicture(10, 10));
    try {
        TForm2 splash(-1);
        FAIL() << "a negative lifetime was accepted";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "the splash window's lifetime must not be negative");
    }
    // The constructor threw, so no half-made splash may remain among the application's windows.
    EXPECT_EQ(splashUnderWay(), nullptr);
}

} // namespace

} // namespace wordduel

// GoogleTest takes its own flags out of argc and argv first, so Qt sees only what is left.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without the tests' environment and needs no window system.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Made before the fonts are installed, since Qt's font handling needs an application object,
    // and kept until all tests have run.
    QApplication application(argc, argv);
    desktop::installFonts();
    return RUN_ALL_TESTS();
}
