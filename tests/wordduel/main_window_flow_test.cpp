// A game played through the window's real widgets: typing, clicking, messages, new words, stopping.
#include "main_window_support.h"

#include "wordduel/board_cell.h"
#include "wordduel/main_window.h"
#include "wordduel/row_label.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace wordduel {

namespace {

using testing_support::DialogWatcher;
using testing_support::GameWindowTest;
using testing_support::ScriptedRandom;
using testing_support::typeAndGuess;
using testing_support::WorkingDirectory;
using FlowTest = GameWindowTest;

const QColor kRed(255, 0, 0);

// Runs the application's loop, as the program does after start-up, and
// tells how it ended: 0 when the game asked it to quit. A generous guard
// ends it otherwise, so a missing request fails instead of hanging.
int runApplicationLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(30000);
    const int code = QCoreApplication::exec();
    // Closing the windows on the way out may have asked to quit again; that
    // request must not reach a later test, where it would end every loop.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return code;
}

TEST_F(FlowTest, AFreshGameShowsHintsAndAnEmptyBoard)
{
    EXPECT_EQ(window->edit(1)->text(), "l");
    EXPECT_EQ(window->edit(2)->text(), "m");
    EXPECT_TRUE(window->button(1)->isEnabled());
    EXPECT_FALSE(window->button(2)->isEnabled());
    for (int n = 1; n <= 60; ++n)
        EXPECT_TRUE(window->cell(n)->isHidden()) << n;
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(window->rowLabel(m)->text().isEmpty()) << m;
    EXPECT_TRUE(window->scoreLabel(1)->text().isEmpty());
    EXPECT_TRUE(window->scoreLabel(2)->text().isEmpty());
    EXPECT_TRUE(dialogs->seen.empty());
}

TEST_F(FlowTest, TypingReachesTheSessionAndTheSessionsTextsReachTheInputs)
{
    QLineEdit *edit = window->edit(1);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("oveXYZ")); // "l" + five more, cut at five
    EXPECT_EQ(edit->text(), "loveX");
    EXPECT_EQ(window->session().inputText(1), "loveX");

    // A character the single-byte game text cannot hold is refused; one it
    // can hold reaches the session as its single byte.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(0x20ac)), Qt::NoModifier);
    EXPECT_EQ(edit->text(), "love");
    EXPECT_EQ(window->session().inputText(1), "love");
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(0xeb)), Qt::NoModifier);
    EXPECT_EQ(window->session().inputText(1), "love\xeb");

    // Redrawing leaves the player's cursor where it was.
    edit->setCursorPosition(2);
    window->refresh();
    EXPECT_EQ(edit->cursorPosition(), 2);
}

TEST_F(FlowTest, AWrongGuessPassesTheTurnAndAWinShowsTheMessageOverTheMarkedBoard)
{
    typeAndGuess(*window, 1, QStringLiteral("could"));
    EXPECT_TRUE(dialogs->seen.empty());
    EXPECT_FALSE(window->button(1)->isEnabled());
    EXPECT_TRUE(window->button(2)->isEnabled());
    EXPECT_EQ(window->rowLabel(1)->text(), "COULD");

    typeAndGuess(*window, 2, QStringLiteral("motel"));
    ASSERT_EQ(dialogs->seen.size(), 1u);
    const testing_support::SeenDialog &won = dialogs->seen.front();
    EXPECT_EQ(won.text, "Dit is het goede woord");
    EXPECT_EQ(won.objectName, "messageDialog");
    // While the message was open the screen already held player 2's five
    // red cells under the letters of "MOTEL".
    ASSERT_FALSE(won.screen.isNull());
    for (int n = 6; n <= 10; ++n) {
        const QRect cell = window->cell(n)->geometry().adjusted(1, 1, -1, -1);
        const QRect onScreen(window->clientArea()->mapTo(window.get(), cell.topLeft()), cell.size());
        EXPECT_GT(testing_support::countPixels(won.screen, onScreen, kRed), cell.width() * cell.height() / 5)
            << n;
    }
    EXPECT_EQ(window->rowLabel(2)->text(), "MOTEL");

    EXPECT_FALSE(window->button(1)->isEnabled());
    EXPECT_FALSE(window->button(2)->isEnabled());
    EXPECT_EQ(window->scoreLabel(2)->text(), " De score speler 2 is 1");
    EXPECT_EQ(window->scoreLabel(2)->size(), window->scoreLabel(2)->sizeHint());
    EXPECT_TRUE(window->scoreLabel(1)->text().isEmpty());
}

