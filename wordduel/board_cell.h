// One cell of a player's board: a rectangle or a circle with a 1-pixel black outline.
#ifndef WORDDUEL_BOARD_CELL_H
#define WORDDUEL_BOARD_CELL_H

#include <QColor>
#include <QWidget>

namespace wordduel {

class BoardCell : public QWidget
{
    Q_OBJECT

public:
    enum class Shape { Rectangle, Circle };

    explicit BoardCell(QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    void setShape(Shape shape);
    QColor brushColour() const { return m_brushColour; }
    void setBrushColour(const QColor &colour);

    // Where a circle sits inside the cell: as wide as the cell is high (or
    // as the cell is wide, if narrower), centred with an odd leftover pixel
    // on the right.
    QRect circleBounds() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape = Shape::Rectangle;
    QColor m_brushColour = Qt::white;
};

} // namespace wordduel

#endif
