// The form window's geometry, colour and scroll bars, and the picture control painted on it.
#include "desktop/colours.h"
#include "desktop/form_window.h"
#include "desktop/image_control.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// Handles pending show, resize and layout events first, so that the picture has the final
// geometry. It is taken from the client area with its child controls, so pixel (0, 0) is the
// client's corner, not the frame's.
QImage grabClient(desktop::FormWindow &form)
{
    QApplication::processEvents();
    return form.clientArea()->grab().toImage();
}

// A picture whose every pixel tells where it is.
QImage patternPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Doubling keeps neighbouring pixels distinct and fits a channel up to coordinate 127; the
        // widest picture used here, 120, reaches 119 * 2 = 238.
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 2, 200));
    }
    return picture;
}

} // namespace

TEST(FormWindow, TakesItsCaptionPlaceColourAndFont)
{
    // A ground of the programs' own kind: the classic desktop blue.
    const QColor ground(58, 110, 165);
    desktop::FormWindow form(QStringLiteral("Form9"), QRect(120, 80, 400, 300), ground,
                             QSize(250, 200));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form9"));
    // The frame measures the outer size; the client gets what the frame leaves.
    EXPECT_EQ(form.frameGeometry(), QRect(120, 80, 400, 300));
    // The client may equal the outer rectangle, as contains() accepts that, so this also holds on
    // a platform that draws no frame.
    EXPECT_TRUE(QRect(120, 80, 400, 300).contains(form.geometry()));
    // What the frame leaves of 400 x 300 is still above the 250 x 200 minimum, so no scroll bar
    // takes space and the client area fills the form.
    EXPECT_EQ(form.clientArea()->size(), form.size());
    EXPECT_EQ(form.clientArea()->minimumSize(), QSize(250, 200));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(QFontInfo(form.clientArea()->font()).family(), QStringLiteral("Liberation Sans"));

    const Qt::WindowFlags flags = form.windowFlags();
    for (Qt::WindowType flag : {Qt::Window, Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowCloseButtonHint}) {
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    }
    EXPECT_FALSE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    // The form lives on the stack here; deleting itself on close would destroy it twice.
    EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));

    const QImage client = grabClient(form);
    EXPECT_EQ(client.pixel(0, 0), ground.rgb());
    EXPECT_EQ(client.pixel(client.width() - 1, client.height() - 1), ground.rgb());
}

TEST(FormWindow, ShowsScrollBarsOnlyWhileTheControlsDoNotFit)
{
    desktop::FormWindow form(QStringLiteral("Form9"), QRect(0, 0, 400, 300), desktop::clBtnFace,
                             QSize(250, 200));
    form.show();
    // Each step starts from the state the one before left. At 200 x 300 only the width falls short
    // of 250, and the horizontal bar's own height still leaves more than 200, so no vertical bar
    // follows. The exact fit, 250 x 200, comes after 100 x 100 on purpose: both bars are showing
    // then, and must go although the space between them is smaller than the controls need.
    const struct
    {
        QSize size;
        bool horizontal;
        bool vertical;
    } steps[] = {
        {{400, 300}, false, false}, {{200, 300}, true, false}, {{400, 150}, false, true},
        {{100, 100}, true, true},   {{250, 200}, false, false}, {{600, 500}, false, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << step.size.width() << " x " << step.size.height());
        form.resize(step.size);
        QApplication::processEvents();
        EXPECT_EQ(form.horizontalScrollBar()->isVisible(), step.horizontal);
        EXPECT_EQ(form.verticalScrollBar()->isVisible(), step.vertical);
        // The client area keeps its minimum however small the form gets; the bars scroll over the
        // part that is cut off.
        EXPECT_GE(form.clientArea()->width(), 250);
        EXPECT_GE(form.clientArea()->height(), 200);
    }
}

TEST(ImageControl, PaintsThePictureAtItsOwnSizeWithTheWindowAroundIt)
{
    desktop::FormWindow form(QStringLiteral("Form9"), QRect(0, 0, 200, 150), desktop::clBtnFace,
                             QSize(90, 70));
    auto *image = new desktop::ImageControl(QRect(10, 20, 80, 50), form.clientArea());
    EXPECT_EQ(image->geometry(), QRect(10, 20, 80, 50));
    form.show();

    const QRgb face = desktop::clBtnFace.rgb();
    // Client point (30, 40) lies inside the control, which covers x 10 to 89 and y 20 to 69.
    EXPECT_EQ(grabClient(form).pixel(30, 40), face) << "no picture: the window shows through";

    const QImage picture = patternPicture(30, 12);
    // Set while the form is already on show, so the next grab must pick up the new picture.
    image->setPicture(picture);
    const QImage client = grabClient(form);
    // With its corner at (10, 20) the 30 x 12 picture covers x 10 to 39 and y 20 to 31. So (39,
    // 31) is its last pixel, and (40, 20) and (10, 32) are the first ones beside and below it.
    EXPECT_EQ(client.pixel(10, 20), picture.pixel(0, 0));
    EXPECT_EQ(client.pixel(39, 31), picture.pixel(29, 11));
    EXPECT_EQ(client.pixel(25, 25), picture.pixel(15, 5));
    // Neither stretched nor centred: beside and below the picture the window shows.
    EXPECT_EQ(client.pixel(40, 20), face);
    EXPECT_EQ(client.pixel(10, 32), face);
    // The control's own last pixel, then the one just left of the control.
    EXPECT_EQ(client.pixel(89, 69), face);
    EXPECT_EQ(client.pixel(9, 20), face);
}

TEST(ImageControl, ClipsAPictureLargerThanItself)
{
    desktop::FormWindow form(QStringLiteral("Form9"), QRect(0, 0, 200, 150), desktop::clBtnFace,
                             QSize(90, 70));
    auto *image = new desktop::ImageControl(QRect(10, 20, 80, 50), form.clientArea());
    const QImage picture = patternPicture(120, 90);
    image->setPicture(picture);
    form.show();

    const QImage client = grabClient(form);
    const QRgb face = desktop::clBtnFace.rgb();
    EXPECT_EQ(client.pixel(10, 20), picture.pixel(0, 0));
    // The control shows 80 x 50 of the 120 x 90 picture, so its last pixel is the picture's (79,
    // 49).
    EXPECT_EQ(client.pixel(89, 69), picture.pixel(79, 49));
    // Unclipped, the picture would run on to (129, 109) and cover this point and the next. Both
    // lie just past the 90 x 70 minimum, so they are in the grab only because the form is larger
    // than that.
    EXPECT_EQ(client.pixel(90, 69), face);
    EXPECT_EQ(client.pixel(89, 70), face);
    EXPECT_EQ(client.pixel(150, 100), face);
}
