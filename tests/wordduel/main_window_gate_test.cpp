// Presses and texts that reach the game window while one of its messages is open, however they are made: none may change the game.
#include "main_window_support.h"

#include "wordduel/board_cell.h"
#include "wordduel/main_window.h"
#include "wordduel/row_label.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wordduel {

namespace {

using testing_support::ScriptedRandom;
using testing_support::typeAndGuess;
using testing_support::WorkingDirectory;

using Guesses = std::vector<std::pair<int, QString>>;

// One message of the game and the play that brings it up, over the first round's words
// "loved" and "motel".
struct MessageCase
{
    const char *name;
    Guesses before; // guesses made first
    int button;     // the button that brings the message up
    QString word;   // typed into that player's input first, where the button is a guess
    QString text;   // how the message begins
};

Guesses fiveRoundsAndAGuess()
{
    Guesses guesses;
    for (int round = 1; round <= 5; ++round) {
        guesses.emplace_back(1, QStringLiteral("could"));
        guesses.emplace_back(2, QStringLiteral("vowil"));
    }
    guesses.emplace_back(1, QStringLiteral("could"));
    return guesses;
}

// Each leaves a button drawn enabled by the rules while it is open: player 2's after
// player 1 won, player 1's after the loss, player 2's after the empty guess and after
// player 1's guess before "Stop spel".
const MessageCase kMessages[] = {
    {"the win", {}, 1, QStringLiteral("loved"), QStringLiteral("Dit is het goede woord")},
    {"the loss after the sixth guess", fiveRoundsAndAGuess(), 2, QStringLiteral("vowil"),
     QStringLiteral("helaas, de woorden zijn niet geraden")},
    {"the empty guess", {}, 1, QString(), QStringLiteral("Vul letters in")},
    {"Stop spel's result", {{1, QStringLiteral("could")}}, 3, QString(), QStringLiteral("Gelijkspel")},
};

enum class Way {
    Nothing,          // the message as it is today, the cases' reference
    Action,           // the accessible press action, its click landing while the message is open
    ActionLandsLater, // the same, the message answered before its click lands
    Click,            // QAbstractButton::click()
    EnterKey,         // Enter sent to the button itself, past the message's modality
    Mouse,            // a mouse click sent to the button itself, as QTest sends it, past the modality
    EditableText,     // the accessible editable text, as AT-SPI's SetTextContents uses it
    Value,            // the accessible value, as UI Automation's Value pattern sets it
};

struct Press
{
    const char *name;
    Way way;
    int control; // a button 1..4 or an input 1..2
};

const Press kPresses[] = {
    {"press action on Speler1", Way::Action, 1},
    {"press action on Speler2", Way::Action, 2},
    {"press action on Stop spel", Way::Action, 3},
    {"press action on Kies nieuwe woorden", Way::Action, 4},
    {"press action on Speler1, landing after the message", Way::ActionLandsLater, 1},
    {"press action on Speler2, landing after the message", Way::ActionLandsLater, 2},
    {"press action on Stop spel, landing after the message", Way::ActionLandsLater, 3},
    {"press action on Kies nieuwe woorden, landing after the message", Way::ActionLandsLater, 4},
    {"click() on Speler1", Way::Click, 1},
    {"click() on Speler2", Way::Click, 2},
    {"click() on Stop spel", Way::Click, 3},
    {"click() on Kies nieuwe woorden", Way::Click, 4},
    {"Enter on Speler1", Way::EnterKey, 1},
    {"Enter on Speler2", Way::EnterKey, 2},
    {"Enter on Stop spel", Way::EnterKey, 3},
    {"Enter on Kies nieuwe woorden", Way::EnterKey, 4},
    {"mouse on Speler1", Way::Mouse, 1},
    {"mouse on Speler2", Way::Mouse, 2},
    {"mouse on Stop spel", Way::Mouse, 3},
    {"mouse on Kies nieuwe woorden", Way::Mouse, 4},
    {"editable text of input 1", Way::EditableText, 1},
    {"editable text of input 2", Way::EditableText, 2},
    {"value of input 1", Way::Value, 1},
    {"value of input 2", Way::Value, 2},
};

bool isButtonPress(Way way)
{
    return way != Way::Nothing && way != Way::EditableText && way != Way::Value;
}

QString latin1(const std::string &bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What the session holds and what the window shows of it, a fact a line, and the
// window's pixels.
struct Look
{
    std::vector<std::string> facts;
    QImage screen;
};

Look look(TForm1 &window)
{
    Look seen;
    auto fact = [&seen](const QString &line) { seen.facts.push_back(line.toStdString()); };
    const game::GameSession &session = window.session();
    for (int player = 1; player <= 2; ++player) {
        const QString guess = session.guessEnabled(player) ? QStringLiteral("enabled") : QStringLiteral("disabled");
        fact(QStringLiteral("player %1: attempts %2, score %3, guess %4, input '%5', word '%6'")
                     .arg(player)
                     .arg(session.attempts(player))
                     .arg(session.score(player))
                     .arg(guess, latin1(session.inputText(player)), latin1(session.secretWord(player))));
        for (const game::BoardRow &row : session.board(player).rows) {
            QString marks;
            for (const game::CellMark &mark : row.cells)
                marks += QStringLiteral(" %1%2%3").arg(int(mark.shape)).arg(int(mark.colour)).arg(int(mark.visible));
            fact(QStringLiteral("player %1 row '%2'%3")
                         .arg(player)
                         .arg(latin1(row.text), marks));
        }
        const QLineEdit *edit = window.edit(player);
        fact(QStringLiteral("input %1 shows '%2', '%3' selected, cursor at %4")
                     .arg(player)
                     .arg(edit->text(), edit->selectedText())
                     .arg(edit->cursorPosition()));
        fact(QStringLiteral("score label %1 '%2'").arg(player).arg(window.scoreLabel(player)->text()));
    }
    for (int n = 1; n <= 4; ++n) {
        const QPushButton *button = window.button(n);
        fact(QStringLiteral("button %1 %2%3")
                     .arg(n)
                     .arg(button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                          button->isDown() ? QStringLiteral(", down") : QString()));
    }
    for (int m = 1; m <= TForm1::kRowLabelCount; ++m)
        fact(QStringLiteral("row label %1 '%2'").arg(m).arg(window.rowLabel(m)->text()));
    for (int n = 1; n <= TForm1::kCellCount; ++n) {
        const BoardCell *cell = window.cell(n);
        fact(QStringLiteral("cell %1 %2 '%3'")
                     .arg(n)
                     .arg(cell->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"), cell->accessibleName()));
    }
    if (window.isVisible())
        seen.screen = testing_support::screenImage(window);
    return seen;
}

QAccessibleInterface &accessible(QWidget *widget)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
    if (!interface)
        throw std::runtime_error("no accessible interface");
    return *interface;
}

// Answers every message with OK from inside its loop. Inside the first one that begins
// with the case's text it first makes the case's press on the game window, and records
// the window before and after it.
class PressWhileOpen : public QObject
{
public:
    PressWhileOpen(TForm1 &window, QString text, const Press &press)
        : m_window(window)
        , m_text(std::move(text))
        , m_press(press)
    {
        // Polling, not waiting: the timer only lets the test act inside the loops.
        connect(&m_timer, &QTimer::timeout, this, &PressWhileOpen::poll);
        m_timer.start(1);
    }

    QStringList seen;
    Look atOpen;
    Look afterPress;
    // The button whose click is still to land once the message has been answered.
    QAbstractButton *lateClick = nullptr;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_held)
            return;
        if (!m_pressed && box->text().startsWith(m_text)) {
            m_pressed = true;
            m_held = box;
            // From a timer of its own, so that a message the press brings up is answered by
            // this one's polls.
            QTimer::singleShot(0, this, [this, box] { pressInside(*box); });
            return;
        }
        answer(*box);
    }

    void answer(QMessageBox &box)
    {
        seen << box.text();
        box.button(QMessageBox::Ok)->click();
    }

    void pressInside(QMessageBox &box)
    {
        atOpen = look(m_window);
        if (isButtonPress(m_press.way))
            pressButton(*m_window.button(m_press.control));
        else if (m_press.way != Way::Nothing)
            setInput(*m_window.edit(m_press.control));
        afterPress = look(m_window);
        m_held = nullptr;
        if (m_press.way == Way::ActionLandsLater)
            answer(box);
    }

    void pressButton(QPushButton &button)
    {
        const bool enabled = button.isEnabled();
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        switch (m_press.way) {
        case Way::Action:
        case Way::ActionLandsLater:
            accessible(&button).actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        case Way::Click:
            button.click();
            break;
        case Way::EnterKey: {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&button, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&button, &release);
            break;
        }
        case Way::Mouse:
            QTest::mouseClick(&button, Qt::LeftButton);
            break;
        default:
            break;
        }
        // The action's click comes a moment after its press, as the button is seen to go down.
        if (m_press.way == Way::Action && enabled) {
            EXPECT_TRUE(clicked.count() > 0 || clicked.wait(10000)) << "the press action never clicked";
        }
        if (m_press.way == Way::ActionLandsLater && enabled)
            lateClick = &button;
    }

