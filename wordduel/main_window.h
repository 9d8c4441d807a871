// The game's window: both boards' views, the inputs and buttons, bound to the game session.
#ifndef WORDDUEL_MAIN_WINDOW_H
#define WORDDUEL_MAIN_WINDOW_H

#include "board_view.h"

#include "desktop/form_window.h"
#include "game/game_session.h"
#include "game/game_view.h"
#include "game/word_file.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace game {
class RandomSource;
}

namespace wordduel {

class BoardCell;
class RowLabel;

class TForm1 : public desktop::FormWindow, public game::GameView
{
    Q_OBJECT

public:
    static constexpr int kCellCount = 60;
    static constexpr int kRowLabelCount = 12;
    static constexpr int kEditFontHeight = 21;
    static constexpr int kScoreFontHeight = 16;

    // Builds every control, then runs the session's FormCreate, as the
    // window's creation event did; an error there is reported and the
    // window is still usable.
    explicit TForm1(game::RandomSource &random,
                    const game::FileOpener &files = game::systemFileOpener(),
                    QWidget *parent = nullptr);
    ~TForm1() override;

    game::GameSession &session() { return m_session; }
    const game::GameSession &session() const { return m_session; }

    // The designer's controls by number: cell(n) is "Shape<n>" (1..60),
    // rowLabel(m) is "Label<m>" (1..12); edit, scoreLabel and inputCaption
    // take a player (1, 2); button(n) is "Button<n>" (1..4). Any other
    // number throws std::out_of_range.
    BoardCell *cell(int n) const;
    RowLabel *rowLabel(int m) const;
    QLineEdit *edit(int player) const;
    QPushButton *button(int n) const;
    QLabel *scoreLabel(int player) const;
    QLabel *inputCaption(int player) const;

    // The cell that shows row 0..5, column 1..5 of a player's board.
    static int cellNumber(int player, int row, int column);
    static int rowLabelNumber(int player, int row);

    // Whether text can stand in an input: the session keeps single printable bytes.
    static bool fitsInput(const QString &text);

    void refresh() override;
    void showMessage(const std::string &text) override;
    void reportError(const std::string &message) override;
    void quit() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    void createControls();
    void setFocusOrder();
    void refreshPlayerControls(int player);
    void takeInput(int player);
    void focusTurn();
    void runHandler(void (game::GameSession::*handler)());

    game::GameSession m_session;
    BoardView::Boards m_boards;
    // The boards' widgets by the designer's numbers.
    std::array<BoardCell *, kCellCount> m_cells{};
    std::array<RowLabel *, kRowLabelCount> m_rowLabels{};
    std::array<QLineEdit *, 2> m_edits{};
    std::array<QPushButton *, 4> m_buttons{};
    std::array<QLabel *, 2> m_scoreLabels{};
    std::array<QLabel *, 2> m_inputCaptions{};
};

// The application's main window, set by the start sequence.
extern TForm1 *Form1;

} // namespace wordduel

#endif
