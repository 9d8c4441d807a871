// The text of one board row: each letter drawn centred over its own cell, the cells showing through.
#ifndef WORDDUEL_ROW_LABEL_H
#define WORDDUEL_ROW_LABEL_H

#include <QLabel>
#include <QList>

class RowLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RowLabel(QWidget *parent = nullptr);

    // The horizontal centres of the row's cells in the label's coordinates,
    // and the cells' height, over which capitals are centred vertically.
    void setCells(const QList<qreal> &centres, int cellHeight);
    QList<qreal> cellCentres() const { return m_centres; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qreal> m_centres;
    int m_cellHeight = 0;
};

#endif