    void setInput(QLineEdit &edit)
    {
        const QString word = QStringLiteral("kapel");
        QAccessibleInterface &input = accessible(&edit);
        if (m_press.way == Way::EditableText) {
            ASSERT_NE(input.editableTextInterface(), nullptr);
            input.editableTextInterface()->replaceText(0, input.textInterface()->characterCount(), word);
        } else {
            // As UI Automation's Value pattern sets it: the text as the accessible value,
            // then the value interface where there is one (Qt gives a line edit none).
            input.setText(QAccessible::Value, word);
            if (QAccessibleValueInterface *value = input.valueInterface())
                value->setCurrentValue(word);
        }
    }

    TForm1 &m_window;
    QString m_text;
    Press m_press;
    QTimer m_timer;
    QMessageBox *m_held = nullptr;
    bool m_pressed = false;
};

// Sees whether the application is asked to quit: Qt's quit reaches it as a Quit event.
class QuitWatch : public QObject
{
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            asked = true;
        return false;
    }
};

// Runs the application's loop, as the program does, until a click still to land has
// landed and everything it asked for is done; tells whether the game asked to quit
// meanwhile. A generous guard ends it otherwise, so a click that never lands fails
// instead of hanging.
bool settle(QAbstractButton *lateClick)
{
    QuitWatch quit;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the loop never settled";
        QCoreApplication::exit(99);
    });
    guard.start(30000);
    const auto stay = [&quit] {
        QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&quit] {
                    // A quit asked for before this reaches the loop through the window system.
                    QCoreApplication::processEvents();
                    if (!quit.asked)
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
    };
    QMetaObject::Connection landing;
    if (lateClick)
        landing = QObject::connect(lateClick, &QAbstractButton::clicked, QCoreApplication::instance(), stay);
    else
        stay();
    QCoreApplication::exec();
    QObject::disconnect(landing);
    // A quit asked for again as the windows closed must not end a later loop.
    QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    return quit.asked;
}

