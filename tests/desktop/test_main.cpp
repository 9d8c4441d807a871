// Runs the desktop tests inside the one QApplication that widgets need.
#include "desktop/fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no display and no application.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    desktop::installFonts();
    return RUN_ALL_TESTS();
}
