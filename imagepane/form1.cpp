// An empty picture area on a plain form; nothing fills it.
#include "imagepane/form1.h"

#include "imagepane/image_list.h"

#include "desktop/colours.h"
#include "desktop/image_control.h"

namespace imagepane {

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : desktop::FormWindow(QStringLiteral("Form1"), QRect(192, 114, 696, 480), desktop::clBtnFace,
                          QSize(337, 305), parent)
    , Image1(new desktop::ImageControl(QRect(40, 48, 297, 257), clientArea()))
    , ImageList1(new ImageList(this))
{
    Image1->setObjectName(QStringLiteral("Image1"));
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
}

} // namespace imagepane