struct Outcome
{
    QStringList seen;
    Look atOpen;
    Look afterPress;
    Look after;
    bool quits = false;
};

Outcome play(const MessageCase &message, const Press &press)
{
    WorkingDirectory directory(testing_support::kWordLines);
    ScriptedRandom random({0, 0, 2, 2});
    TForm1 window(random);
    PressWhileOpen watcher(window, message.text, press);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto &[player, word] : message.before)
        typeAndGuess(window, player, word);
    if (message.button <= 2)
        typeAndGuess(window, message.button, message.word);
    else
        QTest::mouseClick(window.button(message.button), Qt::LeftButton);
    Outcome outcome;
    outcome.quits = settle(watcher.lateClick);
    outcome.seen = watcher.seen;
    outcome.atOpen = watcher.atOpen;
    outcome.afterPress = watcher.afterPress;
    outcome.after = look(window);
    return outcome;
}

TEST(MessageGateTest, NothingPressedOrSetOnTheWindowWhileAMessageIsOpenChangesTheGame)
{
    for (const MessageCase &message : kMessages) {
        SCOPED_TRACE(message.name);
        const Outcome today = play(message, {"nothing", Way::Nothing, 0});
        ASSERT_FALSE(today.atOpen.facts.empty()) << "the message never opened";
        ASSERT_FALSE(today.seen.isEmpty());
        EXPECT_TRUE(today.seen.front().startsWith(message.text));
        EXPECT_EQ(today.quits, message.button == 3);

        for (const Press &press : kPresses) {
            SCOPED_TRACE(press.name);
            const Outcome pressed = play(message, press);
            // The message opened over the same window, and the press changed nothing on the
            // screen while it was open.
            EXPECT_EQ(pressed.atOpen.facts, today.atOpen.facts);
            EXPECT_EQ(pressed.afterPress.facts, pressed.atOpen.facts);
            EXPECT_TRUE(pressed.afterPress.screen == pressed.atOpen.screen) << "the screen changed";
            // Once it was answered, the game went on as it does without the press: no other
            // message, the same boards, scores, inputs and enabled buttons, and the program
            // ended only where "Stop spel" ends it.
            EXPECT_EQ(pressed.seen, today.seen);
            EXPECT_EQ(pressed.after.facts, today.after.facts);
            EXPECT_EQ(pressed.quits, today.quits);
        }
    }
}

} // namespace

} // namespace wordduel