TEST_F(FlowTest, NewWordsClearTheBoardsAndKeepTheScores)
{
    typeAndGuess(*window, 1, QStringLiteral("loved"));
    ASSERT_EQ(dialogs->texts(), QStringList{"Dit is het goede woord"});
    EXPECT_EQ(window->scoreLabel(1)->text(), "De score speler 1 is 1");

    QTest::mouseClick(window->button(4), Qt::LeftButton);
    EXPECT_EQ(window->edit(1)->text(), "a");
    EXPECT_EQ(window->edit(2)->text(), "b");
    EXPECT_TRUE(window->button(1)->isEnabled());
    EXPECT_FALSE(window->button(2)->isEnabled());
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(window->cell(n)->isHidden()) << n;
    EXPECT_TRUE(window->rowLabel(1)->text().isEmpty());
    EXPECT_EQ(window->scoreLabel(1)->text(), "De score speler 1 is 1");
    EXPECT_EQ(dialogs->seen.size(), 1u);
}

TEST_F(FlowTest, AnEmptyGuessIsAnsweredAndStillPassesTheTurn)
{
    typeAndGuess(*window, 1, QString());
    EXPECT_EQ(window->edit(1)->text(), "");
    EXPECT_EQ(dialogs->texts(), QStringList{"Vul letters in"});
    EXPECT_FALSE(window->button(1)->isEnabled());
    EXPECT_TRUE(window->button(2)->isEnabled());
}

TEST_F(FlowTest, StoppingNamesTheWinnerAndEndsTheProgram)
{
    typeAndGuess(*window, 1, QStringLiteral("could"));
    typeAndGuess(*window, 2, QStringLiteral("motel"));
    QSignalSpy aboutToQuit(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);

    QTest::mouseClick(window->button(3), Qt::LeftButton);
    EXPECT_EQ(dialogs->texts(), (QStringList{"Dit is het goede woord", "Speler 2 wint"}));
    // The request outlives the handler and ends the loop once it runs.
    EXPECT_EQ(runApplicationLoop(), 0);
    EXPECT_EQ(aboutToQuit.count(), 1);
}

TEST_F(FlowTest, ClosingTheWindowEndsTheProgramEvenWithAnotherWindowUp)
{
    // Another top-level window, as the splash window may still be.
    QWidget other;
    other.show();
    window->close();
    EXPECT_EQ(runApplicationLoop(), 0);
    EXPECT_TRUE(dialogs->seen.empty());
}

TEST_F(FlowTest, EnterAndEscapeInAnInputMakeNoGuess)
{
    const game::PlayerBoard fresh = window->session().board(1);
    for (const int player : {1, 2}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << player << " " << key);
            window->edit(player)->setFocus();
            QTest::keyClick(window->edit(player), key);
            EXPECT_TRUE(dialogs->seen.empty());
            EXPECT_EQ(window->session().board(1), fresh);
            EXPECT_EQ(window->session().attempts(1), 0);
            EXPECT_TRUE(window->button(1)->isEnabled());
            EXPECT_TRUE(window->isVisible());
        }
    }
}

