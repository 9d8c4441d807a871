// Paints a board cell the way the classic shape control did, pixel for pixel where it matters.
#include "board_cell.h"

#include <QPainter>

#include <algorithm>

namespace wordduel {

BoardCell::BoardCell(QWidget *parent)
    : QWidget(parent)
{
    // No background fill and no opaque-paint promise: a circle's corners must
    // let the window, or an overlapped neighbour, show through.
    setAutoFillBackground(false);
}

void BoardCell::setShape(Shape shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void BoardCell::setBrushColour(const QColor &colour)
{
    if (colour == m_brushColour)
        return;
    m_brushColour = colour;
    update();
}

QRect BoardCell::circleBounds() const
{
    const int side = std::min(width(), height());
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void BoardCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_shape == Shape::Rectangle) {
        // Two fills instead of a stroked rectangle: exact pixels, no pen rounding.
        painter.fillRect(rect(), Qt::black);
        painter.fillRect(rect().adjusted(1, 1, -1, -1), m_brushColour);
        return;
    }
    // Antialiased edges read as round at this size; the outline's centre line
    // runs half a pixel inside the bounds, so it never spills past them.
    const QRectF bounds = QRectF(circleBounds()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(m_brushColour);
    painter.drawEllipse(bounds);
}

} // namespace wordduel
