// The image list keeps nothing yet: the form that owns one does not fill it.
#include "imagepane/image_list.h"

namespace imagepane {

ImageList::ImageList(QObject *parent)
    : QObject(parent)
{
}

QSize ImageList::imageSize() const
{
    return m_imageSize;
}

qsizetype ImageList::count() const
{
    return m_images.size();
}

} // namespace imagepane
