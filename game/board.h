// One player's board of six rows of five cells, and the marking of a guess on it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

enum class CellShape { stRectangle, stCircle };
enum class CellColour { clRed, clYellow, clBackground, clWhite };

struct CellMark
{
    CellShape shape = CellShape::stRectangle;
    CellColour colour = CellColour::clWhite;
    bool visible = false;

    friend bool operator==(const CellMark &, const CellMark &) = default;
};

// The four looks; the first three are shown as soon as they are set.
inline constexpr CellMark MarkExact{CellShape::stRectangle, CellColour::clRed, true};
inline constexpr CellMark MarkElsewhere{CellShape::stCircle, CellColour::clYellow, true};
inline constexpr CellMark MarkAbsent{CellShape::stRectangle, CellColour::clBackground, true};
inline constexpr CellMark MarkBlank{CellShape::stRectangle, CellColour::clWhite, false};

// Same shape and colour, whether shown or not.
constexpr bool hasLook(const CellMark &cell, const CellMark &look)
{
    return cell.shape == look.shape && cell.colour == look.colour;
}

inline constexpr int kBoardRows = 6;
inline constexpr int kBoardColumns = 5;

struct BoardRow
{
    // Columns 1 to 5 are cells[0] to cells[4].
    std::array<CellMark, kBoardColumns> cells{MarkBlank, MarkBlank, MarkBlank, MarkBlank, MarkBlank};
    std::string text;

    friend bool operator==(const BoardRow &, const BoardRow &) = default;
};

// Row 0 is the current guess at the bottom; rows 1 to 5 keep older guesses,
// newest lowest.
struct PlayerBoard
{
    std::array<BoardRow, kBoardRows> rows{};

    friend bool operator==(const PlayerBoard &, const PlayerBoard &) = default;
};

using RowMarks = std::array<CellMark, kBoardColumns>;

// The marks of the first five places of guess against secret: a place in its
// right place is exact, a letter found at any other place of the secret is
// elsewhere, letters are not counted, and a place past either word's end
// matches nothing. Bytes are compared case-sensitively.
RowMarks markGuess(std::string_view guess, std::string_view secret);

// Marks row 0 and tells whether the whole guess equals the whole secret.
bool evaluateGuess(PlayerBoard &board, std::string_view guess, std::string_view secret);

// Moves the texts and looks of rows 0..4 up one row and puts rowText into
// row 0. Every cell keeps its own visibility.
void shiftHistory(PlayerBoard &board, std::string rowText);

// Shows history row attempt-1 from the second attempt on; never hides.
void revealRows(PlayerBoard &board, int attempt);

void resetBoard(PlayerBoard &board);

// Upper-cases a to z only; every other byte stays as it is.
std::string upperCaseAscii(std::string_view text);

} // namespace game
