// The window of imagepane (TForm1) as designed: an empty picture area and an empty image list.
#include "imagepane/form1.h"
#include "imagepane/image_list.h"

#include "desktop/colours.h"
#include "desktop/image_control.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace imagepane {

// Builds the form on the stack, shows it and compares its properties, then its painted pixels,
// with the designed values.
TEST(ImagePaneForm, HasAnEmptyPictureAreaAndAnEmptyImageList)
{
    TForm1 form;
    Form1 = &form;
    form.show();
    QApplication::processEvents();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form.frameGeometry(), QRect(192, 114, 696, 480));
    EXPECT_EQ(form.palette().color(QPalette::Window), desktop::clBtnFace);
    EXPECT_EQ(form.font().pixelSize(), 11);
    // The smallest client area ends at Image1's far edges: 40 + 297 = 337 and 48 + 257 = 305.
    EXPECT_EQ(form.clientArea()->minimumSize(), QSize(337, 305));
    ASSERT_NE(form.Image1, nullptr);
    EXPECT_EQ(form.Image1->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(form.Image1->geometry(), QRect(40, 48, 297, 257));
    EXPECT_TRUE(form.Image1->picture().isNull());
    ASSERT_NE(form.ImageList1, nullptr);
    EXPECT_EQ(form.ImageList1->imageSize(), QSize(16, 16));
    EXPECT_EQ(form.ImageList1->count(), 0);

    const QImage client = form.clientArea()->grab().toImage();
    // Image1's first pixel, its middle and its last one (40 + 297 - 1, 48 + 257 - 1): with no
    // picture, the window's colour shows through.
    for (QPoint inside : {QPoint(40, 48), QPoint(188, 176), QPoint(336, 304)})
        EXPECT_EQ(client.pixel(inside), desktop::clBtnFace.rgb());
    Form1 = nullptr;
}

} // namespace imagepane
