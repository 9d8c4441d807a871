// Marking a guess, shifting the history, revealing rows and resetting a board.
#include "game/board.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// One letter per place: X exact, E elsewhere, . absent.
std::string pattern(const RowMarks &marks)
{
    std::string out;
    for (const CellMark &cell : marks) {
        // Marking must also make the cell visible, so a hidden cell fails here. A cell that equals
        // none of the three marks gives '?', which no expected pattern contains.
        EXPECT_TRUE(cell.visible);
        if (cell == MarkExact)
            out += 'X';
        else if (cell == MarkElsewhere)
            out += 'E';
        else if (cell == MarkAbsent)
            out += '.';
        else
            out += '?';
    }
    return out;
}

// The secret comes first here, although evaluateGuess takes the guess first. The texts are C
// strings and end at the first NUL, so NUL bytes have a test of their own.
struct MarkCase
{
    const char *secret;
    const char *guess;
    const char *marks;
    bool equal;
};

class MarkingTable : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(MarkingTable, MarksEachPlaceAndComparesWholeTexts)
{
    const MarkCase &c = GetParam();
    PlayerBoard board;
    // The returned flag and the marks are checked separately, because five exact places do not
    // prove that the texts are equal.
    EXPECT_EQ(evaluateGuess(board, c.guess, c.secret), c.equal);
    EXPECT_EQ(pattern(board.rows[0].cells), c.marks) << "secret " << c.secret << ", guess " << c.guess;
}

// For "lepel" against "appel", l and e occur in the secret only at other places, giving E E, and
// places 3 to 5 agree, giving X X X. A guess that is too short, such as "ab", has its remaining
// places marked absent rather than left blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkingTable,
    ::testing::Values(
        MarkCase{"appel", "appel", "XXXXX", true},
        MarkCase{"appel", "lepel", "EEXXX", false},
        // Letters are not counted: every e sees the e at place 2.
        MarkCase{"xexxx", "eeeee", "EXEEE", false},
        MarkCase{"appel", "APPEL", ".....", false},
        MarkCase{"appel", "ab", "X....", false},
        MarkCase{"appel", "", ".....", false},
        // A short secret: places past its end can only be elsewhere.
        MarkCase{"abc", "cbaab", "EXEEE", false},
        MarkCase{"abc", "xyzcc", "...EE", false},
        MarkCase{"abc", "abc", "XXX..", true},
        MarkCase{"", "appel", ".....", false},
        // Only five places are marked, but the whole texts are compared.
        MarkCase{"appelx", "appely", "XXXXX", false},
        MarkCase{"appel ", "appel", "XXXXX", false},
        // Exact wins over elsewhere.
        MarkCase{"lepel", "lllll", "XEEEX", false},
        // Bytes above 127 compare as plain bytes.
        MarkCase{"\xe9tj\xe9s", "\xe9\xe9j\xe9x", "XEXX.", false}));

TEST(Marking, NulBytesCompareLikeAnyOtherByte)
{
    // The explicit length is needed: a string made from the literal alone would end before the
    // NUL.
    const std::string secret("ab\0cd", 5);
    PlayerBoard board;
    EXPECT_TRUE(evaluateGuess(board, std::string("ab\0cd", 5), secret));
    EXPECT_EQ(pattern(board.rows[0].cells), "XXXXX");
    // The secret has its only NUL at place 3, so that place is exact and the other four are
    // elsewhere.
    EXPECT_FALSE(evaluateGuess(board, std::string("\0\0\0\0\0", 5), secret));
    EXPECT_EQ(pattern(board.rows[0].cells), "EEXEE");
}

TEST(Marking, TouchesOnlyRowZero)
{
    PlayerBoard board;
    board.rows[1].cells[2] = MarkExact;
    board.rows[1].text = "OUD";
    board.rows[0].text = "NIEUW";
    // Row 0 gets new cells but keeps its text, since writing texts is the job of shiftHistory.
    evaluateGuess(board, "abcde", "edcba");
    EXPECT_EQ(board.rows[1].cells[2], MarkExact);
    EXPECT_EQ(board.rows[1].text, "OUD");
    EXPECT_EQ(board.rows[0].text, "NIEUW");
}

