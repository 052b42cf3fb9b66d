// The guard around calls into a hosted plug-in: what the test VST 2 plug-in throws is stopped and
// described, while an exception of the host's own code goes on to the host.
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Platform/VST2/Opcodes.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace PluginCallGuardTest {

using VST2TestSupport::CDriver;
using Wexel::Audio::PluginHost::GuardPluginCall;

TEST(PluginCallGuardTest, APluginsExceptionIsStoppedAndDescribedByItsTypeAndText) {
    const struct {
        bool throwInt;
        const char *described;
    } cases[] = {{false, "std::runtime_error (\"the test plug-in throws\")"}, {true, "int"}};
    for (const auto &c : cases) {
        CDriver driver;
        // A request only shells get: the plug-in is made without it.
        driver.Config().throwOpcode = VST2::EffectOpcode::ShellGetNextPlugin;
        driver.Config().throwInt = c.throwInt;
        auto adapter = driver.Create();
        ASSERT_NE(nullptr, adapter.get());
        VST2::Effect &effect = adapter->GetEffect();
        std::string caught = "none";
        EXPECT_FALSE(GuardPluginCall(
            [&] { effect.dispatcher(&effect, VST2::EffectOpcode::ShellGetNextPlugin, 0, 0, nullptr, 0.0f); }, &caught));
        EXPECT_EQ(c.described, caught);
        EXPECT_EQ(1u, driver.Requests(VST2::EffectOpcode::ShellGetNextPlugin).size());
    }
}

// The host's own failure, such as its memory running out, is no fault of the plug-in's.
TEST(PluginCallGuardTest, AnExceptionOfTheHostsOwnCodeGoesOnToTheHost) {
    std::string caught = "none";
    EXPECT_THROW(GuardPluginCall([] { throw std::bad_alloc(); }, &caught), std::bad_alloc);
    EXPECT_THROW(GuardPluginCall([] { throw std::runtime_error("the host's"); }, &caught), std::runtime_error);
    EXPECT_EQ("none", caught);
    EXPECT_TRUE(GuardPluginCall([] {}, &caught));
}

} // namespace PluginCallGuardTest
