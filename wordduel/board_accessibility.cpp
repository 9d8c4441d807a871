// Accessible interfaces that regroup the board cells by player, as a table each, without moving a single widget.
#include "board_accessibility.h"

#include "board_cell.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>

#include <mutex>
#include <utility>

namespace wordduel {

namespace {

QList<BoardGroup *> groupsOf(const QObject *area)
{
    return area ? area->findChildren<BoardGroup *>(QString(), Qt::FindDirectChildrenOnly) : QList<BoardGroup *>();
}

// The client area: its two boards in place of the sixty cells, then the
// other controls as Qt would list them.
class BoardAreaAccessible : public QAccessibleWidget
{
public:
    explicit BoardAreaAccessible(QWidget *area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    int childCount() const override { return static_cast<int>(offered().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QObject *> children = offered();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(offered().indexOf(child->object()));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // What the mouse would reach there, a cell answering for its board.
        auto *area = static_cast<QWidget *>(object());
        QWidget *hit = area->childAt(area->mapFromGlobal(QPoint(x, y)));
        while (hit && hit->parentWidget() != area)
            hit = hit->parentWidget();
        if (auto *cell = qobject_cast<BoardCell *>(hit)) {
            BoardGroup *group = BoardGroup::of(cell);
            return group ? QAccessible::queryAccessibleInterface(group) : nullptr;
        }
        return hit ? QAccessible::queryAccessibleInterface(hit) : nullptr;
    }

private:
    QList<QObject *> offered() const
    {
        QList<QObject *> result;
        for (BoardGroup *group : groupsOf(object()))
            result.append(group);
        for (QObject *child : object()->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (widget && !widget->isWindow() && !qobject_cast<BoardCell *>(widget))
                result.append(widget);
        }
        return result;
    }
};

// One board: a named table whose children are its shown cells, oldest row
// first. Its rows and columns hold every cell, so a screen reader's table
// commands move over the board as it is drawn, and say where a cell stands.
class BoardGroupAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit BoardGroupAccessible(BoardGroup *group)
        : QAccessibleObject(group)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleObject::interface_cast(type);
    }

    QWindow *window() const override
    {
        QWidget *area = group()->area();
        return area ? area->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(group()->area());
    }

