// The game window's controls against the designed layout: bounds, texts, fonts, colours, stacking, focus.
#include "main_window_support.h"

#include "wordduel/board_cell.h"
#include "wordduel/main_window.h"
#include "wordduel/row_label.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace wordduel {

namespace {

using testing_support::GameWindowTest;
using LayoutTest = GameWindowTest;

// One shape serves both tables below: n is the number in the object name, Shape<n> or Label<n>,
// and also the number passed to cell() or rowLabel(). The positions are relative to the client
// area.
struct Bounds
{
    int n, left, top, width, height;
};

// Shape<n> as designed; Shape13 and Shape14 sit off the grid.
const Bounds kCells[] = {
    {1, 40, 352, 50, 50}, {2, 88, 352, 54, 50}, {3, 136, 352, 54, 50}, {4, 184, 352, 58, 50}, {5, 240, 352, 55, 50},
    {6, 378, 352, 50, 50}, {7, 424, 352, 54, 50}, {8, 472, 352, 54, 50}, {9, 520, 352, 58, 50}, {10, 568, 352, 55, 50},
    {11, 40, 248, 50, 50}, {12, 88, 248, 54, 50}, {13, 138, 248, 54, 50}, {14, 185, 248, 58, 50}, {15, 240, 248, 55, 50},
    {16, 378, 248, 50, 50}, {17, 424, 248, 54, 50}, {18, 472, 248, 54, 50}, {19, 520, 248, 58, 50}, {20, 568, 248, 55, 50},
    {21, 40, 192, 50, 50}, {22, 88, 192, 54, 50}, {23, 136, 192, 54, 50}, {24, 184, 192, 58, 50}, {25, 240, 192, 55, 50},
    {26, 378, 192, 50, 50}, {27, 424, 192, 54, 50}, {28, 472, 192, 54, 50}, {29, 520, 192, 58, 50}, {30, 568, 192, 55, 50},
    {31, 40, 136, 50, 50}, {32, 88, 136, 54, 50}, {33, 136, 136, 54, 50}, {34, 184, 136, 58, 50}, {35, 240, 136, 55, 50},
    {36, 378, 136, 50, 50}, {37, 424, 136, 54, 50}, {38, 472, 136, 54, 50}, {39, 520, 136, 58, 50}, {40, 568, 136, 55, 50},
    {41, 40, 80, 50, 50}, {42, 88, 80, 54, 50}, {43, 136, 80, 54, 50}, {44, 184, 80, 58, 50}, {45, 240, 80, 55, 50},
    {46, 378, 80, 50, 50}, {47, 424, 80, 54, 50}, {48, 472, 80, 54, 50}, {49, 520, 80, 58, 50}, {50, 568, 80, 55, 50},
    {51, 40, 24, 50, 50}, {52, 88, 24, 54, 50}, {53, 136, 24, 54, 50}, {54, 184, 24, 58, 50}, {55, 240, 24, 55, 50},
    {56, 378, 24, 50, 50}, {57, 424, 24, 54, 50}, {58, 472, 24, 54, 50}, {59, 520, 24, 58, 50}, {60, 568, 24, 55, 50},
};

// Label<n>: each spans its row's cells, from the designed left edge.
const Bounds kRowLabels[] = {
    {1, 40, 352, 255, 60}, {2, 376, 352, 247, 60}, {3, 40, 248, 255, 60}, {4, 376, 248, 247, 60},
    {5, 40, 192, 255, 60}, {6, 376, 192, 247, 60}, {7, 40, 136, 255, 60}, {8, 376, 136, 247, 60},
    {9, 40, 80, 255, 60}, {10, 376, 80, 247, 60}, {11, 40, 24, 255, 60}, {12, 376, 24, 247, 60},
};

struct Control
{
    // The object name, by which the control is found among the client area's children.
    const char *name;
    int left, top, width, height; // 0 × 0: sized to its text
    // nullptr leaves the text unchecked, as for the two inputs, while "" demands an empty text, as
    // for the score labels.
    const char *text;
    int fontPixels;
};

const Control kControls[] = {
    {"Label15", 72, 434, 0, 0, "Invoer speler 1", 11},
    {"Label17", 400, 434, 0, 0, "Invoer speler 2", 11},
    {"Edit1", 72, 456, 177, 32, nullptr, 21},
    {"Edit2", 400, 456, 177, 32, nullptr, 21},
    {"Button1", 72, 504, 177, 49, "Speler1: Spel het woord", 11},
    {"Button2", 400, 504, 177, 49, "Speler2: Spel het woord", 11},
    {"Label13", 72, 568, 0, 0, "", 16},
    {"Label14", 400, 568, 0, 0, "", 16},
    {"Button4", 248, 568, 145, 25, "Kies nieuwe woorden", 11},
    {"Button3", 248, 600, 145, 25, "Stop spel", 11},
};

// Labels and buttons have no common text() in QWidget, so the type is tried at run time. Any other
// widget gives an empty string; the inputs never get here, as their rows hold no text.
QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(widget))
        return button->text();
    return {};
}

