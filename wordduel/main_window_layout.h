// The game window's designed layout: where every control sits, and how the board's cells overlap.
#ifndef WORDDUEL_MAIN_WINDOW_LAYOUT_H
#define WORDDUEL_MAIN_WINDOW_LAYOUT_H

#include "game/board.h"

#include <QSize>

#include <array>

namespace wordduel {

namespace main_window_layout {

constexpr int kPlayers = 2;
constexpr int kRows = game::kBoardRows;
constexpr int kColumns = game::kBoardColumns;
constexpr int kCellHeight = 50;

// The board's grid as designed: row 0 sits apart at the bottom, the history
// rows 56 pixels apart, and the columns unevenly spaced and overlapping.
constexpr std::array<int, kRows> kRowTops{352, 248, 192, 136, 80, 24};
constexpr std::array<std::array<int, kColumns>, kPlayers> kColumnLefts{{
    {40, 88, 136, 184, 240},
    {378, 424, 472, 520, 568},
}};
constexpr std::array<int, kColumns> kColumnWidths{50, 54, 54, 58, 55};
constexpr std::array<int, kPlayers> kRowLabelLefts{40, 376};
constexpr int kRowLabelHeight = 60;
constexpr int kRowLetterHeight = 67;

struct Bounds
{
    int left, top, width, height;
};

constexpr Bounds kEdits[kPlayers]{{72, 456, 177, 32}, {400, 456, 177, 32}};
constexpr Bounds kGuessButtons[kPlayers]{{72, 504, 177, 49}, {400, 504, 177, 49}};
constexpr Bounds kNewWordsButton{248, 568, 145, 25};
constexpr Bounds kStopButton{248, 600, 145, 25};
constexpr std::array<int, kPlayers> kPlayerColumnLefts{72, 400};
constexpr int kInputCaptionTop = 434;
constexpr int kScoreTop = 568;

// The designer numbered the cells "Shape<n>" and the row texts "Label<m>" row
// by row from the bottom, player 1's before player 2's in each row. Ranges
// are the caller's to check.
constexpr int cellNumber(int player, int row, int column)
{
    return 10 * row + 5 * (player - 1) + column;
}

constexpr int rowLabelNumber(int player, int row)
{
    return 2 * row + player;
}

// Where the design put two cells of player 1's row 1 off the grid.
constexpr int cellLeft(int player, int row, int column)
{
    if (player == 1 && row == 1 && column == 3)
        return 138;
    if (player == 1 && row == 1 && column == 4)
        return 185;
    return kColumnLefts[player - 1][column - 1];
}

// The right and bottom edges of the outermost controls: the form scrolls
// when its client area is smaller than this.
constexpr QSize contentExtent()
{
    const int right = kColumnLefts[1][kColumns - 1] + kColumnWidths[kColumns - 1];
    const int bottom = kStopButton.top + kStopButton.height;
    return QSize(right, bottom);
}

// In most rows the left cell of an overlapping pair lies on top; the design
// stacked three of player 2's rows the other way round.
constexpr bool rightCellOnTop(int player, int row)
{
    return player == 2 && (row == 1 || row == 4 || row == 5);
}

} // namespace main_window_layout

} // namespace wordduel

#endif
