// What assistive technology is offered by the game window: cell names, the board groups, named inputs, editable text.
#include "main_window_support.h"

#include "wordduel/board_cell.h"
#include "wordduel/board_view.h"
#include "wordduel/main_window.h"
#include "wordduel/row_label.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>
#include <stdexcept>

namespace wordduel {

namespace {

using testing_support::GameWindowTest;
using testing_support::typeAndGuess;
using AccessibilityTest = GameWindowTest;

// The two cases that use it expect "Leeg vak" without a letter and "B, leeg vak" with one. It
// differs in its last value from the red look in the final case, where false makes the name empty
// whatever the colour.
constexpr game::CellMark kShownBlank{game::CellShape::stRectangle, game::CellColour::clWhite, true};

// One case for cellName: a row's text, the mark put in a single column of it, and the name
// expected for that column.
struct NamedCell
{
    const char *what;
    const char *rowText; // single bytes, as the session keeps them
    game::CellMark mark;
    // Counted from 1, as cellName takes it, while the row's cells are indexed from 0.
    int column;
    // A different encoding from rowText, so a letter above ASCII differs in bytes: 0xE9 in the row
    // is expected as the two bytes C3 A9 here.
    const char *name; // UTF-8
};

// The cases cover a letter with each mark, a column past the end of the text and cells that are
// not shown. "AB" has nothing in column 3, so the mark stands alone and takes the capital: "Niet
// in het woord".
const NamedCell kNamedCells[] = {
    {"exact letter", "KAPEL", game::MarkExact, 3, "P, goede plek"},
    {"letter elsewhere", "KAPEL", game::MarkElsewhere, 2, "A, elders in het woord"},
    {"absent letter", "KAPEL", game::MarkAbsent, 1, "K, niet in het woord"},
    {"last column", "KAPEL", game::MarkExact, 5, "L, goede plek"},
    {"no letter past a short guess", "AB", game::MarkAbsent, 3, "Niet in het woord"},
    {"blank look of an empty guess", "", kShownBlank, 1, "Leeg vak"},
    {"letter on a blank look", "AB", kShownBlank, 2, "B, leeg vak"},
    {"a space is said by name", "A B", game::MarkAbsent, 2, "Spatie, niet in het woord"},
    {"a single-byte letter as it is", "\xe9TUDE", game::MarkExact, 1, "\xc3\xa9, goede plek"},
    {"hidden cell", "KAPEL", game::MarkBlank, 1, ""},
    {"hidden cell with a revealed look", "KAPEL", {game::CellShape::stRectangle, game::CellColour::clRed, false}, 1, ""},
};

TEST(CellNameTest, LetterFirstThenItsMarkAndOnlyTheMarkWithoutALetter)
{
    for (const NamedCell &cell : kNamedCells) {
        SCOPED_TRACE(cell.what);
        game::BoardRow row;
        row.text = cell.rowText;
        // Column 5 lands in cells[4]. Each case starts from a fresh row, so no mark carries over
        // from the case before.
        row.cells[static_cast<std::size_t>(cell.column - 1)] = cell.mark;
        EXPECT_EQ(BoardView::cellName(row, cell.column), QString::fromUtf8(cell.name));
    }
    // A row has five columns, so 6 is the first column past the end. It must throw and not give an
    // empty name, which would look like a hidden cell.
    EXPECT_THROW(BoardView::cellName(game::BoardRow{}, 6), std::out_of_range);
}

// Throws where Qt would return null, so callers can use the result unchecked and a missing
// interface fails the test with a message. Qt owns the interface; callers must not delete it.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        throw std::runtime_error("no accessible interface");
    return iface;
}

// Collects the names in child order, so comparing the list also checks the order. Each child below
// childCount() is dereferenced, so a null one would crash here.
QStringList childNames(QAccessibleInterface *iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

// Accessible rectangles are in screen coordinates, while a widget's geometry() is relative to its
// parent, hence the mapping before the two are compared.
QRect onScreen(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

class BoardGroupTest : public AccessibilityTest
{
protected:
    // Player 1 guesses "could" against "loved" twice, player 2 "vowil"
    // against "motel" once: rows 0 and 1 of board 1 and row 0 of board 2 show.
    void SetUp() override
    {
        // The base fixture goes first, because window and dialogs are used straight after it.
        AccessibilityTest::SetUp();
        // The guesses must alternate: a wrong guess disables the guesser's button and enables the
        // other player's, so two in a row by player 1 would not both count.
        typeAndGuess(*window, 1, QStringLiteral("could"));
        typeAndGuess(*window, 2, QStringLiteral("vowil"));
        typeAndGuess(*window, 1, QStringLiteral("could"));
        // Wrong guesses open no message. One here would mean a guess had won or had arrived empty,
        // and the tests would start from another board; the fatal check keeps their bodies from
        // running.
        ASSERT_TRUE(dialogs->seen.empty());
        client = accessible(window->clientArea());
    }

    // Relies on the two groups being the client area's first children: player 1 at index 0, player
    // 2 at index 1.
    QAccessibleInterface *board(int player) const { return client->child(player - 1); }

    QAccessibleInterface *client = nullptr;
};

TEST_F(BoardGroupTest, EachBoardIsOneNamedGroupBesideTheOtherControls)
{
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        QAccessibleInterface *group = board(player);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->role(), QAccessible::Table);
        EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Bord speler %1").arg(player));
        EXPECT_EQ(group->parent(), client);
        EXPECT_EQ(client->indexOfChild(group), player - 1);
        EXPECT_FALSE(group->state().invisible);
        // The group stands where the board is drawn.
        const QRect first = onScreen(window->cell(TForm1::cellNumber(player, 5, 1)));
        // Row 5 is drawn at the top and row 0 at the bottom, so these are opposite corners and
        // their union spans the whole board. The rectangle therefore includes the rows still
        // hidden, not just the guessed ones.
        const QRect last = onScreen(window->cell(TForm1::cellNumber(player, 0, 5)));
        EXPECT_EQ(group->rect(), first.united(last));
    }

    // Besides the groups the area offers every other control, and no cell.
    QList<QObject *> offered;
    // Indexes 0 and 1 are the board groups, so the other controls start at 2.
    for (int i = 2; i < client->childCount(); ++i) {
        QAccessibleInterface *child = client->child(i);
        EXPECT_EQ(child->parent(), client);
        EXPECT_EQ(client->indexOfChild(child), i);
        EXPECT_EQ(qobject_cast<BoardCell *>(child->object()), nullptr) << child->object()->objectName().toStdString();
        offered << child->object();
    }
    QList<QObject *> controls;
    // Direct children only, so that widgets nested inside a control are not counted. The list
    // comparison below also requires the same order.
    for (QWidget *widget : window->clientArea()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<BoardCell *>(widget))
            controls << widget;
    }
    EXPECT_EQ(offered, controls);
    // The tests reach 12 row labels, 4 buttons and, for each of two players, an input, a caption
    // and a score label, which makes 22. The fixed count catches a control missing from both
    // lists.
    EXPECT_EQ(controls.size(), 12 + 6 + 4);
}