TEST(History, ShiftMovesTextsAndLooksButNotVisibility)
{
    PlayerBoard board;
    for (int row = 0; row < kBoardRows; ++row)
        board.rows[static_cast<std::size_t>(row)].text = std::string("R").append(std::to_string(row));
    board.rows[0].cells = markGuess("lepel", "appel"); // visible, E E X X X
    board.rows[1].cells[0] = MarkBlank;                 // hidden

    shiftHistory(board, "NIEUW");

    EXPECT_EQ(board.rows[0].text, "NIEUW");
    EXPECT_EQ(board.rows[1].text, "R0");
    EXPECT_EQ(board.rows[5].text, "R4");
    // Row 1 took row 0's looks but stays hidden.
    EXPECT_TRUE(hasLook(board.rows[1].cells[0], MarkElsewhere));
    EXPECT_TRUE(hasLook(board.rows[1].cells[4], MarkExact));
    EXPECT_FALSE(board.rows[1].cells[0].visible);
    // Row 0 keeps its cells as they were until the next marking.
    EXPECT_EQ(board.rows[0].cells, markGuess("lepel", "appel"));
}

TEST(History, SevenGuessesKeepTheLastSix)
{
    const std::string secret = "appel";
    const char *guesses[] = {"aaaaa", "bbbbb", "ppppp", "eeeee", "lllll", "apple", "lepel"};
    PlayerBoard board;
    int attempt = 0;
    for (const char *guess : guesses) {
        // The shift must come before the marking; the other way round, the new guess's marks would
        // move down to row 1, beside the previous guess's text.
        shiftHistory(board, upperCaseAscii(guess));
        ++attempt;
        // Attempts 2 to 6 uncover rows 1 to 5. The seventh is passed as 7 - 6 = 1, which uncovers
        // nothing more, as all rows are visible by then.
        revealRows(board, attempt > 6 ? attempt - 6 : attempt);
        evaluateGuess(board, guess, secret);
    }
    // Rows 0..5 hold guesses 7, 6, 5, 4, 3 and 2; the first is gone.
    for (int row = 0; row < kBoardRows; ++row) {
        const std::string guess = guesses[6 - row];
        const BoardRow &shown = board.rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(shown.text, upperCaseAscii(guess)) << "row " << row;
        // The marks are worked out afresh from the guess, so each row must still carry its own
        // marks after up to five shifts.
        const RowMarks expected = markGuess(guess, secret);
        for (std::size_t c = 0; c < kBoardColumns; ++c) {
            EXPECT_TRUE(hasLook(shown.cells[c], expected[c])) << "row " << row << " column " << c + 1;
            EXPECT_TRUE(shown.cells[c].visible) << "row " << row << " column " << c + 1;
        }
    }
}

TEST(History, RevealShowsOneRowPerAttemptAndNeverHides)
{
    // Indexed by attempt, with -1 for no row: attempts 2 to 6 uncover row attempt - 1. Attempt 1
    // uncovers nothing, because row 0 becomes visible when it is marked.
    const int expectedRow[] = {-1, -1, 1, 2, 3, 4, 5, -1};
    for (int attempt = 0; attempt <= 7; ++attempt) {
        PlayerBoard board;
        // One cell shown beforehand proves that revealing another row does not hide it.
        board.rows[3].cells[1].visible = true;
        revealRows(board, attempt);
        for (int row = 0; row < kBoardRows; ++row) {
            for (int c = 0; c < kBoardColumns; ++c) {
                const bool before = row == 3 && c == 1;
                const bool shown = board.rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(c)].visible;
                EXPECT_EQ(shown, before || row == expectedRow[attempt]) << "attempt " << attempt << " row " << row;
            }
        }
    }
}

TEST(History, ResetGivesAFreshBoard)
{
    PlayerBoard board;
    // Texts, marks and visibility are all changed first, so that a reset which forgets one of them
    // is noticed.
    shiftHistory(board, "ABCDE");
    evaluateGuess(board, "abcde", "abcde");
    revealRows(board, 2);
    resetBoard(board);
    EXPECT_EQ(board, PlayerBoard{});
    // Spells out what a fresh board is, because the comparison above would also pass if the
    // defaults themselves were wrong.
    for (const BoardRow &row : board.rows) {
        EXPECT_TRUE(row.text.empty());
        for (const CellMark &cell : row.cells)
            EXPECT_EQ(cell, MarkBlank);
    }
}

TEST(UpperCase, ConvertsOnlyAsciiLetters)
{
    EXPECT_EQ(upperCaseAscii("appel"), "APPEL");
    EXPECT_EQ(upperCaseAscii("aZ1_z"), "AZ1_Z");
    // The characters ` and { stand directly before a and after z in ASCII, so they catch a range
    // that is one too wide; the bytes above 127 must pass through unchanged.
    EXPECT_EQ(upperCaseAscii("\xe9t\xe9{`"), "\xe9T\xe9{`");
    EXPECT_EQ(upperCaseAscii(""), "");
}

} // namespace
