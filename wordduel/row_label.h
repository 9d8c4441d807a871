// The text of one board row: each letter drawn centred over its own cell, the cells showing through.
#ifndef WORDDUEL_ROW_LABEL_H
#define WORDDUEL_ROW_LABEL_H

#include <QColor>
#include <QLabel>
#include <QList>

namespace wordduel {

class RowLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RowLabel(QWidget *parent = nullptr);

    // The horizontal centres of the row's cells in the label's coordinates,
    // and the cells' height, over which capitals are centred vertically.
    void setCells(const QList<qreal> &centres, int cellHeight);
    QList<qreal> cellCentres() const { return m_centres; }

    // Each letter's colour, in the row's order; a letter without one takes the palette's
    // window text. A row's cells differ in colour, so one text colour cannot read on all.
    void setLetterColours(const QList<QColor> &colours);
    QList<QColor> letterColours() const { return m_letterColours; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qreal> m_centres;
    QList<QColor> m_letterColours;
    int m_cellHeight = 0;
};

} // namespace wordduel

#endif