TEST_F(BoardGroupTest, AGroupOffersItsShownCellsOldestRowFirstEachLeftToRight)
{
    // Cell numbers run across both boards: 1 to 5 are row 0 of board 1, 6 to 10 row 0 of board 2,
    // and 11 to 15 row 1 of board 1. The older guess stands in row 1, so 11 comes before 1.
    const std::vector<int> shown[] = {{11, 12, 13, 14, 15, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    const QStringList names[] = {
        {"C, niet in het woord", "O, goede plek", "U, niet in het woord", "L, elders in het woord", "D, goede plek",
         "C, niet in het woord", "O, goede plek", "U, niet in het woord", "L, elders in het woord", "D, goede plek"},
        {"V, niet in het woord", "O, goede plek", "W, niet in het woord", "I, niet in het woord", "L, goede plek"},
    };
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        QAccessibleInterface *group = board(player);
        // Fatal, because the loop below uses the child index to read the expected cells; an extra
        // child would read past their end.
        ASSERT_EQ(group->childCount(), static_cast<int>(shown[player - 1].size()));
        EXPECT_EQ(childNames(group), names[player - 1]);
        for (int i = 0; i < group->childCount(); ++i) {
            QAccessibleInterface *cell = group->child(i);
            BoardCell *widget = window->cell(shown[player - 1][static_cast<std::size_t>(i)]);
            SCOPED_TRACE(widget->objectName().toStdString());
            // Player 1's two rows have identical names, so only the widget behind each child
            // proves that the rows come in the right order.
            EXPECT_EQ(cell->object(), widget);
            EXPECT_EQ(cell->parent(), group);
            EXPECT_EQ(group->indexOfChild(cell), i);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_FALSE(cell->state().invisible);
            EXPECT_EQ(cell->rect(), onScreen(widget));
            // The tooltip's mark is not read a second time.
            EXPECT_TRUE(cell->text(QAccessible::Description).isEmpty());
        }
    }
    // A hidden cell is in no group, and says nothing.
    QAccessibleInterface *hidden = accessible(window->cell(21));
    // Cell 21 is in row 2 of board 1, just above the two guessed rows. It still has an interface
    // of its own, but the group does not count it as a child.
    EXPECT_EQ(board(1)->indexOfChild(hidden), -1);
    EXPECT_TRUE(hidden->text(QAccessible::Name).isEmpty());

    // Where two cells overlap, the one drawn on top is found there.
    const QRect overlap = onScreen(window->cell(2)).intersected(onScreen(window->cell(3)));
    // Without an overlap the point tested below would prove nothing about which cell is on top.
    ASSERT_FALSE(overlap.isEmpty());
    // The lower-numbered neighbour wins the shared area. Asked at the same point, the client area
    // answers with the group and not the cell, so a lookup goes down one level at a time.
    EXPECT_EQ(board(1)->childAt(overlap.center().x(), overlap.center().y())->object(), window->cell(2));
    EXPECT_EQ(client->childAt(overlap.center().x(), overlap.center().y()), board(1));
}

// The rows of a board's table from the top, as drawn: row 5 of the board
// first, the newest guess, row 0, last.
BoardCell *drawnAt(const TForm1 &window, int player, int tableRow, int tableColumn)
{
    // Flips the row and moves the column from base 0 to base 1. For player 1, table row 4, column
    // 0 becomes board row 1, column 1, which is cell 11.
    return window.cell(TForm1::cellNumber(player, 5 - tableRow, tableColumn + 1));
}

TEST_F(BoardGroupTest, EachBoardIsATableOfEveryCellAsDrawnWithItsShownCellsAsChildren)
{
    // Player 1 guessed the same word twice.
    const QStringList shownRows[] = {
        {"C, niet in het woord", "O, goede plek", "U, niet in het woord", "L, elders in het woord", "D, goede plek"},
        {"V, niet in het woord", "O, goede plek", "W, niet in het woord", "I, niet in het woord", "L, goede plek"},
    };
    // Guesses fill the table from the bottom: player 1's two take rows 4 and 5, player 2's one
    // takes row 5.
    const int firstShownRow[] = {4, 5};
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        QAccessibleInterface *group = board(player);
        QAccessibleTableInterface *table = group->tableInterface();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rowCount(), 6);
        EXPECT_EQ(table->columnCount(), 5);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 5; ++column) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
                QAccessibleInterface *cell = table->cellAt(row, column);
                ASSERT_NE(cell, nullptr);
                BoardCell *widget = drawnAt(*window, player, row, column);
                EXPECT_EQ(cell->object(), widget);
                // This holds for hidden cells too: they name the group as parent although its
                // indexOfChild gives -1 for them.
                EXPECT_EQ(cell->parent(), group);
                // Rows run down the screen and columns across it.
                if (row > 0)
                    EXPECT_GT(widget->y(), drawnAt(*window, player, row - 1, column)->y());
                if (column > 0)
                    EXPECT_GT(widget->x(), drawnAt(*window, player, row, column - 1)->x());
                QAccessibleTableCellInterface *where = cell->tableCellInterface();
                ASSERT_NE(where, nullptr);
                EXPECT_EQ(where->rowIndex(), row);
                EXPECT_EQ(where->columnIndex(), column);
                EXPECT_EQ(where->rowExtent(), 1);
                EXPECT_EQ(where->columnExtent(), 1);
                EXPECT_EQ(where->table(), group);
                EXPECT_FALSE(where->isSelected());
                const bool shown = row >= firstShownRow[player - 1];
                EXPECT_EQ(cell->state().invisible, !shown);
                if (shown) {
                    // The same cell as the child a screen reader reaches it by, with the same name.
                    const int index = (row - firstShownRow[player - 1]) * 5 + column;
                    // The child index counts from the first shown row. On board 1, row 5, column 2
                    // gives (5 - 4) * 5 + 2 = 7, the U of the newer guess in cell 3.
                    EXPECT_EQ(group->indexOfChild(cell), index);
                    EXPECT_EQ(group->child(index), cell);
                    EXPECT_EQ(cell->text(QAccessible::Name), shownRows[player - 1][column]);
                } else {
                    EXPECT_EQ(group->indexOfChild(cell), -1);
                    EXPECT_TRUE(cell->text(QAccessible::Name).isEmpty());
                }
            }
        }
        // One step outside each of the four edges. The answer must be null, not the nearest cell.
        for (const auto &[row, column] : {std::pair{-1, 0}, {6, 0}, {0, -1}, {0, 5}})
            EXPECT_EQ(table->cellAt(row, column), nullptr) << row << ", " << column;
        EXPECT_EQ(table->selectedCellCount(), 0);
        // Row 5 exists and is shown on both boards, so the refusal comes from the table having no
        // selection and not from a bad index.
        EXPECT_FALSE(table->selectRow(5));
        EXPECT_EQ(table->selectedRowCount(), 0);
    }
}