    int childCount() const override { return static_cast<int>(group()->shownCells().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<BoardCell *> cells = group()->shownCells();
        if (index < 0 || index >= cells.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(cells.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(group()->shownCells().indexOf(qobject_cast<BoardCell *>(child->object())));
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Where cells overlap, the one drawn on top answers, as for the mouse.
        QWidget *area = group()->area();
        if (!area)
            return nullptr;
        auto *cell = qobject_cast<BoardCell *>(area->childAt(area->mapFromGlobal(QPoint(x, y))));
        if (!cell || !group()->shownCells().contains(cell))
            return nullptr;
        return QAccessible::queryAccessibleInterface(cell);
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? group()->name() : QString();
    }

    // Qt's AT-SPI bridge marks every table as managing its descendants; the
    // children a screen reader walks stay the shown cells all the same.
    QAccessible::Role role() const override { return QAccessible::Table; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        QWidget *area = group()->area();
        if (!area || !area->isVisible())
            state.invisible = true;
        return state;
    }

    QRect rect() const override
    {
        // The whole board, hidden rows included, as a sighted player sees its place.
        QWidget *area = group()->area();
        if (!area)
            return QRect();
        QRect bounds;
        for (const BoardCell *cell : group()->cells())
            bounds |= cell->geometry();
        return QRect(area->mapToGlobal(bounds.topLeft()), bounds.size());
    }

    int rowCount() const override { return group()->rowCount(); }
    int columnCount() const override { return group()->columnCount(); }

    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // A hidden cell answers too, empty and invisible: Qt's AT-SPI bridge
        // uses what comes back here without a check in several calls.
        BoardCell *cell = group()->cellAt(row, column);
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }

    // No caption or summary beside the name, and nothing on a board is
    // selected: the cells only show.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing is cached: every answer is read from the cells when asked.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    BoardGroup *group() const { return static_cast<BoardGroup *>(object()); }
};

// A cell belongs to its board's table, not to the client area where it is drawn.
class BoardCellAccessible : public QAccessibleWidget, public QAccessibleTableCellInterface
{
public:
    explicit BoardCellAccessible(BoardCell *cell)
        : QAccessibleWidget(cell, QAccessible::Cell)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface *parent() const override
    {
        if (BoardGroup *group = this->group())
            return QAccessible::queryAccessibleInterface(group);
        return QAccessibleWidget::parent();
    }

    int rowIndex() const override
    {
        const BoardGroup *group = this->group();
        return group ? group->rowOf(cell()) : -1;
    }

    int columnIndex() const override
    {
        const BoardGroup *group = this->group();
        return group ? group->columnOf(cell()) : -1;
    }

    int rowExtent() const override { return 1; }
    int columnExtent() const override { return 1; }
    bool isSelected() const override { return false; }
    // The rows and columns have no headers: a screen reader says their numbers.
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }

    QAccessibleInterface *table() const override
    {
        BoardGroup *group = this->group();
        return group ? QAccessible::queryAccessibleInterface(group) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        // The tooltip names only the mark, which the name already says.
        if (t == QAccessible::Description)
            return QString();
        return QAccessibleWidget::text(t);
    }

private:
    BoardCell *cell() const { return static_cast<BoardCell *>(widget()); }
    BoardGroup *group() const { return BoardGroup::of(cell()); }
};

QAccessibleInterface *boardAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(BoardCell::staticMetaObject.className())) {
        if (auto *cell = qobject_cast<BoardCell *>(object))
            return new BoardCellAccessible(cell);
    } else if (className == QLatin1String(BoardGroup::staticMetaObject.className())) {
        if (auto *group = qobject_cast<BoardGroup *>(object))
            return new BoardGroupAccessible(group);
    } else if (className == QLatin1String("QWidget") && object && object->isWidgetType()
               && !groupsOf(object).isEmpty()) {
        return new BoardAreaAccessible(static_cast<QWidget *>(object));
    }
    return nullptr;
}

// Drops an interface Qt made for object before the factory could know it,
// so the next query asks the factory again.
template <typename Wanted>
void renewInterface(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (iface && !dynamic_cast<Wanted *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

BoardGroup::BoardGroup(const QString &name, const QList<BoardCell *> &cells, int columns, QWidget *area)
    : QObject(area)
    , m_name(name)
    , m_cells(cells)
    , m_columns(columns)
{
    setObjectName(name);
}

QWidget *BoardGroup::area() const
{
    return static_cast<QWidget *>(parent());
}

bool BoardGroup::contains(const BoardCell *cell) const
{
    return m_cells.contains(cell);
}

QList<BoardCell *> BoardGroup::shownCells() const
{
    QList<BoardCell *> shown;
    for (BoardCell *cell : m_cells) {
        if (!cell->isHidden())
            shown.append(cell);
    }
    return shown;
}

int BoardGroup::rowCount() const
{
    return m_columns > 0 ? static_cast<int>(m_cells.size()) / m_columns : 0;
}

BoardCell *BoardGroup::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return nullptr;
    return m_cells.at(row * m_columns + column);
}

int BoardGroup::rowOf(const BoardCell *cell) const
{
    const qsizetype index = m_cells.indexOf(cell);
    return index < 0 ? -1 : static_cast<int>(index) / m_columns;
}

int BoardGroup::columnOf(const BoardCell *cell) const
{
    const qsizetype index = m_cells.indexOf(cell);
    return index < 0 ? -1 : static_cast<int>(index) % m_columns;
}

void BoardGroup::announceChanges()
{
    const QList<BoardCell *> shown = shownCells();
    if (shown == m_announced)
        return;
    const QList<BoardCell *> before = std::exchange(m_announced, shown);
    // Asking for an interface creates one; without a listener nobody needs it.
    if (!QAccessible::isActive())
        return;
    // A cell that shows joins the group and one that hides leaves it, as if
    // made or destroyed: that is what becomes a valid children-changed
    // signal on the group (Qt 6.4 sends a malformed one for a reordered group).
    for (BoardCell *cell : before) {
        if (!shown.contains(cell)) {
            QAccessibleEvent left(cell, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&left);
        }
    }
    for (BoardCell *cell : shown) {
        if (!before.contains(cell)) {
            QAccessibleEvent joined(cell, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&joined);
        }
    }
}

BoardGroup *BoardGroup::of(const BoardCell *cell)
{
    for (BoardGroup *group : groupsOf(cell ? cell->parentWidget() : nullptr)) {
        if (group->contains(cell))
            return group;
    }
    return nullptr;
}

void exposeBoardGroups(QWidget *area)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&boardAccessibleFactory); });
    // With a screen reader already listening, Qt may have described the
    // area and its cells while they were being built.
    renewInterface<BoardAreaAccessible>(area);
    for (BoardGroup *group : groupsOf(area)) {
        for (BoardCell *cell : group->cells())
            renewInterface<BoardCellAccessible>(cell);
    }
}

} // namespace wordduel
