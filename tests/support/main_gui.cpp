#include "TestEnvironment.h"
#include "shell/VelkorApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Widget tests never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application, whose dispatch catches what handlers raise.
    VelkorApplication app(argc, argv);
    TestEnvironment::Install();
    return RUN_ALL_TESTS();
}