TEST_F(BoardGroupTest, NewWordsEmptyTheGroups)
{
    // Button 4 starts new words, which hides the cells of the last round.
    QTest::mouseClick(window->button(4), Qt::LeftButton);
    EXPECT_EQ(board(1)->childCount(), 0);
    EXPECT_EQ(board(2)->childCount(), 0);
    EXPECT_EQ(board(1)->child(0), nullptr);
}

TEST_F(AccessibilityTest, InputsAreNamedByTheirCaptionsAndScoresAreReadableLabels)
{
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        QAccessibleInterface *input = accessible(window->edit(player));
        EXPECT_EQ(input->role(), QAccessible::EditableText);
        EXPECT_EQ(input->text(QAccessible::Name), QStringLiteral("Invoer speler %1").arg(player));
        // The buddy link is what lets Qt name the input after its caption and report the caption
        // as its label, the relation looked for below.
        EXPECT_EQ(window->inputCaption(player)->buddy(), window->edit(player));
        bool labelled = false;
        for (const auto &relation : input->relations(QAccessible::Label))
            labelled |= relation.first->object() == window->inputCaption(player);
        EXPECT_TRUE(labelled);
    }
    // Player 1's wrong guess passes the turn, so player 2's "motel" counts and wins the first
    // point.
    typeAndGuess(*window, 1, QStringLiteral("could"));
    typeAndGuess(*window, 2, QStringLiteral("motel"));
    QAccessibleInterface *score = accessible(window->scoreLabel(2));
    EXPECT_EQ(score->role(), QAccessible::StaticText);
    // The leading space is part of player 2's score text.
    EXPECT_EQ(score->text(QAccessible::Name), " De score speler 2 is 1");
}

