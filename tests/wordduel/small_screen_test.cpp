// The game's windows on a laptop screen scaled to 150 %, whose work area is smaller than the main window.
#include "main_window_support.h"
#include "startup_test_support.h"
#include "../desktop/test_support.h"

#include "wordduel/kit/focus_ring.h"
#include "desktop/message_box.h"
#include "desktop/work_area.h"
#include "wordduel/main_window.h"
#include "wordduel/splash_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace wordduel {

namespace {

using testing_support::GameWindowTest;
using SmallScreenTest = GameWindowTest;

// The designed outer rectangle of the game window.
constexpr QRect kDesignedFrame(312, 39, 690, 686);

// Where the windows must lie: the screen's work area, rounded inwards at this scale.
QRect workArea()
{
    return desktop::workArea(QGuiApplication::primaryScreen());
}

// The screen these tests run on (tests/CMakeLists.txt) must be too small for the window,
// or they would prove nothing.
TEST(SmallScreen, IsTooLowForTheGameWindowAndTooNarrowForItsDesignedPlace)
{
    const QRect area = workArea();
    EXPECT_GT(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    EXPECT_LT(area.height(), kDesignedFrame.height());
    EXPECT_GE(area.width(), kDesignedFrame.width());
    EXPECT_GT(kDesignedFrame.right(), area.right());
}

TEST_F(SmallScreenTest, MainWindowFillsTheWorkAreasHeightAndScrollsToEveryControl)
{
    const QRect area = workArea();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                      << "x" << frame.height() << " outside the work area " << area.width()
                                      << "x" << area.height();
    // Too low: as high as the work area, from its top. Wide enough: its own width,
    // moved left only as far as it must.
    EXPECT_EQ(frame.top(), area.top());
    EXPECT_EQ(frame.height(), area.height());
    EXPECT_EQ(frame.width(), kDesignedFrame.width());
    EXPECT_EQ(frame.right(), area.right());

    EXPECT_TRUE(window->verticalScrollBar()->isVisible());
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    // Every control can be reached: scrolled to, each lies wholly in the viewport, with the
    // focus ring around it.
    QWidget *const controls[] = {window->button(1), window->button(2), window->button(3),
                                 window->button(4), window->edit(1),   window->edit(2)};
    const int reach = wordduel::kFocusRingReach;
    for (QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        window->ensureWidgetVisible(control, reach, reach);
        QApplication::processEvents();
        const QRect shown(control->mapTo(window->viewport(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->viewport()->rect().contains(shown.adjusted(-reach, -reach, reach, reach)));
    }
}

TEST(SmallScreenSplash, KeepsItsCentringAcrossAndTakesTheWorkAreasTop)
{
    startup_test::WorkingFolder folder;
    folder.writePicture(startup_test::patternPicture(10, 10));
    TForm2 splash(60000);
    splash.show();
    ASSERT_TRUE(startup_test::processUntil([&] { return splash.windowHandle()->isExposed(); }));
    const QRect area = workArea();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash.geometry().x(), centredOnScreen(screen, splash.size()).x());
    EXPECT_EQ(splash.geometry().y(), area.top());
    EXPECT_GE(splash.geometry().left(), area.left());
    EXPECT_LE(splash.geometry().right(), area.right());
}

// A message box too tall for the work area starts at its top, so its caption can be
// taken to move it; one that fits is centred inside it.
TEST(SmallScreenMessage, StaysInsideTheWorkAreaOrStartsAtItsTop)
{
    const struct
    {
        const char *what;
        int lines;
    } cases[] = {{"short", 1}, {"taller than the screen", 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        for (int i = 1; i <= c.lines; ++i)
            lines << QStringLiteral("Regel %1").arg(i);
        QRect frame;
        dismissNextModalDialog([&frame](QWidget *box) { frame = box->frameGeometry(); });
        desktop::showMessageBox(lines.join(QLatin1Char('\n')));

        const QRect area = workArea();
        ASSERT_TRUE(frame.isValid());
        EXPECT_GE(frame.left(), area.left());
        EXPECT_LE(frame.right(), area.right());
        if (frame.height() > area.height()) {
            EXPECT_EQ(frame.top(), area.top());
        } else {
            EXPECT_TRUE(area.contains(frame));
            EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
        }
    }
}

} // namespace

} // namespace wordduel
