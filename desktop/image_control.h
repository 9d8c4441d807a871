// Shows a picture at its own size from the top-left corner of a fixed rectangle.
#ifndef DESKTOP_IMAGE_CONTROL_H
#define DESKTOP_IMAGE_CONTROL_H

#include <QImage>
#include <QWidget>

namespace desktop {

class ImageControl : public QWidget
{
    Q_OBJECT

public:
    ImageControl(const QRect &bounds, QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace desktop

#endif
