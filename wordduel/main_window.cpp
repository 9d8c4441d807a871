// Lays out the game's window as designed and keeps it in step with the game session.
#include "main_window.h"

#include "main_window_layout.h"

#include "desktop/fonts.h"
#include "desktop/message_box.h"
#include "wordduel/kit/colours.h"
#include "wordduel/kit/focus_ring.h"
#include "wordduel/kit/push_button.h"
#include "wordduel/kit/readable_text.h"
#include "wordduel/kit/row_letter_font.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace wordduel {

TForm1 *Form1 = nullptr;

using namespace main_window_layout;

namespace {

// The session keeps single-byte text; an input must never hold a character
// it could not store or a row could not show.
class Latin1Validator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return TForm1::fitsInput(input) ? Acceptable : Invalid;
    }
};

QString fromLatin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void place(QWidget *widget, const Bounds &bounds)
{
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

void checkRange(int value, int first, int last, const char *what)
{
    if (value < first || value > last) {
        throw std::out_of_range(std::string(what) + " must be " + std::to_string(first) + " to "
                                + std::to_string(last) + ", not " + std::to_string(value));
    }
}

} // namespace

TForm1::TForm1(game::RandomSource &random, const game::FileOpener &files, QWidget *parent)
    // A scrolled window still shows the focus ring around the outermost controls.
    : desktop::FormWindow(QStringLiteral("Vijfraad"), QRect(312, 39, 690, 686), clBackground,
                          contentExtent() + QSize(kFocusRingReach, kFocusRingReach), parent)
    , m_session(*this, random, files)
{
    setObjectName(QStringLiteral("Form1"));
    // The form itself is no stop in the focus chain, as a classic form was not.
    setFocusPolicy(Qt::NoFocus);
    // The boards first: the inputs and buttons are stacked over them.
    m_boards = BoardView::createBoards(*clientArea());
    for (int player = 1; player <= kPlayers; ++player) {
        const BoardView &board = *m_boards[static_cast<std::size_t>(player - 1)];
        for (int row = 0; row < kRows; ++row) {
            for (int column = 1; column <= kColumns; ++column)
                m_cells[static_cast<std::size_t>(cellNumber(player, row, column) - 1)] = board.cell(row, column);
            m_rowLabels[static_cast<std::size_t>(rowLabelNumber(player, row) - 1)] = board.rowLabel(row);
        }
    }
    createControls();
    setFocusOrder();
    // Whatever the style draws for the focus, the player sees it here, the same on every
    // platform and scheme.
    new FocusRing(*clientArea(), clFocusRing);
    m_buttons[0]->setFocus();

    try {
        m_session.FormCreate();
    } catch (const std::exception &error) {
        // As with the classic creation event: report, and the window goes on.
        reportError(error.what());
    }
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createControls()
{
    QWidget *client = clientArea();
    for (int player = 1; player <= kPlayers; ++player) {
        const int i = player - 1;
        const int left = kPlayerColumnLefts[i];

        auto *caption = new QLabel(QStringLiteral("Invoer speler %1").arg(player), client);
        caption->setObjectName(player == 1 ? QStringLiteral("Label15") : QStringLiteral("Label17"));
        setTextColour(caption, clCaptionText);
        caption->move(left, kInputCaptionTop);
        caption->adjustSize();
        m_inputCaptions[i] = caption;

        auto *edit = new QLineEdit(client);
        edit->setObjectName(QStringLiteral("Edit%1").arg(player));
        edit->setFont(desktop::sansSerifFont(kEditFontHeight));
        edit->setMaxLength(game::GameSession::kInputLimit);
        edit->setValidator(new Latin1Validator(edit));
        place(edit, kEdits[i]);
        keepTextReadable(*edit, QPalette::Text);
        edit->setAccessibleName(caption->text());
        caption->setBuddy(edit);
        // Whatever sets the text, typing, an input method or a screen reader,
        // the session guesses what the box shows. The session's own texts
        // come back through refresh() and change nothing when passed on again.
        connect(edit, &QLineEdit::textChanged, this, [this, player] { takeInput(player); });
        m_edits[i] = edit;

        auto *score = new QLabel(client);
        score->setObjectName(QStringLiteral("Label%1").arg(12 + player));
        score->setFont(desktop::sansSerifFont(kScoreFontHeight));
        setTextColour(score, clCaptionText);
        score->move(left, kScoreTop);
        score->adjustSize();
        m_scoreLabels[i] = score;
    }

    const std::array<QString, 4> captions{
        QStringLiteral("Speler1: Spel het woord"),
        QStringLiteral("Speler2: Spel het woord"),
        QStringLiteral("Stop spel"),
        QStringLiteral("Kies nieuwe woorden"),
    };
    const std::array<Bounds, 4> boxes{kGuessButtons[0], kGuessButtons[1], kStopButton, kNewWordsButton};
    for (int n = 1; n <= 4; ++n) {
        // Enter clicks the focused button; in an input, Enter and Escape make no guess.
        auto *button = new PushButton(captions[n - 1], client);
        button->setObjectName(QStringLiteral("Button%1").arg(n));
        place(button, boxes[n - 1]);
        keepTextReadable(*button, QPalette::ButtonText);
        m_buttons[n - 1] = button;
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_buttons[1], &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(m_buttons[2], &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(m_buttons[3], &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::setFocusOrder()
{
    const std::array<QWidget *, 6> order{m_buttons[0], m_edits[0], m_edits[1],
                                         m_buttons[1], m_buttons[2], m_buttons[3]};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

int TForm1::cellNumber(int player, int row, int column)
{
    checkRange(player, 1, kPlayers, "player");
    checkRange(row, 0, kRows - 1, "row");
    checkRange(column, 1, kColumns, "column");
    return main_window_layout::cellNumber(player, row, column);
}

int TForm1::rowLabelNumber(int player, int row)
{
    checkRange(player, 1, kPlayers, "player");
    checkRange(row, 0, kRows - 1, "row");
    return main_window_layout::rowLabelNumber(player, row);
}

BoardCell *TForm1::cell(int n) const
{
    checkRange(n, 1, kCellCount, "cell number");
    return m_cells[static_cast<std::size_t>(n - 1)];
}

RowLabel *TForm1::rowLabel(int m) const
{
    checkRange(m, 1, kRowLabelCount, "row label number");
    return m_rowLabels[static_cast<std::size_t>(m - 1)];
}

QLineEdit *TForm1::edit(int player) const
{
    checkRange(player, 1, kPlayers, "player");
    return m_edits[static_cast<std::size_t>(player - 1)];
}

QPushButton *TForm1::button(int n) const
{
    checkRange(n, 1, 4, "button number");
    return m_buttons[static_cast<std::size_t>(n - 1)];
}

QLabel *TForm1::scoreLabel(int player) const
{
    checkRange(player, 1, kPlayers, "player");
    return m_scoreLabels[static_cast<std::size_t>(player - 1)];
}

QLabel *TForm1::inputCaption(int player) const
{
    checkRange(player, 1, kPlayers, "player");
    return m_inputCaptions[static_cast<std::size_t>(player - 1)];
}

bool TForm1::fitsInput(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff && c.isPrint(); });
}

void TForm1::refresh()
{
    for (int player = 1; player <= kPlayers; ++player) {
        m_boards[static_cast<std::size_t>(player - 1)]->refresh(m_session.board(player));
        refreshPlayerControls(player);
    }
    // A focused guess button that is disabled would hand the focus on along
    // the chain, Button1's to player 1's input, where player 2 would type
    // over player 1's word. Nor may it go where the turn is yet: a message
    // may still follow, and a screen reader would read out an input on the
    // way. It is let go here, and placed once the handler is done.
    QWidget *focused = focusWidget();
    for (int player = 1; player <= kPlayers; ++player) {
        if (focused == button(player) && !m_session.guessEnabled(player))
            focused->clearFocus();
    }
    for (int player = 1; player <= kPlayers; ++player)
        button(player)->setEnabled(m_session.guessEnabled(player));
}

void TForm1::focusTurn()
{
    const game::TurnState turn = m_session.turnState();
    if (turn == game::TurnState::RoundOver) {
        button(4)->setFocus();
        return;
    }
    QLineEdit *field = edit(turn == game::TurnState::Player1ToPlay ? 1 : 2);
    field->setFocus();
    // Typing a whole word replaces the text, and a hint letter is typed as
    // the word's first letter.
    field->selectAll();
}

void TForm1::takeInput(int player)
{
    QLineEdit *field = edit(player);
    const QString text = field->text();
    if (fitsInput(text)) {
        m_session.setInputText(player, text.toLatin1().toStdString());
        return;
    }
    // Only setText() gets past the validator (a screen reader's editable
    // text does so): the text is refused as a typed character would be, and
    // the box shows again what the session will guess.
    field->setText(fromLatin1(m_session.inputText(player)));
}

void TForm1::refreshPlayerControls(int player)
{
    const QString input = fromLatin1(m_session.inputText(player));
    QLineEdit *field = edit(player);
    // Setting the same text again would move the player's cursor to the end.
    if (field->text() != input)
        field->setText(input);
    QLabel *score = scoreLabel(player);
    const QString scoreText = fromLatin1(m_session.scoreText(player));
    if (score->text() != scoreText) {
        score->setText(scoreText);
        score->adjustSize();
    }
}

void TForm1::showMessage(const std::string &text)
{
    // The board must be on screen before the dialog's own loop gets to run.
    clientArea()->repaint();
    desktop::showMessageBox(fromLatin1(text));
}

void TForm1::reportError(const std::string &message)
{
    clientArea()->repaint();
    desktop::showError(fromLatin1(message));
}

void TForm1::quit()
{
    // Queued, so the loop ends once the running handler has returned, and so a
    // request made before the loop started is not lost: quit() is ignored
    // while no loop runs.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TForm1::showEvent(QShowEvent *event)
{
    desktop::FormWindow::showEvent(event);
    // The focused control shows its focus from the start, not only once the
    // keyboard has moved it: the game moves the focus itself. Showing a
    // window clears this, so it is set once shown. Where the platform hides
    // focus cues until the keyboard is used, as Windows does, the style's own
    // cue waits with the focus ring: Qt sets this at the first Tab itself.
    if (focusCuesFromStart())
        setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing the game ends the program, even while another window (the
    // splash) is still up.
    quit();
}

void TForm1::runHandler(void (game::GameSession::*handler)())
{
    const game::TurnState before = m_session.turnState();
    // An exception must not cross Qt's event loop; the classic program
    // reported it with the standard error box and went on.
    try {
        (m_session.*handler)();
    } catch (const std::exception &error) {
        refresh();
        reportError(error.what());
    }
    // Once every message is dismissed and the screen shows the outcome, the
    // focus follows the turn: to the input of the player to play, or to new
    // words when the round is over. New words always start at player 1's
    // input, even when it was player 1's turn already; and a focus let go
    // by refresh() is placed in any case.
    if (m_session.turnState() != before || handler == &game::GameSession::Button4Click
        || !focusWidget())
        focusTurn();
}

void TForm1::Button1Click()
{
    runHandler(&game::GameSession::Button1Click);
}

void TForm1::Button2Click()
{
    runHandler(&game::GameSession::Button2Click);
}

void TForm1::Button3Click()
{
    runHandler(&game::GameSession::Button3Click);
}

void TForm1::Button4Click()
{
    runHandler(&game::GameSession::Button4Click);
}

} // namespace wordduel
