// Runs the game window's tests inside one application object, with the game's fonts installed.
#include "desktop/fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without the tests' environment: listing needs no
    // window system, so none is started for it.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    desktop::installFonts();
    return RUN_ALL_TESTS();
}
