// Lines each letter of a row up with its cell, since the cells are unevenly spaced.
#include "row_label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace wordduel {

RowLabel::RowLabel(QWidget *parent)
    : QLabel(parent)
{
    // The label lies over the cells; they, not the label, answer the mouse,
    // so their tooltips still show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
}

void RowLabel::setCells(const QList<qreal> &centres, int cellHeight)
{
    m_centres = centres;
    m_cellHeight = cellHeight;
    update();
}

void RowLabel::setLetterColours(const QList<QColor> &colours)
{
    if (colours == m_letterColours)
        return;
    m_letterColours = colours;
    update();
}

void RowLabel::paintEvent(QPaintEvent *)
{
    const QString letters = text();
    if (letters.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    const QColor windowText = palette().color(QPalette::WindowText);
    const QFontMetricsF metrics(font());
    const qreal baseline = (m_cellHeight + metrics.capHeight()) / 2.0;
    // A guess holds at most as many characters as the row has cells; any more
    // would have no cell to stand over.
    const qsizetype count = std::min(letters.size(), m_centres.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString letter = letters.mid(i, 1);
        // Centre the ink, not the advance, so narrow and wide letters alike
        // sit in the middle of their cell.
        const QRectF ink = metrics.tightBoundingRect(letter);
        if (ink.isEmpty())
            continue;
        qreal x = m_centres.at(i) - (ink.left() + ink.width() / 2.0);
        // A letter wider than its cell is pushed inwards rather than cut off
        // at the label's edge.
        x = std::max(-ink.left(), std::min(x, width() - ink.right()));
        painter.setPen(i < m_letterColours.size() ? m_letterColours.at(i) : windowText);
        painter.drawText(QPointF(x, baseline), letter);
    }
}

} // namespace wordduel
