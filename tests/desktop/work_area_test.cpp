// Reading the screen's work area whatever Qt reports of it, and fitting a window's frame into it, axis by axis.
#include "desktop/work_area.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// A case's words as a test name: letters and digits, the rest underscores.
std::string testName(const char *what)
{
    std::string name;
    for (const char *c = what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

struct FitCase
{
    const char *what;
    QRect outer;
    QRect workArea;
    QRect expected;
};

// The game's designed frame is 312,39 690 x 686.
const FitCase kFitCases[] = {
    {"fits: stays put", {312, 39, 690, 686}, {0, 0, 1280, 1024}, {312, 39, 690, 686}},
    {"fits exactly, edge to edge", {0, 0, 690, 686}, {0, 0, 690, 686}, {0, 0, 690, 686}},
    {"right and bottom edges on the work area's", {590, 338, 690, 686}, {0, 0, 1280, 1024}, {590, 338, 690, 686}},
    {"one pixel past the bottom moves up by one", {312, 39, 690, 686}, {0, 0, 1280, 724}, {312, 38, 690, 686}},
    {"task bar below: moved up just enough", {312, 39, 690, 686}, {0, 0, 1280, 700}, {312, 14, 690, 686}},
    {"150 % of 1920 x 1080, task bar of 48", {312, 39, 690, 686}, {0, 0, 1280, 688}, {312, 2, 690, 686}},
    {"top bar: moved down below it", {312, 10, 690, 686}, {0, 64, 1280, 960}, {312, 64, 690, 686}},
    {"dock on the left: moved right", {20, 39, 690, 686}, {80, 0, 1200, 1024}, {80, 39, 690, 686}},
    {"past the right edge: moved left", {312, 39, 690, 686}, {0, 0, 911, 1024}, {221, 39, 690, 686}},
    {"left of the screen: moved right", {-50, 39, 690, 686}, {0, 0, 1280, 1024}, {0, 39, 690, 686}},
    {"taller than the work area: its height, at its top", {312, 39, 690, 686}, {0, 32, 1280, 476}, {312, 32, 690, 476}},
    {"wider only: its width, at its left", {312, 39, 690, 686}, {0, 0, 600, 1024}, {0, 39, 600, 686}},
    {"larger both ways: the work area", {312, 39, 690, 686}, {10, 64, 619, 320}, {10, 64, 619, 320}},
    {"200 % with a top bar of 32", {312, 39, 690, 686}, {0, 32, 960, 508}, {270, 32, 690, 508}},
    {"second screen to the right", {1500, 900, 690, 686}, {1280, 0, 1920, 1040}, {1500, 354, 690, 686}},
    {"no screen known: unchanged", {312, 39, 690, 686}, {}, {312, 39, 690, 686}},
};

class FitInside : public testing::TestWithParam<FitCase>
{
};

TEST_P(FitInside, KeepsTheFrameInsideTheWorkArea)
{
    const FitCase &c = GetParam();
    const QRect fitted = desktop::fitInside(c.outer, c.workArea);
    EXPECT_EQ(fitted, c.expected);
    if (!c.workArea.isEmpty()) {
        EXPECT_TRUE(c.workArea.contains(fitted)) << "the fitted frame leaves the work area";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitInside, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase> &info) { return testName(info.param.what); });

struct ReadingCase
{
    const char *what;
    qreal ratio;
    QRect screen;    // the screen's geometry, in device-independent pixels
    QRect published; // the window manager's work area, in the screen's pixels
    QRect available; // what Qt reports
    QRect expected;
};

// A 1366 x 768 screen with a 32 pixel top bar, and 1920 x 1080 with one of 64: what Qt 6.4
// and 6.8 report (right), and what 6.11 reports, the corner unscaled (wrong). The expected
// areas are 6.4's, one pixel smaller all round at a scale that is no whole number.
const ReadingCase kReadingCases[] = {
    {"scale 1, Qt right", 1, {0, 0, 1366, 768}, {0, 32, 1366, 736}, {0, 32, 1366, 736}, {0, 32, 1366, 736}},
    {"scale 1.25, Qt right", 1.25, {0, 0, 1093, 614}, {0, 32, 1366, 736}, {0, 26, 1093, 589}, {1, 27, 1091, 587}},
    {"scale 1.25, Qt wrong", 1.25, {0, 0, 1093, 614}, {0, 32, 1366, 736}, {0, 32, 1093, 589}, {1, 27, 1091, 587}},
    {"scale 1.5, Qt right", 1.5, {0, 0, 911, 512}, {0, 32, 1366, 736}, {0, 21, 911, 491}, {1, 22, 909, 489}},
    {"scale 1.5, Qt wrong", 1.5, {0, 0, 911, 512}, {0, 32, 1366, 736}, {0, 32, 911, 491}, {1, 22, 909, 489}},
    {"scale 2, Qt right", 2, {0, 0, 683, 384}, {0, 32, 1366, 736}, {0, 16, 683, 368}, {0, 16, 683, 368}},
    {"scale 2, Qt wrong", 2, {0, 0, 683, 384}, {0, 32, 1366, 736}, {0, 32, 683, 368}, {0, 16, 683, 368}},
    {"1920 x 1080 at 1, top bar of 64", 1, {0, 0, 1920, 1080}, {0, 64, 1920, 1016}, {0, 64, 1920, 1016},
     {0, 64, 1920, 1016}},
    {"1920 x 1080 at 1.25, Qt wrong", 1.25, {0, 0, 1536, 864}, {0, 64, 1920, 1016}, {0, 64, 1536, 813},
     {1, 52, 1534, 811}},
    {"1920 x 1080 at 1.5, Qt wrong", 1.5, {0, 0, 1280, 720}, {0, 64, 1920, 1016}, {0, 64, 1280, 677},
     {1, 44, 1278, 675}},
    {"1920 x 1080 at 2, Qt wrong", 2, {0, 0, 960, 540}, {0, 64, 1920, 1016}, {0, 64, 960, 508}, {0, 32, 960, 508}},
    {"dock on the left at 1.5, Qt wrong", 1.5, {0, 0, 911, 512}, {72, 0, 1294, 768}, {72, 0, 863, 512},
     {49, 1, 861, 510}},
    {"screen to the right at 2: its own part of the area", 2, {1920, 0, 683, 384}, {0, 32, 3286, 1048},
     {1920, 32, 683, 368}, {1920, 16, 683, 368}},
    {"nothing published (Wayland) at 2: Qt's", 2, {0, 0, 683, 384}, {}, {0, 0, 683, 384}, {0, 0, 683, 384}},
    {"nothing published at 1.5: Qt's, a pixel in", 1.5, {0, 0, 911, 512}, {}, {0, 0, 911, 512}, {1, 1, 909, 510}},
    {"published off the screen: Qt's", 1, {0, 0, 1366, 768}, {2000, 0, 800, 600}, {0, 0, 1366, 740},
     {0, 0, 1366, 740}},
};

class ChooseWorkArea : public testing::TestWithParam<ReadingCase>
{
};

TEST_P(ChooseWorkArea, ScalesThePublishedAreaWhateverQtReports)
{
    const ReadingCase &c = GetParam();
    const QRect area = desktop::chooseWorkArea(c.available, c.published, c.screen, c.ratio);
    EXPECT_EQ(area, c.expected);
    EXPECT_TRUE(c.screen.contains(area)) << "the work area leaves the screen";
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooseWorkArea, testing::ValuesIn(kReadingCases),
                         [](const testing::TestParamInfo<ReadingCase> &info) { return testName(info.param.what); });

TEST(WorkAreaAt, IsThePrimaryScreensWhereNoScreenHoldsThePoint)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect available = primary->availableGeometry();
    EXPECT_EQ(desktop::workAreaAt(available.center()), available);
    EXPECT_EQ(desktop::workAreaAt(QPoint(-100000, -100000)), available);
}

} // namespace