// The focus as the players meet it, with the window active as on a desktop.
class FocusTest : public GameWindowTest
{
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Where the focus is once the window is active again: after a message
    // the window manager gives the window back its focus.
    QWidget *focused() const
    {
        if (!window->isActiveWindow()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        return QApplication::focusWidget();
    }

    // The focused input, with its whole text selected.
    void expectInputReady(int player) const
    {
        QLineEdit *edit = window->edit(player);
        EXPECT_EQ(focused(), edit);
        EXPECT_FALSE(edit->text().isEmpty());
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
};

TEST_F(FocusTest, AGuessHandsTheFocusToTheNextPlayerAndTheirTypingReplacesTheirOwnText)
{
    typeAndGuess(*window, 1, QStringLiteral("could"));
    expectInputReady(2);
    // Player 2 just types, and player 1's word stays as it was.
    QTest::keyClicks(focused(), QStringLiteral("mo"));
    EXPECT_EQ(window->edit(2)->text(), "mo");
    EXPECT_EQ(window->edit(1)->text(), "could");

    // The same when the button is pressed without taking the focus, as a
    // screen reader's action does, and back to player 1.
    window->edit(2)->setText(QStringLiteral("vowil"));
    window->button(2)->click();
    expectInputReady(1);
    EXPECT_TRUE(dialogs->seen.empty());
}

TEST_F(FocusTest, AnEmptyGuessIsAnsweredAndTheFocusStillGoesOn)
{
    typeAndGuess(*window, 1, QString());
    ASSERT_EQ(dialogs->texts(), QStringList{"Vul letters in"});
    expectInputReady(2);
}

TEST_F(FocusTest, AWinGoesToNewWordsAndNewWordsGoToPlayer1)
{
    typeAndGuess(*window, 1, QStringLiteral("could"));
    typeAndGuess(*window, 2, QStringLiteral("motel"));
    ASSERT_EQ(dialogs->texts(), QStringList{"Dit is het goede woord"});
    EXPECT_EQ(focused(), window->button(4));

    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(window->edit(1)->text(), "a");
    expectInputReady(1);
    // Even when it was player 1's turn already.
    typeAndGuess(*window, 1, QStringLiteral("could"));
    typeAndGuess(*window, 2, QStringLiteral("could"));
    window->button(3)->setFocus();
    window->button(4)->click();
    expectInputReady(1);
}

TEST_F(FocusTest, PlayerTwosSixthGuessEndsTheRoundAtNewWords)
{
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        typeAndGuess(*window, 1, QStringLiteral("could"));
        typeAndGuess(*window, 2, QStringLiteral("vowil"));
    }
    ASSERT_EQ(dialogs->seen.size(), 1u);
    EXPECT_TRUE(dialogs->seen.front().text.startsWith("helaas"));
    EXPECT_EQ(focused(), window->button(4));
}

TEST_F(FocusTest, MovesOnceWithinTheWindowAndNeverThroughAnInputBeforeAMessage)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<int, QString>> before; // guesses made first
        int player;
        QString word;
        int messages;
        QString focusAfter;
    } cases[] = {
        {"a guess passes the turn", {}, 1, QStringLiteral("could"), 0, QStringLiteral("Edit2")},
        {"player 1 wins", {}, 1, QStringLiteral("loved"), 1, QStringLiteral("Button4")},
        {"player 2 wins", {{1, QStringLiteral("could")}}, 2, QStringLiteral("motel"), 1,
         QStringLiteral("Button4")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // New words twice: the scripted words come round to "loved" and "motel" again.
        window->button(4)->click();
        window->button(4)->click();
        dialogs->seen.clear();
        for (const auto &[player, word] : c.before)
            typeAndGuess(*window, player, word);
        window->edit(c.player)->setText(c.word);
        window->button(c.player)->setFocus();
        ASSERT_EQ(focused(), window->button(c.player));

        QStringList moves; // each control of the game window that took the focus
        const QMetaObject::Connection watching = QObject::connect(
                qApp, &QApplication::focusChanged, [&](QWidget *, QWidget *now) {
                    if (now && window->isAncestorOf(now))
                        moves.append(now->objectName());
                });
        QTest::mouseClick(window->button(c.player), Qt::LeftButton);
        EXPECT_EQ(focused()->objectName(), c.focusAfter);
        QObject::disconnect(watching);

        EXPECT_EQ(int(dialogs->seen.size()), c.messages);
        EXPECT_EQ(moves.join(QLatin1Char(' ')).toStdString(), c.focusAfter.toStdString());
    }
}

TEST_F(FocusTest, TheFocusedButtonShowsItsFocusFromTheStart)
{
    ASSERT_EQ(focused(), window->button(1));
    const QImage withFocus = window->button(1)->grab().toImage();
    window->edit(1)->setFocus();
    const QImage withoutFocus = window->button(1)->grab().toImage();
    EXPECT_NE(withFocus, withoutFocus);
}

TEST_F(FocusTest, EnterOnTheFocusedButtonClicksItOncePerStroke)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int clicks;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"Enter without the keypad flag", Qt::Key_Enter, Qt::NoModifier, false, 1},
        {"a held Return repeating", Qt::Key_Return, Qt::NoModifier, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Player 1's turn, whatever the last case left.
        window->button(4)->click();
        dialogs->seen.clear();
        const int attempts = window->session().attempts(1);
        window->edit(1)->setText(QStringLiteral("could"));
        window->button(1)->setFocus();
        ASSERT_EQ(focused(), window->button(1));
        QSignalSpy clicked(window->button(1), &QPushButton::clicked);

        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(window->button(1), &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(window->button(1), &release);

        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_EQ(window->session().attempts(1), attempts + c.clicks);
        if (c.clicks > 0) {
            // A guess as any other: the turn and the focus go to player 2.
            EXPECT_EQ(window->session().board(1).rows[0].text, "COULD");
            expectInputReady(2);
        } else {
            EXPECT_EQ(focused(), window->button(1));
        }
        EXPECT_TRUE(dialogs->seen.empty());
    }
}

