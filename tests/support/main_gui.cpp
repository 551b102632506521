#include "TestEnvironment.h"
#include "UnscriptedPrompts.h"
#include "model/Failure.h"
#include "shell/VelkorApplication.h"

#include <gtest/gtest.h>

namespace {

// The program's application, whose dispatch shows what a handler raises and
// goes on; a raise fails the running test as well, with its text, so that no
// test passes over a fault the box would have hidden.
class TestApplication final : public VelkorApplication {
public:
    using VelkorApplication::VelkorApplication;

protected:
    void handlerRaised(const Failure& error) override
    {
        ADD_FAILURE() << "An event handler raised: " << error.failureText().toStdString();
        VelkorApplication::handlerRaised(error);
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Widget tests never need a display; a run under a real X server names
    // its platform here.
    const QByteArray platform = qgetenv("VELKOR_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    TestApplication app(argc, argv);
    TestEnvironment::Install();
    UnscriptedPrompts::Install();
    return RUN_ALL_TESTS();
}
