/*
 * Saves a plug-in's state into a memory data object and restores it, checking both what is stored
 * and how a failed restore is reported. The state holds a version, the bypass flag and two binary
 * chunks, one for the component and one for its controller. A restore hands the component chunk to
 * the processor, then to the controller, and the controller chunk last. The failure tests damage
 * one part or make one call throw, read the message from GetRestoreFailure, and then restore a
 * good state on the same adapter to show that it still works.
 */
#include "Audio/PluginHost/VST3/TestModule.h"

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace VST3StateTest {

using namespace VST3HostTest;
using Wexel::Audio::VST3Host::CreateVST3PluginAdapter;
using Wexel::Audio::VST3Host::CVST3PluginAdapter;
using Wexel::Serialization::CMemDataObject;
using Lines = std::vector<std::string>;

const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);

// Plug-ins read a state exactly, or in requests of one size until one comes back short.
TEST(VST3StateTest, TheStateHoldsBothChunksAndComesBackInANewInstance) {
    for (const char *reads : {"", "fixed-size-reads"}) {
        SCOPED_TRACE(reads);
        // Declared before the adapters, so it is destroyed after them. Each round gets its own
        // module object, configured before any plug-in is created.
        CTestModule module;
        module.Configure(reads);
        std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        ASSERT_NE(nullptr, adapter);
        // Both settings are changed before saving, so that the new instance can only show them by
        // having restored them.
        adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
        adapter->GetAudioProcessor().SetBypass(true);
        CMemDataObject state;
        ASSERT_TRUE(adapter->SerializeTo(state));
        int32_t version = 0;
        EXPECT_TRUE(state.ReadInt("version", &version));
        EXPECT_EQ(1, version);
        bool bypassed = false;
        EXPECT_TRUE(state.ReadBool("bypassed", &bypassed));
        EXPECT_TRUE(bypassed);
        // Each chunk begins with its own four-letter tag, which the refusal test below replaces to
        // make a chunk look foreign.
        EXPECT_EQ(44u, Binary(state, "chunk").size());
        EXPECT_EQ("WXT3", Binary(state, "chunk").substr(0, 4));
        EXPECT_EQ("WXC3", Binary(state, "controllerChunk").substr(0, 4));

        std::unique_ptr<CVST3PluginAdapter> copy(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        ASSERT_NE(nullptr, copy);
        // Cleared after the second instance is created, so the log holds only the calls of the
        // restore.
        module.ClearLog();
        ASSERT_TRUE(copy->DeSerializeFrom(state));
        // The order matters: the controller learns the component's state through setComponentState
        // before it takes its own.
        EXPECT_EQ((Lines{"processor.setState", "controller.setComponentState", "controller.setState"}),
                  module.Log({"processor.setState", "controller.setComponentState", "controller.setState"}));
        // An empty text means that the last restore had no failure.
        EXPECT_EQ("", copy->GetRestoreFailure());
        EXPECT_DOUBLE_EQ(1.5, copy->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
        EXPECT_TRUE(copy->GetAudioProcessor().IsBypassed());
    }
}

// A state the plug-in refuses is a failed read that says which part was refused.
TEST(VST3StateTest, AStateThePluginRefusesIsAFailedRestore) {
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    CMemDataObject good;
    ASSERT_TRUE(adapter->SerializeTo(good));
    // A null chunk leaves the saved one in place, so each case damages one part only and the
    // message can be tied to it.
    const struct {
        const char *name;
        const char *chunk;
        const char *controllerChunk;
        const char *failure;
    } cases[] = {
        {"another plug-in's component state", "ABCD", nullptr, "refused its stored state (setState)"},
        {"a component state cut short", "WXT3abc", nullptr, "refused its stored state (setState)"},
        {"another plug-in's controller state", nullptr, "ABCD",
         "refused the stored state of its controller (setState)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case alters its own copy, because the undamaged state is needed again at the end of
        // the round.
        CMemDataObject state(good);
        if (c.chunk)
            state.WriteBinary("chunk", c.chunk, std::strlen(c.chunk));
        if (c.controllerChunk)
            state.WriteBinary("controllerChunk", c.controllerChunk, std::strlen(c.controllerChunk));
        EXPECT_FALSE(adapter->DeSerializeFrom(state));
        EXPECT_EQ(c.failure, adapter->GetRestoreFailure());
        // A good restore after a refused one must succeed and clear the earlier message; it also
        // readies the adapter for the next case.
        EXPECT_TRUE(adapter->DeSerializeFrom(good));
        EXPECT_EQ("", adapter->GetRestoreFailure());
    }
}

// An exception the plug-in throws while it takes a state ends the restore there: the read fails and
// says at which call, and the host goes on.
TEST(VST3StateTest, AnExceptionThePluginThrowsWhileItTakesAStateFailsTheRestoreAndSaysWhere) {
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    CMemDataObject state;
    ASSERT_TRUE(adapter->SerializeTo(state));
    // Each flag names the call that throws, and the expected text names the same call along with
    // the exception's type and message.
    const struct {
        const char *flags;
        const char *failure;
    } cases[] = {
        {"throw-at-processor.setState", "threw an exception while its stored state was restored (setState): "
                                        "std::runtime_error (\"processor.setState throws\")"},
        {"throw-at-controller.setComponentState",
         "threw an exception while its stored state was restored (setComponentState): std::runtime_error "
         "(\"controller.setComponentState throws\")"},
        {"throw-at-controller.setState", "threw an exception while its stored state was restored (the controller's "
                                         "setState): std::runtime_error (\"controller.setState throws\")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        // Set while the adapter is alive: the flag acts on the existing plug-in, so all cases can
        // share one instance.
        module.Configure(c.flags);
        // Starts as true so that the check below fails if the restore throws and never assigns a
        // result.
        bool restored = true;
        EXPECT_NO_THROW(restored = adapter->DeSerializeFrom(state));
        EXPECT_FALSE(restored);
        EXPECT_EQ(c.failure, adapter->GetRestoreFailure());
        // The flag stays in force until replaced, so it is cleared before the restore that has to
        // succeed.
        module.Configure("");
        EXPECT_TRUE(adapter->DeSerializeFrom(state));
        EXPECT_EQ("", adapter->GetRestoreFailure());
    }
}

TEST(VST3StateTest, AStateWithoutTheComponentChunkIsIncomplete) {
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    CMemDataObject state;
    ASSERT_TRUE(adapter->SerializeTo(state));
    // Only the component chunk is taken out; the controller chunk stays in the state.
    state.Remove("chunk");
    module.ClearLog();
    EXPECT_FALSE(adapter->DeSerializeFrom(state));
    // Without the component chunk neither call that would carry it is made, yet the controller
    // still gets its own state. The restore as a whole reports false, so a partial restore does
    // not count as a success.
    EXPECT_TRUE(module.Log({"processor.setState", "controller.setComponentState"}).empty());
    EXPECT_EQ((Lines{"controller.setState"}), module.Log({"controller.setState"}));
}

} // namespace VST3StateTest
