/*
 * Runs the GoogleTest suite under a QCoreApplication; InitGoogleTest goes first and strips its own
 * flags from argv.
 */
#include "TestEnvironment.h"
#include "UnscriptedPrompts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    TestEnvironment::Install();
    UnscriptedPrompts::Install();
    return RUN_ALL_TESTS();
}