TEST_F(LayoutTest, WindowHasItsDesignedFrameCaptionAndColour)
{
    EXPECT_EQ(window->windowTitle(), "Vijfraad");
    // The frame geometry takes in the caption and borders, so it is the whole window that must
    // measure 690 by 686, not the area left for the controls.
    EXPECT_EQ(window->frameGeometry(), QRect(312, 39, 690, 686));
    EXPECT_EQ(window->clientArea()->palette().color(QPalette::Window), testing_support::desktopColour());
    // pixelSize() is -1 for a font sized in points, so this also fails if the size was not given
    // in pixels.
    EXPECT_EQ(window->font().pixelSize(), 11);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_NE(window->minimumSize(), window->maximumSize()); // sizable
}

TEST_F(LayoutTest, EveryCellHasItsDesignedBoundsAndStartsAsHiddenBlank)
{
    for (const Bounds &expected : kCells) {
        SCOPED_TRACE(expected.n);
        // Searching by type and object name and then comparing with cell(n) ties the two
        // numberings together: a cell stored under another number fails even if its bounds are
        // right.
        auto *cell = window->clientArea()->findChild<BoardCell *>(QStringLiteral("Shape%1").arg(expected.n));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell, window->cell(expected.n));
        EXPECT_EQ(cell->geometry(), QRect(expected.left, expected.top, expected.width, expected.height));
        // isHidden() rather than !isVisible(): a child can be invisible merely because its parent
        // is, but it counts as hidden only if it was itself kept from showing.
        EXPECT_TRUE(cell->isHidden());
        EXPECT_EQ(cell->shape(), BoardCell::Shape::Rectangle);
        EXPECT_EQ(cell->brushColour(), QColor(255, 255, 255));
    }
}

TEST_F(LayoutTest, EveryRowTextSpansItsRowInTheRowLetterFont)
{
    for (const Bounds &expected : kRowLabels) {
        SCOPED_TRACE(expected.n);
        auto *label = window->clientArea()->findChild<RowLabel *>(QStringLiteral("Label%1").arg(expected.n));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label, window->rowLabel(expected.n));
        // Label 1 runs from 40 to 295, where cell 5 ends (240 + 55). Label 2 starts at 376, two
        // pixels left of cell 6, and still ends with its row at 623 (568 + 55).
        EXPECT_EQ(label->geometry(), QRect(expected.left, expected.top, expected.width, expected.height));
        EXPECT_TRUE(label->text().isEmpty());
        EXPECT_EQ(label->font().pixelSize(), 67);
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }
}

