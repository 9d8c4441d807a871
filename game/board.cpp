// Marking, history shift, reveal and reset of a player's board.
#include "game/board.h"

namespace game {

// Keeps a board's six rows in step with the guesses. A new text enters at row 0 through
// shiftHistory, which pushes texts and looks upward; revealRows can then show a history row, and
// evaluateGuess overwrites row 0 with the marks from markGuess. Shifting has to come before
// marking, or the previous guess's marks would be lost.
RowMarks markGuess(std::string_view guess, std::string_view secret)
{
    RowMarks marks{};
    for (std::size_t i = 0; i < kBoardColumns; ++i) {
        marks[i] = MarkAbsent;
        if (i >= guess.size())
            continue;
        const char letter = guess[i];
        for (std::size_t k = 0; k < kBoardColumns && k < secret.size(); ++k) {
            if (k != i && secret[k] == letter)
                marks[i] = MarkElsewhere;
        }
        // Runs after the search so that exact wins: for guess AAPJE against KAART, the second A
        // first becomes elsewhere through place 3, then exact here.
        if (i < secret.size() && secret[i] == letter)
            marks[i] = MarkExact;
    }
    return marks;
}

bool evaluateGuess(PlayerBoard &board, std::string_view guess, std::string_view secret)
{
    board.rows[0].cells = markGuess(guess, secret);
    return guess == secret;
}

void shiftHistory(PlayerBoard &board, std::string rowText)
{
    // Goes from the top row down, so each row is copied before it is overwritten; the other way
    // round, row 0 would fill the whole board.
    for (int row = kBoardRows - 1; row > 0; --row) {
        BoardRow &to = board.rows[static_cast<std::size_t>(row)];
        const BoardRow &from = board.rows[static_cast<std::size_t>(row - 1)];
        to.text = from.text;
        for (std::size_t column = 0; column < kBoardColumns; ++column) {
            to.cells[column].shape = from.cells[column].shape;
            to.cells[column].colour = from.cells[column].colour;
        }
    }
    board.rows[0].text = std::move(rowText);
}

void revealRows(PlayerBoard &board, int attempt)
{
    if (attempt < 2 || attempt > kBoardRows)
        return;
    for (CellMark &cell : board.rows[static_cast<std::size_t>(attempt - 1)].cells)
        cell.visible = true;
}

void resetBoard(PlayerBoard &board)
{
    board = PlayerBoard{};
}

std::string upperCaseAscii(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

} // namespace game