struct TextChange
{
    const char *what;
    // Takes both the widget and its interface, so the same checks serve edits by assistive
    // technology and by the program itself.
    std::function<void(QLineEdit *, QAccessibleEditableTextInterface *)> change;
    QString shown;      // what the input shows afterwards
    // Single bytes, unlike shown: the ü of "über" is one byte, FC, here.
    std::string kept;   // what the session will guess
};

TEST_F(AccessibilityTest, TextSetFromOutsideIsWhatTheSessionGuessesOrIsRefused)
{
    // Player 1's input starts with the hint "l".
    const TextChange changes[] = {
        {"replaced through AT-SPI", [](QLineEdit *, auto *text) { text->replaceText(0, 1, QStringLiteral("lepel")); },
         QStringLiteral("lepel"), "lepel"},
        {"inserted through AT-SPI", [](QLineEdit *, auto *text) { text->insertText(1, QStringLiteral("ove")); },
         QStringLiteral("love"), "love"},
        {"deleted through AT-SPI", [](QLineEdit *, auto *text) { text->deleteText(0, 1); }, QString(), ""},
        {"too long: cut at five", [](QLineEdit *, auto *text) { text->replaceText(0, 1, QStringLiteral("lepelaar")); },
         QStringLiteral("lepel"), "lepel"},
        {"single-byte letters", [](QLineEdit *, auto *text) { text->replaceText(0, 1, QString::fromUtf8("\xc3\xbc" "ber")); },
         QString::fromUtf8("\xc3\xbc" "ber"), "\xfc" "ber"},
        {"a character the game cannot hold is refused",
         [](QLineEdit *, auto *text) { text->replaceText(0, 1, QString::fromUtf8("\xe2\x82\xac" "uro")); },
         QStringLiteral("l"), "l"},
        {"a control character is refused", [](QLineEdit *, auto *text) { text->insertText(1, QStringLiteral("\t")); },
         QStringLiteral("l"), "l"},
        {"set by the program", [](QLineEdit *edit, auto *) { edit->setText(QStringLiteral("lemen")); },
         QStringLiteral("lemen"), "lemen"},
    };
    QLineEdit *edit = window->edit(1);
    QAccessibleEditableTextInterface *text = accessible(edit)->editableTextInterface();
    ASSERT_NE(text, nullptr);
    for (const TextChange &change : changes) {
        SCOPED_TRACE(change.what);
        // Each case starts from the one letter "l", so replacing 0 to 1 replaces the whole text
        // and inserting at 1 appends.
        edit->setText(QStringLiteral("l"));
        // Shows that the reset reached the session. Otherwise the refused cases, which expect "l"
        // again, could pass or fail on what an earlier case left behind.
        ASSERT_EQ(window->session().inputText(1), "l");
        change.change(edit, text);
        EXPECT_EQ(edit->text(), change.shown);
        EXPECT_EQ(window->session().inputText(1), change.kept);
    }

    // What the box shows is what is guessed.
    text->replaceText(0, edit->text().size(), QStringLiteral("lepel"));
    // Setting text makes no guess, so it is still player 1's turn and button 1 is enabled.
    QTest::mouseClick(window->button(1), Qt::LeftButton);
    EXPECT_EQ(window->rowLabel(1)->text(), "LEPEL");
    // Against "loved" each letter is judged on its own: the first L and second E are exact, yet
    // the other L and E still count as elsewhere, though the word has only one of each.
    EXPECT_EQ(childNames(accessible(window->clientArea())->child(0)),
              (QStringList{"L, goede plek", "E, elders in het woord", "P, niet in het woord", "E, goede plek",
                           "L, elders in het woord"}));
}

} // namespace

} // namespace wordduel