TEST_F(LayoutTest, OtherControlsHaveTheirDesignedBoundsTextsAndFonts)
{
    for (const Control &expected : kControls) {
        SCOPED_TRACE(expected.name);
        auto *control = window->clientArea()->findChild<QWidget *>(QString::fromLatin1(expected.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), QPoint(expected.left, expected.top));
        // Without a designed size a label is sized to its text.
        const QSize size = expected.width > 0 ? QSize(expected.width, expected.height) : control->sizeHint();
        // The size hint comes from the control itself, because a text's extent varies with the
        // fonts of the machine and could not stand in the table as a number.
        EXPECT_EQ(control->size(), size);
        if (expected.text) {
            EXPECT_EQ(textOf(control), QString::fromLatin1(expected.text));
        }
        EXPECT_EQ(control->font().pixelSize(), expected.fontPixels);
    }
}

TEST_F(LayoutTest, InputCaptionsAndScoresAreYellowOnTheWindowColour)
{
    for (QLabel *label : {window->inputCaption(1), window->inputCaption(2), window->scoreLabel(1),
                          window->scoreLabel(2)}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // With no fill of its own the label lets the client area's colour show behind the yellow
        // text.
        EXPECT_FALSE(label->autoFillBackground());
    }
}

TEST_F(LayoutTest, InputsHoldAtMostFiveCharacters)
{
    // Five is also the number of cells in a row of the board.
    for (int player : {1, 2})
        EXPECT_EQ(window->edit(player)->maxLength(), 5);
}

TEST_F(LayoutTest, NoButtonIsADefaultButton)
{
    // The two properties are separate: in a dialog an auto-default button can become the default
    // by taking the focus, so isDefault() alone would not settle which button Enter presses.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(window->button(n)->autoDefault());
        EXPECT_FALSE(window->button(n)->isDefault());
    }
}

// Which cell of an overlapping pair lies on top, row by row; the design
// stacked three of player 2's rows with the right-hand cell on top.
struct RowStack
{
    // Cell numbers from left to right, so that entries i and i + 1 are neighbours that overlap.
    int cells[5];
    bool rightOnTop;
};

const RowStack kStacks[] = {
    {{1, 2, 3, 4, 5}, false},      {{6, 7, 8, 9, 10}, false},      {{11, 12, 13, 14, 15}, false},
    {{16, 17, 18, 19, 20}, true},  {{21, 22, 23, 24, 25}, false},  {{26, 27, 28, 29, 30}, false},
    {{31, 32, 33, 34, 35}, false}, {{36, 37, 38, 39, 40}, false},  {{41, 42, 43, 44, 45}, false},
    {{46, 47, 48, 49, 50}, true},  {{51, 52, 53, 54, 55}, false},  {{56, 57, 58, 59, 60}, true},
};

TEST_F(LayoutTest, OverlappingCellsAreStackedAsDesignedAndRowTextsLieOverAllCells)
{
    QWidget *client = window->clientArea();
    // childAt() passes over hidden widgets, and the cells start hidden.
    for (int n = 1; n <= 60; ++n)
        window->cell(n)->show();
    for (const RowStack &row : kStacks) {
        for (int i = 0; i + 1 < 5; ++i) {
            BoardCell *left = window->cell(row.cells[i]);
            BoardCell *right = window->cell(row.cells[i + 1]);
            SCOPED_TRACE(left->objectName().toStdString());
            // Cell 1 covers x 40 to 89 and cell 2 starts at 88, so they share a strip two pixels
            // wide, and the point probed is (88, 376).
            const QRect overlap = left->geometry() & right->geometry();
            ASSERT_FALSE(overlap.isEmpty());
            // The row labels cover the same points and stand higher, yet a cell must be the
            // answer. So this also relies on childAt() passing over the labels, as it does for
            // widgets transparent to the mouse.
            EXPECT_EQ(client->childAt(overlap.center()), row.rightOnTop ? right : left);
        }
    }
    // Among sibling widgets the order of children() is the stacking order, the last on top. Both
    // searches start beyond the possible indexes, -1 and the list's size, so that the first widget
    // found replaces them.
    qsizetype highestCell = -1;
    qsizetype lowestRowLabel = client->children().size();
    for (int n = 1; n <= 60; ++n)
        highestCell = std::max(highestCell, client->children().indexOf(window->cell(n)));
    // A row label that is not a direct child of the client area gives index -1 and so fails the
    // comparison below.
    for (int m = 1; m <= 12; ++m)
        lowestRowLabel = std::min(lowestRowLabel, client->children().indexOf(window->rowLabel(m)));
    EXPECT_LT(highestCell, lowestRowLabel);
}

