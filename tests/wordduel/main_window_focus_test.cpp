// The keyboard focus seen on the game window: a ring of 3:1 around each control, under every style, that moves nothing else.
#include "main_window_support.h"

#include "wordduel/kit/colour_contrast.h"
#include "wordduel/kit/focus_ring.h"
#include "wordduel/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace wordduel {

namespace {

using testing_support::GameWindowTest;
using testing_support::screenImage;
using testing_support::typeAndGuess;

// How far around a control the ring reaches.
constexpr int kReach = wordduel::kFocusRingReach;

// The game window under one of the styles Qt has here, the platform's own among them.
class FocusRingTest : public GameWindowTest, public testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        m_previousStyle = QApplication::style()->name();
        QApplication::setStyle(QString::fromStdString(GetParam()));
        GameWindowTest::SetUp();
        activate();
    }

    // As a window manager gives the window its focus back after a message.
    void activate() const
    {
        if (window->isActiveWindow())
            return;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        GameWindowTest::TearDown();
        QApplication::setStyle(m_previousStyle);
    }

    // Where a control's pixels lie on the window's surface.
    QRect onScreen(const QWidget *control) const
    {
        return QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    }

    QList<QRect> controlPlaces() const
    {
        QList<QRect> places;
        for (const QWidget *child : window->clientArea()->findChildren<QWidget *>())
            places.append(child->geometry());
        return places;
    }

private:
    QString m_previousStyle;
};

struct FocusStep
{
    const char *what;
    bool player1GuessesFirst; // player 2's button takes the focus only on player 2's turn
    int fromButton, fromEdit; // the control before it in the focus order: one of the two
    int toButton, toEdit;     // the control Tab brings the focus to
};

// Tab onto every focusable control, from the one before it in the focus order.
const FocusStep kSteps[] = {
    {"Stop spel to \"Speler1: Spel het woord\"", false, 4, 0, 1, 0},
    {"Speler1's button to Invoer speler 1", false, 1, 0, 0, 1},
    {"Invoer speler 1 to Invoer speler 2", false, 0, 1, 0, 2},
    {"Invoer speler 2 to \"Speler2: Spel het woord\"", true, 0, 2, 2, 0},
    {"Speler2's button to \"Stop spel\"", true, 2, 0, 3, 0},
    {"\"Stop spel\" to \"Kies nieuwe woorden\"", false, 3, 0, 4, 0},
};

TEST_P(FocusRingTest, TabOntoEachControlRingsItAtThreeToOneAndChangesNothingElse)
{
    for (const FocusStep &step : kSteps) {
        SCOPED_TRACE(step.what);
        window.reset();
        window = std::make_unique<TForm1>(random);
        dialogs->watchWindow(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        activate();
        if (step.player1GuessesFirst)
            typeAndGuess(*window, 1, QStringLiteral("zzzzz"));
        activate();
        QWidget *from = step.fromButton ? static_cast<QWidget *>(window->button(step.fromButton))
                                        : window->edit(step.fromEdit);
        QWidget *to = step.toButton ? static_cast<QWidget *>(window->button(step.toButton))
                                    : window->edit(step.toEdit);
        from->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), from);
        const QList<QRect> placesBefore = controlPlaces();
        const QImage unfocused = screenImage(*window);

        QTest::keyClick(from, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), to);
        const QImage focused = screenImage(*window);
        ASSERT_EQ(focused.size(), unfocused.size());
        EXPECT_EQ(controlPlaces(), placesBefore);

        const QRect target = onScreen(to);
        const QRect around = target.adjusted(-kReach, -kReach, kReach, kReach);
        const QRect left = onScreen(from).adjusted(-kReach, -kReach, kReach, kReach);
        int contrasting = 0;
        int elsewhere = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                const QColor now = focused.pixelColor(x, y);
                const QColor before = unfocused.pixelColor(x, y);
                if (around.contains(x, y))
                    contrasting += wordduel::contrastRatio(now, before) >= wordduel::kFocusIndicatorContrast;
                else if (!left.contains(x, y) && now != before)
                    ++elsewhere;
            }
        }
        // At least the area of a two-pixel line around the unfocused control.
        const int perimeterArea = 2 * (2 * target.width() + 2 * target.height());
        EXPECT_GE(contrasting, perimeterArea);
        EXPECT_EQ(elsewhere, 0) << "pixels changed away from the two controls the focus moved between";
        // The ring stands on the ground beside the control, where nothing else lies.
        const QColor ringColour = focused.pixelColor(target.left() - kReach, target.center().y());
        EXPECT_GE(wordduel::contrastRatio(ringColour, unfocused.pixelColor(target.left() - kReach,
                                                                          target.center().y())),
                  wordduel::kFocusIndicatorContrast);
    }
}

// Where the platform hides focus cues until the keyboard is used, as Windows does, the
// first control shows no ring before the first Tab and does from then on; elsewhere it
// shows one from the start.
TEST_P(FocusRingTest, TheRingShowsFromTheStartOrFromTheFirstTab)
{
    QPushButton *first = window->button(1);
    ASSERT_EQ(QApplication::focusWidget(), first);
    const QRect target = onScreen(first);
    const QPoint ringPoint(target.left() - kReach, target.center().y());
    const QColor ground = testing_support::desktopColour();
    const QImage atStart = screenImage(*window);
    if (wordduel::focusCuesFromStart())
        EXPECT_GE(wordduel::contrastRatio(atStart.pixelColor(ringPoint), ground), wordduel::kFocusIndicatorContrast);
    else
        EXPECT_EQ(atStart.pixelColor(ringPoint), ground);

    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    const QImage afterTab = screenImage(*window);
    EXPECT_GE(wordduel::contrastRatio(afterTab.pixelColor(ringPoint), ground), wordduel::kFocusIndicatorContrast);
}

// A message box takes the focus from the window: the ring goes with it, and comes back
// around the control the focus returns to.
TEST_P(FocusRingTest, TheRingLeavesWhileAMessageHasTheFocus)
{
    QTest::keyClick(window->button(1), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    typeAndGuess(*window, 1, QString());
    ASSERT_EQ(dialogs->texts(), QStringList{QStringLiteral("Vul letters in")});
    const QColor ground = testing_support::desktopColour();
    const auto ringPoint = [this](const QWidget *control) {
        const QRect target = onScreen(control);
        return QPoint(target.left() - kReach, target.center().y());
    };
    const QImage duringMessage = dialogs->seen.front().screen;
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(duringMessage.pixelColor(ringPoint(window->button(n))), ground) << "button " << n;
    for (int player = 1; player <= 2; ++player)
        EXPECT_EQ(duringMessage.pixelColor(ringPoint(window->edit(player))), ground) << "input " << player;

    activate();
    ASSERT_EQ(QApplication::focusWidget(), window->edit(2));
    EXPECT_GE(wordduel::contrastRatio(screenImage(*window).pixelColor(ringPoint(window->edit(2))), ground),
              wordduel::kFocusIndicatorContrast);
}

// The styles by name, as test names and failure messages show them.
std::vector<std::string> styleNames()
{
    std::vector<std::string> names;
    for (const QString &name : QStyleFactory::keys())
        names.push_back(name.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, FocusRingTest, testing::ValuesIn(styleNames()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace

} // namespace wordduel
