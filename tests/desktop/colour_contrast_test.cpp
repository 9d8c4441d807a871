// WCAG contrast, and the window ground chosen from a colour scheme's desktop and window-text colours.
#include "desktop/colour_contrast.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

struct LuminanceCase
{
    QColor colour;
    double luminance;
};

TEST(ColourContrast, LuminanceWeighsTheLinearChannels)
{
    const LuminanceCase cases[] = {
        {QColor(0, 0, 0), 0.0},           {QColor(255, 255, 255), 1.0}, {QColor(255, 0, 0), 0.2126},
        {QColor(0, 255, 0), 0.7152},      {QColor(0, 0, 255), 0.0722},
        // Below the knee of the sRGB curve a channel is linear: 10 / 255 / 12.92.
        {QColor(10, 10, 10), 0.0030353},
        // Above it, the power curve: mid grey is about a fifth as bright as white.
        {QColor(128, 128, 128), 0.2158605},
    };
    for (const LuminanceCase &c : cases) {
        SCOPED_TRACE(c.colour.name().toStdString());
        EXPECT_NEAR(desktop::relativeLuminance(c.colour), c.luminance, 1e-6);
    }
}

struct RatioCase
{
    QColor one, other;
    double ratio;
};

TEST(ColourContrast, RatioRunsFromOneForAlikeToTwentyOneForBlackAndWhite)
{
    const RatioCase cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},
        {QColor(0, 0, 0), QColor(0, 0, 0), 1.0},
        {QColor(58, 110, 165), QColor(58, 110, 165), 1.0},
        {QColor(58, 110, 165), QColor(0, 0, 0), 3.9536},
        {QColor(37, 111, 149), QColor(0, 0, 0), 3.7864},
        {QColor(58, 110, 165), QColor(255, 255, 255), 5.3116},
        {QColor(0, 0, 0), QColor(255, 255, 0), 19.556},
    };
    for (const RatioCase &c : cases) {
        SCOPED_TRACE(c.one.name().toStdString() + " and " + c.other.name().toStdString());
        EXPECT_NEAR(desktop::contrastRatio(c.one, c.other), c.ratio, 1e-4);
        EXPECT_DOUBLE_EQ(desktop::contrastRatio(c.other, c.one), desktop::contrastRatio(c.one, c.other));
    }
}

struct SchemeCase
{
    const char *scheme;
    QColor desktop, windowText;
    bool kept; // false: the classic desktop blue takes the desktop colour's place
};

TEST(ColourContrast, TheDesktopColourIsKeptWhereTheWindowTextReadsOnIt)
{
    const SchemeCase cases[] = {
        {"Windows 10 and 11: black text on a black desktop", QColor(0, 0, 0), QColor(0, 0, 0), false},
        {"Wine's own scheme", QColor(37, 111, 149), QColor(0, 0, 0), true},
        {"the classic scheme", QColor(58, 110, 165), QColor(0, 0, 0), true},
        {"High Contrast Black: white text on black", QColor(0, 0, 0), QColor(255, 255, 255), true},
        {"High Contrast White: black text on white", QColor(255, 255, 255), QColor(0, 0, 0), true},
        {"High Contrast #1: yellow text on black", QColor(0, 0, 0), QColor(255, 255, 0), true},
        {"Windows XP: black text on dark blue, 2.54:1", QColor(0, 78, 152), QColor(0, 0, 0), false},
        {"two greys alike", QColor(128, 128, 128), QColor(120, 120, 120), false},
        // Either side of 3:1, one step of grey apart.
        {"black text on grey 89, 2.998:1", QColor(89, 89, 89), QColor(0, 0, 0), false},
        {"black text on grey 90, 3.045:1", QColor(90, 90, 90), QColor(0, 0, 0), true},
        {"white text on grey 149, 2.995:1", QColor(149, 149, 149), QColor(255, 255, 255), false},
        {"white text on grey 148, 3.034:1", QColor(148, 148, 148), QColor(255, 255, 255), true},
    };
    for (const SchemeCase &c : cases) {
        SCOPED_TRACE(c.scheme);
        EXPECT_EQ(desktop::readableDesktopColour(c.desktop, c.windowText).rgb(),
                  c.kept ? c.desktop.rgb() : qRgb(58, 110, 165));
    }
}

TEST(ColourContrast, TheClassicBlueShowsBlackLettersAndOutlinesItStandsInFor)
{
    // Black is both the Windows 10 window text and the cells' outline.
    EXPECT_GE(desktop::contrastRatio(desktop::kClassicDesktop, QColor(0, 0, 0)), desktop::kLargeTextContrast);
    EXPECT_EQ(desktop::kClassicDesktop.rgb(), qRgb(58, 110, 165));
}

} // namespace