TEST_F(LayoutTest, ControlsKeepTheirPlacesAndScrollBarsAppearWhenTheWindowShrinks)
{
    // The geometry is relative to the client area, so scrolling that area does not alter it; only
    // moving or resizing the button inside it would.
    const QRect stop = window->button(3)->geometry();
    // Too small both ways: the controls reach x 623 and y 625, so each scroll bar is needed.
    window->resize(400, 300);
    // The scroll bars may be updated only by events still queued after the resize, so these are
    // handled before anything is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window->verticalScrollBar()->isVisible());
    EXPECT_EQ(window->button(3)->geometry(), stop);

    // Larger than the designed 690 by 686, so there is nothing to scroll, and contents that were
    // centred or stretched to fill the window would show up as moved.
    window->resize(900, 800);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(window->verticalScrollBar()->isVisible());
    EXPECT_EQ(window->button(3)->geometry(), stop);
    EXPECT_EQ(window->cell(60)->geometry(), QRect(568, 24, 55, 50));
}

TEST_F(LayoutTest, FocusStartsOnButton1AndFollowsTheDesignedOrder)
{
    // focusWidget() is null while none of the application's windows is active, so the checks must
    // wait for activation.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->button(1));

    // The chain as designed, disabled controls included.
    const QList<QWidget *> designed{window->edit(1),   window->edit(2),   window->button(2),
                                    window->button(3), window->button(4), window->button(1)};
    QList<QWidget *> chain;
    // The chain is a ring. Starting after button 1 and expecting it last makes the six entries
    // cover one full round: an extra Tab stop would push button 1 off the end, and a missing one
    // would make the walk begin a second round.
    for (QWidget *w = window->button(1)->nextInFocusChain(); chain.size() < designed.size();
         w = w->nextInFocusChain()) {
        // The ring also holds widgets that Tab never stops at. Testing the bit, not equality,
        // accepts policies such as StrongFocus that include TabFocus.
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
    }
    EXPECT_EQ(chain, designed);

    // Tab skips the disabled guess button of the player who is not to play.
    const QList<QWidget *> tabbed{window->edit(1), window->edit(2), window->button(3), window->button(4),
                                  window->button(1)};
    // Five presses go once round from button 1 back to it, each key sent to whichever control has
    // the focus by then.
    for (QWidget *expected : tabbed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
}

TEST_F(LayoutTest, AskingForAControlThatDoesNotExistIsAClearError)
{
    // The numbers tried lie just outside the valid ones, where an off-by-one in a range check
    // would show.
    EXPECT_THROW(window->cell(0), std::out_of_range);
    EXPECT_THROW(window->cell(61), std::out_of_range);
    EXPECT_THROW(window->rowLabel(13), std::out_of_range);
    EXPECT_THROW(window->edit(3), std::out_of_range);
    EXPECT_THROW(window->button(5), std::out_of_range);
    EXPECT_THROW(window->scoreLabel(0), std::out_of_range);
    EXPECT_THROW(TForm1::cellNumber(1, 6, 1), std::out_of_range);
    // EXPECT_THROW does not hand over the exception, so the call is repeated to read its message.
    // If it did not throw here, nothing in this block would fail, but the same call above would
    // have.
    try {
        window->cell(61);
    } catch (const std::out_of_range &error) {
        EXPECT_STREQ(error.what(), "cell number must be 1 to 60, not 61");
    }
}

} // namespace

} // namespace wordduel
