// Builds a player's board as designed and shows the session's board on it, naming every cell for a screen reader.
#include "board_view.h"

#include "board_accessibility.h"
#include "board_cell.h"
#include "row_label.h"

#include "wordduel/kit/colours.h"
#include "wordduel/kit/colour_contrast.h"
#include "wordduel/kit/row_letter_font.h"

#include <QList>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace wordduel {

using namespace main_window_layout;

namespace {

QColor colourOf(game::CellColour colour)
{
    switch (colour) {
    case game::CellColour::clRed:
        return clRed;
    case game::CellColour::clYellow:
        return clYellow;
    case game::CellColour::clBackground:
        return clBackground;
    case game::CellColour::clWhite:
        break;
    }
    return clWhite;
}

BoardCell::Shape shapeOf(game::CellShape shape)
{
    return shape == game::CellShape::stCircle ? BoardCell::Shape::Circle : BoardCell::Shape::Rectangle;
}

// A letter stands on its cell, or on the window's ground where the cell is hidden: the
// window text where that reads on it as large text does, else black or white.
QColor letterColour(const game::CellMark &mark)
{
    const QColor ground = mark.visible ? colourOf(mark.colour) : clBackground;
    return readableTextColour(clWindowText, ground, kLargeTextContrast, clWindowText);
}

void checkRange(int value, int first, int last, const char *what)
{
    if (value < first || value > last) {
        throw std::out_of_range(std::string(what) + " must be " + std::to_string(first) + " to "
                                + std::to_string(last) + ", not " + std::to_string(value));
    }
}

std::size_t cellIndex(int row, int column)
{
    return static_cast<std::size_t>(row * kColumns + column - 1);
}

} // namespace

BoardView::BoardView(int player)
    : m_player(player)
{
}

BoardView::Boards BoardView::createBoards(QWidget &area)
{
    Boards boards;
    for (int player = 1; player <= kPlayers; ++player)
        boards[static_cast<std::size_t>(player - 1)].reset(new BoardView(player));
    for (int row = 0; row < kRows; ++row) {
        for (const auto &board : boards)
            board->createCells(area, row);
    }
    for (int row = 0; row < kRows; ++row) {
        for (const auto &board : boards)
            board->createRowLabel(area, row);
    }
    for (const auto &board : boards)
        board->createGroup(area);
    exposeBoardGroups(&area);
    return boards;
}

void BoardView::createCells(QWidget &area, int row)
{
    for (int column = 1; column <= kColumns; ++column) {
        auto *shape = new BoardCell(&area);
        shape->setObjectName(QStringLiteral("Shape%1").arg(cellNumber(m_player, row, column)));
        shape->setGeometry(cellLeft(m_player, row, column), kRowTops[row], kColumnWidths[column - 1], kCellHeight);
        shape->hide();
        m_cells[cellIndex(row, column)] = shape;
    }
    // Raising one after the other leaves the last one raised on top.
    for (int i = 0; i < kColumns; ++i) {
        const int column = rightCellOnTop(m_player, row) ? i + 1 : kColumns - i;
        cell(row, column)->raise();
    }
}

void BoardView::createRowLabel(QWidget &area, int row)
{
    auto *label = new RowLabel(&area);
    label->setObjectName(QStringLiteral("Label%1").arg(rowLabelNumber(m_player, row)));
    label->setFont(rowLetterFont(kRowLetterHeight));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, clWindowText);
    label->setPalette(colours);
    // The label spans its row's cells, so every letter can stand over its own.
    const int left = kRowLabelLefts[m_player - 1];
    const QRect last = cell(row, kColumns)->geometry();
    label->setGeometry(left, kRowTops[row], last.right() + 1 - left, kRowLabelHeight);
    QList<qreal> centres;
    for (int column = 1; column <= kColumns; ++column) {
        const QRect bounds = cell(row, column)->geometry();
        centres.append(bounds.left() - left + bounds.width() / 2.0);
    }
    label->setCells(centres, kCellHeight);
    label->raise();
    m_rowLabels[static_cast<std::size_t>(row)] = label;
}

void BoardView::createGroup(QWidget &area)
{
    // Read row by row, the oldest at the top first, each left to right: the
    // table's rows top to bottom, as a sighted player sees them.
    QList<BoardCell *> cells;
    for (int row = kRows - 1; row >= 0; --row) {
        for (int column = 1; column <= kColumns; ++column)
            cells.append(cell(row, column));
    }
    m_group = new BoardGroup(QStringLiteral("Bord speler %1").arg(m_player), cells, kColumns, &area);
}

BoardCell *BoardView::cell(int row, int column) const
{
    checkRange(row, 0, kRows - 1, "row");
    checkRange(column, 1, kColumns, "column");
    return m_cells[cellIndex(row, column)];
}

RowLabel *BoardView::rowLabel(int row) const
{
    checkRange(row, 0, kRows - 1, "row");
    return m_rowLabels[static_cast<std::size_t>(row)];
}

void BoardView::refresh(const game::PlayerBoard &board)
{
    for (int row = 0; row < kRows; ++row) {
        const game::BoardRow &marks = board.rows[static_cast<std::size_t>(row)];
        QList<QColor> letterColours;
        for (int column = 1; column <= kColumns; ++column) {
            const game::CellMark &mark = marks.cells[static_cast<std::size_t>(column - 1)];
            BoardCell *shape = cell(row, column);
            shape->setShape(shapeOf(mark.shape));
            shape->setBrushColour(colourOf(mark.colour));
            // Colour is never the only cue: the shapes differ, and the letter
            // and its mark are spoken. Each changed name is announced, so set
            // only what changed, and before the cell shows.
            const QString tip = mark.visible ? markName(mark) : QString();
            if (shape->toolTip() != tip)
                shape->setToolTip(tip);
            const QString spoken = cellName(marks, column);
            if (shape->accessibleName() != spoken)
                shape->setAccessibleName(spoken);
            shape->setVisible(mark.visible);
            letterColours.append(letterColour(mark));
        }
        RowLabel *label = rowLabel(row);
        label->setLetterColours(letterColours);
        label->setText(QString::fromLatin1(marks.text.data(), static_cast<qsizetype>(marks.text.size())));
    }
    m_group->announceChanges();
}

QString BoardView::cellName(const game::BoardRow &row, int column)
{
    checkRange(column, 1, kColumns, "column");
    const auto index = static_cast<std::size_t>(column - 1);
    const game::CellMark &mark = row.cells[index];
    if (!mark.visible)
        return QString();
    const QString said = markName(mark);
    if (index >= row.text.size())
        return said;
    const QChar letter(static_cast<unsigned char>(row.text[index]));
    // A space draws nothing, so it is said by name.
    const QString spokenLetter = letter.isSpace() ? QStringLiteral("Spatie") : QString(letter);
    if (said.isEmpty())
        return spokenLetter;
    return spokenLetter + QStringLiteral(", ") + said.front().toLower() + said.mid(1);
}

QString BoardView::markName(const game::CellMark &mark)
{
    if (game::hasLook(mark, game::MarkExact))
        return QStringLiteral("Goede plek");
    if (game::hasLook(mark, game::MarkElsewhere))
        return QStringLiteral("Elders in het woord");
    if (game::hasLook(mark, game::MarkAbsent))
        return QStringLiteral("Niet in het woord");
    // A history row revealed after an empty guess shows the blank look.
    if (game::hasLook(mark, game::MarkBlank))
        return QStringLiteral("Leeg vak");
    return QString();
}

} // namespace wordduel
