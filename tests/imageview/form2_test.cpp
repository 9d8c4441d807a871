// The window of imageview (TForm2) as designed, and how it reports a bad picture.
#include "imageview/form2.h"

#include "desktop/app_title.h"
#include "desktop/colours.h"
#include "desktop/image_control.h"
#include "desktop/message_box.h"

#include "../desktop/bitmap_builder.h"
#include "../desktop/test_support.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace imageview {

namespace {

// Yellow in the first pixel and red in the last, on a plain ground, let a test tell where both
// corners land and whether the picture was scaled.
QImage smallPicture()
{
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(qRgb(58, 110, 165));
    picture.setPixel(0, 0, qRgb(255, 255, 0));
    picture.setPixel(5, 3, qRgb(255, 0, 0));
    return picture;
}

// The flag starts true, so if no box ever comes, the check that no window was shown fails instead
// of passing by default.
struct SeenBox : SeenMessageBox
{
    bool anyWindowShown = true;
};

// Builds TForm2 while an error box is expected, noting the box and whether any other
// window was already on screen when it came.
std::unique_ptr<TForm2> createForm2ExpectingError(SeenBox &seen)
{
    // Set up before the form is built, because the box is expected from inside the constructor.
    // The callback keeps a reference to seen, which therefore has to outlive the box.
    dismissNextMessageBox(seen, [&seen](QMessageBox *box) {
        seen.anyWindowShown = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != box && window->isVisible())
                seen.anyWindowShown = true;
        }
    });
    return std::make_unique<TForm2>();
}

} // namespace

// The bitmap is written before the form is built, since the constructor is what loads it. The
// folder is declared first, so it is destroyed after the form.
TEST(ImageViewForm, ShowsTheStartPictureInItsDesignedPlace)
{
    ScratchDirectory dir;
    dir.write(QStringLiteral("Startbeeld.bmp"), rgbBitmap(smallPicture()));
    TForm2 form;
    Form2 = &form;
    form.show();
    QApplication::processEvents();

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form2"));
    EXPECT_EQ(form.frameGeometry(), QRect(275, 234, 792, 625));
    EXPECT_EQ(form.palette().color(QPalette::Window), desktop::clBtnFace);
    EXPECT_EQ(form.font().pixelSize(), 11);
    // Room for Image1 and its offset: 8 + 768 = 776 and 8 + 576 = 584.
    EXPECT_EQ(form.clientArea()->minimumSize(), QSize(776, 584));
    EXPECT_FALSE(form.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form.verticalScrollBar()->isVisible());
    ASSERT_NE(form.Image1, nullptr);
    EXPECT_EQ(form.Image1->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(form.Image1->geometry(), QRect(8, 8, 768, 576));

    const QImage client = form.clientArea()->grab().toImage();
    // The 6 x 4 picture is drawn unscaled from Image1's corner: its pixel (0, 0) lands on (8, 8)
    // and (5, 3) on (13, 11). One pixel past its right edge (8 + 6 = 14) and one left of Image1
    // (7), the window's colour shows.
    EXPECT_EQ(client.pixel(8, 8), qRgb(255, 255, 0));
    EXPECT_EQ(client.pixel(13, 11), qRgb(255, 0, 0));
    EXPECT_EQ(client.pixel(14, 8), desktop::clBtnFace.rgb());
    EXPECT_EQ(client.pixel(7, 8), desktop::clBtnFace.rgb());
    Form2 = nullptr;
}

TEST(ImageViewForm, ReportsAPictureItCannotLoadBeforeOpeningEmpty)
{
    ScratchDirectory dir;
    const struct
    {
        QByteArray contents; // null: no file at all
        QString text;
    } cases[] = {
        // The box closes the report with a full stop where the reason has none of its own.
        {QByteArray(), desktop::errorBoxText(cannotOpenText(dir.filePath(QStringLiteral("Startbeeld.bmp")),
                                                            OpenRefusal::Missing))},
        {QByteArray("GIF89a and then some"), QStringLiteral("Bitmap image is not valid.")},
        {QByteArray("BM"), QStringLiteral("Stream read error.")},
    };
    // The three cases fail at different points: no file, a file that does not begin as a bitmap,
    // and one that ends right after the bitmap signature.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Clears what the previous case wrote, so each case sees only its own file or none.
        QFile::remove(dir.filePath(QStringLiteral("Startbeeld.bmp")));
        if (!c.contents.isNull())
            dir.write(QStringLiteral("Startbeeld.bmp"), c.contents);
        // A new record for each case, so an earlier box cannot satisfy these checks.
        SeenBox seen;
        const std::unique_ptr<TForm2> form = createForm2ExpectingError(seen);
        EXPECT_EQ(seen.objectName, QStringLiteral("errorDialog"));
        EXPECT_EQ(seen.title, desktop::applicationTitle());
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_FALSE(seen.anyWindowShown);
        EXPECT_TRUE(form->Image1->picture().isNull());
        // The constructor returns normally after the error, leaving a usable form that is empty
        // and still hidden.
        EXPECT_FALSE(form->isVisible());
    }
}

} // namespace imageview
