// Fitting a window's frame into the screen's work area, axis by axis.
#include "desktop/work_area.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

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
                         [](const testing::TestParamInfo<FitCase> &info) {
                             std::string name;
                             for (const char *c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(WorkAreaAt, IsThePrimaryScreensWhereNoScreenHoldsThePoint)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    const QRect available = primary->availableGeometry();
    EXPECT_EQ(desktop::workAreaAt(available.center()), available);
    EXPECT_EQ(desktop::workAreaAt(QPoint(-100000, -100000)), available);
}

} // namespace
