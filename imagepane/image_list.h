// A non-visual list of equally sized images, kept by a form for its controls.
#ifndef IMAGEPANE_IMAGE_LIST_H
#define IMAGEPANE_IMAGE_LIST_H

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

namespace imagepane {

class ImageList : public QObject
{
    Q_OBJECT

public:
    explicit ImageList(QObject *parent = nullptr);

    QSize imageSize() const;
    qsizetype count() const;

private:
    QSize m_imageSize{16, 16};
    QList<QImage> m_images;
};

} // namespace imagepane

#endif
