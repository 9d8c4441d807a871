// Paints the picture unscaled and clipped; where there is none the parent's colour shows through.
#include "desktop/image_control.h"

#include <QPainter>

namespace desktop {

ImageControl::ImageControl(const QRect &bounds, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(bounds);
    setFixedSize(bounds.size());
}

void ImageControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QImage ImageControl::picture() const
{
    return m_picture;
}

void ImageControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

} // namespace desktop
