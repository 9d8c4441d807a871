// One player's board on the game window: its cells, its row texts, what they say to assistive technology, and their refresh.
#ifndef WORDDUEL_BOARD_VIEW_H
#define WORDDUEL_BOARD_VIEW_H

#include "main_window_layout.h"

#include "game/board.h"

#include <QString>

#include <array>
#include <memory>

class QWidget;

namespace wordduel {

class BoardCell;
class BoardGroup;
class RowLabel;

// The widgets stay children of the window's client area, as the designer
// placed them; a view only builds, names and refreshes those of its board.
class BoardView
{
public:
    using Boards = std::array<std::unique_ptr<BoardView>, main_window_layout::kPlayers>;

    // Builds both players' boards on area as the design did: row by row
    // across both boards, first all cells, then the row texts over them, so
    // that the stacking and the order in which area lists its children, and
    // a screen reader reads them, stay the design's. Each board's cells are
    // then offered to assistive technology as one table.
    static Boards createBoards(QWidget &area);

    // Row 0..5 (0 is the newest guess, at the bottom), column 1..5; any other
    // number throws std::out_of_range.
    BoardCell *cell(int row, int column) const;
    RowLabel *rowLabel(int row) const;

    // Shows board as the session holds it; only what changed is set, and
    // assistive technology then hears which cells came and went.
    void refresh(const game::PlayerBoard &board);

    // What a cell's tooltip says about its mark.
    static QString markName(const game::CellMark &mark);
    // What assistive technology hears for column 1..5 of a row: its letter,
    // then its mark ("L, elders in het woord"); only the mark where the row
    // has no letter; nothing for a hidden cell.
    static QString cellName(const game::BoardRow &row, int column);

private:
    explicit BoardView(int player);
    void createCells(QWidget &area, int row);
    void createRowLabel(QWidget &area, int row);
    void createGroup(QWidget &area);

    int m_player;
    std::array<BoardCell *, main_window_layout::kRows * main_window_layout::kColumns> m_cells{};
    std::array<RowLabel *, main_window_layout::kRows> m_rowLabels{};
    BoardGroup *m_group = nullptr;
};

} // namespace wordduel

#endif
