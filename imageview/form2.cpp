// Shows the start picture; a picture that cannot be read is reported before the window opens.
#include "imageview/form2.h"

#include "desktop/colours.h"
#include "desktop/image_control.h"
#include "desktop/message_box.h"
#include "desktop/picture.h"

namespace imageview {

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : desktop::FormWindow(QStringLiteral("Form2"), QRect(275, 234, 792, 625), desktop::clBtnFace,
                          QSize(776, 584), parent)
    , Image1(new desktop::ImageControl(QRect(8, 8, 768, 576), clientArea()))
{
    Image1->setObjectName(QStringLiteral("Image1"));
    FormCreate();
}

void TForm2::FormCreate()
{
    try {
        Image1->setPicture(desktop::loadPicture(QStringLiteral("Startbeeld.bmp")));
    } catch (const desktop::PictureError &error) {
        // The window is not shown yet, so the box comes first and the window opens empty.
        desktop::showError(error.message());
    }
}

} // namespace imageview
