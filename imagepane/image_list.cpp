// The image list keeps nothing yet: the form that owns one does not fill it.
#include "image_list.h"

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
