// WCAG contrast, and the window ground chosen from a colour scheme's desktop and window-text colours.
#include "wordduel/kit/colour_contrast.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

// Checks colour arithmetic with fixed tables: the luminance of one colour, the contrast ratio of
// two, and the two choices that rest on such ratios, a window ground and a text colour. Each table
// has its own row struct, and a loop feeds the rows to one function and names the row in a trace,
// since the rows share their assertions. The last test sweeps many grounds instead and asks only
// that the minimum is met. No state passes between the tests, so they can run in any order.
struct LuminanceCase
{
    QColor colour;
    double luminance;
};

TEST(ColourContrast, LuminanceWeighsTheLinearChannels)
{
    // The pure red, green and blue rows isolate one channel's weight each, so swapped weights
    // would show. The three add up to the 1.0 of the white row.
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
        EXPECT_NEAR(wordduel::relativeLuminance(c.colour), c.luminance, 1e-6);
    }
}

struct RatioCase
{
    QColor one, other;
    double ratio;
};

TEST(ColourContrast, RatioRunsFromOneForAlikeToTwentyOneForBlackAndWhite)
{
    // The ratio is (brighter + 0.05) / (darker + 0.05) in luminance: white on black gives 1.05 /
    // 0.05 = 21, and yellow on black (0.2126 + 0.7152 + 0.05) / 0.05 = 19.556.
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
        // The expected ratios are rounded to at most four decimals, so a tighter tolerance could
        // fail on the rounding alone.
        EXPECT_NEAR(wordduel::contrastRatio(c.one, c.other), c.ratio, 1e-4);
        // Swapping text and ground must not change the ratio, as the brighter colour goes on top
        // whichever comes first.
        EXPECT_DOUBLE_EQ(wordduel::contrastRatio(c.other, c.one), wordduel::contrastRatio(c.one, c.other));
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
    // The grey pairs pin the limit at 3:1 from both sides, for text darker than its desktop and
    // for text lighter than it. The two greys alike reach only about 1.12:1.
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
        EXPECT_EQ(wordduel::readableDesktopColour(c.desktop, c.windowText).rgb(),
                  c.kept ? c.desktop.rgb() : qRgb(58, 110, 165));
    }
}

TEST(ColourContrast, TheClassicBlueShowsBlackLettersAndOutlinesItStandsInFor)
{
    // Black is both the Windows 10 window text and the cells' outline.
    EXPECT_GE(wordduel::contrastRatio(wordduel::kClassicDesktop, QColor(0, 0, 0)), wordduel::kLargeTextContrast);
    // The scheme table above spells this blue out in numbers, so a changed constant has to be
    // changed there too.
    EXPECT_EQ(wordduel::kClassicDesktop.rgb(), qRgb(58, 110, 165));
}

struct TextCase
{
    const char *what;
    QColor preferred, ground, windowText;
    double minimum;
    QColor expected;
};

// Captions and scores are yellow, at 4.5:1; a letter is the window text on its cell, at 3:1.
TEST(ReadableTextColour, KeepsTheColourThatReadsThenTheWindowTextThenBlackOrWhite)
{
    const QColor black(0, 0, 0), white(255, 255, 255), yellow(255, 255, 0), red(255, 0, 0);
    const QColor desertText(61, 61, 61), desertGround(255, 250, 239);
    // The rows follow the order of choice. Dark grey on red fails both as preferred colour and as
    // window text, so black (5.3:1) wins over white (4.0:1). On the cream ground the window text
    // is enough and is taken, though black would contrast more.
    const TextCase cases[] = {
        {"yellow caption on the classic blue, 5.1:1", yellow, QColor(58, 110, 165), black, 4.5, yellow},
        {"yellow caption on High Contrast Black", yellow, black, white, 4.5, yellow},
        {"yellow caption on High Contrast White: the black window text", yellow, white, black, 4.5, black},
        {"yellow caption on a cream ground: the dark grey window text", yellow, desertGround, desertText, 4.5,
         desertText},
        {"yellow caption, yellow window text, on white: black", yellow, white, yellow, 4.5, black},
        {"black letter in a red square, 5.3:1", black, red, black, 3.0, black},
        {"white letter in a red square, 4.0:1", white, red, white, 3.0, white},
        {"dark grey letter in a red square, 2.7:1: black", desertText, red, desertText, 3.0, black},
        {"white letter in a yellow circle: black", white, yellow, white, 3.0, black},
        {"yellow letter in a yellow circle: black", yellow, yellow, yellow, 3.0, black},
        {"green letter in a yellow circle: black", QColor(0, 255, 0), yellow, QColor(0, 255, 0), 3.0, black},
        {"black letter on black: white", black, black, black, 3.0, white},
        // On grey 90 black reaches 3.045:1 and is kept; on grey 89 (2.998:1) white reads better.
        {"black on grey 90, just above 3:1", black, QColor(90, 90, 90), black, 3.0, black},
        {"black on grey 89, just below 3:1", black, QColor(89, 89, 89), black, 3.0, white},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The minimum comes before the window text here, unlike the field order in TextCase.
        EXPECT_EQ(wordduel::readableTextColour(c.preferred, c.ground, c.minimum, c.windowText).rgb(),
                  c.expected.rgb());
    }
}

// Black or white always reaches 4.58:1 on any ground, so no ground leaves text unreadable.
TEST(ReadableTextColour, ReachesTheMinimumOnEveryGround)
{
    // Black's and white's ratios on one ground multiply to 21, so the better one is at least the
    // square root, 4.58. A minimum above that would fail on grounds of luminance near 0.18.
    for (const double minimum : {wordduel::kLargeTextContrast, wordduel::kNormalTextContrast}) {
        for (int grey = 0; grey < 256; ++grey) {
            for (const QColor &ground : {QColor(grey, grey, grey), QColor(grey, 255 - grey, 0),
                                         QColor(255, grey, grey), QColor(0, grey, 255)}) {
                // Passing the ground as preferred colour and window text gives both a ratio of
                // 1:1, which forces the last choice, black or white.
                const QColor text = wordduel::readableTextColour(ground, ground, minimum, ground);
                EXPECT_GE(wordduel::contrastRatio(text, ground), minimum) << ground.name().toStdString();
            }
        }
    }
}

} // namespace
