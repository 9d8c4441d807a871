// Each player's board as one named group of its shown cells for assistive technology, whatever the widgets' stacking.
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
// this object only tells assistive technology which cells belong together
// and in which order they are read.
class BoardGroup : public QObject
{
    Q_OBJECT

public:
    // cells in reading order, all children of area; the group becomes a
    // child of area too.
    BoardGroup(const QString &name, const QList<BoardCell *> &cells, QWidget *area);

    QString name() const { return m_name; }
    QWidget *area() const;
    QList<BoardCell *> cells() const { return m_cells; }
    bool contains(const BoardCell *cell) const;
    // What assistive technology is offered: the cells not hidden, in reading order.
    QList<BoardCell *> shownCells() const;

    // Tells assistive technology, if any listens, when the offered cells
    // changed since the last call.
    void announceChanges();

    // The group of area that holds cell, or none.
    static BoardGroup *of(const BoardCell *cell);

private:
    QString m_name;
    QList<BoardCell *> m_cells;
    QList<BoardCell *> m_announced;
};

// Makes assistive technology see area's board groups, its other controls
// beside them, and no cell outside its group. Call once area's groups exist.
void exposeBoardGroups(QWidget *area);

} // namespace wordduel

#endif