TEST_F(FocusTest, EnterOnEveryButtonOfTheWindowClicksIt)
{
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        QPushButton *button = window->button(n);
        // Clicks are counted, not acted on: the handlers are the other tests' business.
        QObject::disconnect(button, &QPushButton::clicked, window.get(), nullptr);
        button->setEnabled(true);
        button->setFocus();
        ASSERT_EQ(focused(), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(clicked.count(), 2);
        // Enter in an input still clicks none of them.
        window->edit(1)->setFocus();
        QTest::keyClick(window->edit(1), Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 2);
    }
}

TEST_F(FocusTest, EnterOnADisabledButtonDoesNothing)
{
    // At the start it is player 1's turn: player 2's button is disabled.
    QPushButton *button = window->button(2);
    ASSERT_FALSE(button->isEnabled());
    const game::PlayerBoard fresh = window->session().board(2);
    window->edit(2)->setText(QStringLiteral("could"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(button, key);
        EXPECT_EQ(clicked.count(), 0);
        EXPECT_EQ(window->session().attempts(2), 0);
        EXPECT_EQ(window->session().board(2), fresh);
        EXPECT_TRUE(dialogs->seen.empty());
    }
}

struct SpokenMark
{
    int n;
    const char *tip;
    const char *name;
};

TEST_F(FlowTest, EveryVisibleCellSaysItsLetterAndMarkAndHiddenCellsSayNothing)
{
    typeAndGuess(*window, 1, QStringLiteral("could"));
    const SpokenMark cells[] = {
        {1, "Niet in het woord", "C, niet in het woord"},
        {2, "Goede plek", "O, goede plek"},
        {3, "Niet in het woord", "U, niet in het woord"},
        {4, "Elders in het woord", "L, elders in het woord"},
        {5, "Goede plek", "D, goede plek"},
        {6, "", ""},
        {11, "", ""},
        {60, "", ""},
    };
    for (const SpokenMark &cell : cells) {
        SCOPED_TRACE(cell.n);
        EXPECT_EQ(window->cell(cell.n)->toolTip(), QString::fromLatin1(cell.tip));
        EXPECT_EQ(window->cell(cell.n)->accessibleName(), QString::fromLatin1(cell.name));
    }
}

TEST(MainWindowStartTest, WithoutAWordFileTheErrorIsShownAndTheBoardStaysEmpty)
{
    WorkingDirectory emptyDirectory;
    ScriptedRandom random({0, 0});
    DialogWatcher dialogs;
    TForm1 window(random);
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_EQ(dialogs.seen.front().text, "I/O error 103.");
    EXPECT_EQ(dialogs.seen.front().objectName, "errorDialog");

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int n = 1; n <= 60; ++n)
        EXPECT_TRUE(window.cell(n)->isHidden()) << n;
    EXPECT_EQ(window.edit(1)->text(), "");
    EXPECT_EQ(window.edit(2)->text(), "");
    EXPECT_TRUE(window.button(1)->isEnabled());
    EXPECT_FALSE(window.button(2)->isEnabled());
}

TEST(MainWindowStartTest, AFailingHandlerIsReportedAndTheGameGoesOn)
{
    WorkingDirectory directory(testing_support::kWordLines);
    // The second round's draw asks for an index the word list cannot have.
    ScriptedRandom random({0, 0, 5000});
    DialogWatcher dialogs;
    TForm1 window(random);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.button(4), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"scripted value out of range."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.button(1)->isEnabled());
}

TEST(MainWindowStartTest, SingleByteLettersOfTheWordFileShowAsTheyAre)
{
    // "étude" and "über" stored as single bytes.
    WorkingDirectory directory({QString(QChar(0xe9)) + QStringLiteral("tude"),
                                QString(QChar(0xfc)) + QStringLiteral("ber")});
    ScriptedRandom random({0, 0});
    DialogWatcher dialogs;
    TForm1 window(random);
    EXPECT_EQ(window.edit(1)->text(), QString(QChar(0xe9)));
    EXPECT_EQ(window.edit(2)->text(), QString(QChar(0xfc)));
    EXPECT_TRUE(dialogs.seen.empty());
}

} // namespace

} // namespace wordduel
