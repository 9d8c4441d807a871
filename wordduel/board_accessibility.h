// Each player's board as one named table of its cells for assistive technology, whatever the widgets' stacking.
#ifndef WORDDUEL_BOARD_ACCESSIBILITY_H
#define WORDDUEL_BOARD_ACCESSIBILITY_H

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace wordduel {

class BoardCell;

// The cells of a board stay children of the window's client area, stacked
// with the other board's cells and under the row texts, as they are drawn;
// this object only tells assistive technology which cells belong together,
// in which order they are read, and where each stands in the board's table.
class BoardGroup : public QObject
{
    Q_OBJECT

public:
    // cells in reading order, which is the table's row by row, columns to a
    // row, all children of area; the group becomes a child of area too.
    BoardGroup(const QString &name, const QList<BoardCell *> &cells, int columns, QWidget *area);

    QString name() const { return m_name; }
    QWidget *area() const;
    QList<BoardCell *> cells() const { return m_cells; }
    bool contains(const BoardCell *cell) const;
    // What assistive technology is offered as children: the cells not
    // hidden, in reading order.
    QList<BoardCell *> shownCells() const;

    // The table holds every cell, hidden or not, so that its rows and
    // columns stay those the player sees; row and column count from 0.
    int rowCount() const;
    int columnCount() const { return m_columns; }
    // The cell there, or none outside the table.
    BoardCell *cellAt(int row, int column) const;
    // Where cell stands, or -1 for a cell not in the group.
    int rowOf(const BoardCell *cell) const;
    int columnOf(const BoardCell *cell) const;

    // Tells assistive technology, if any listens, when the offered cells
    // changed since the last call.
    void announceChanges();

    // The group of area that holds cell, or none.
    static BoardGroup *of(const BoardCell *cell);

private:
    QString m_name;
    QList<BoardCell *> m_cells;
    int m_columns;
    QList<BoardCell *> m_announced;
};

// Makes assistive technology see area's board groups, its other controls
// beside them, and no cell outside its group. Call once area's groups exist.
void exposeBoardGroups(QWidget *area);

} // namespace wordduel

#endif
