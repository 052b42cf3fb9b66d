/*
 * Runs a CAudioPluginFromCore around a stub DSP and checks what a host would notice of it. The
 * fixture builds the plugin from a definition holding the stub, and its tests change parameters,
 * prepare and feed blocks through the audio processor, then read the stub's counters, the
 * parameters or the internals. They cover bypass, silence, locking between Start and Process,
 * control changes, saved state and preset files. Prepare has to come before the first
 * ProcessBlock. Two tests stand outside the fixture, as they build internals of their own to check
 * sharing and ownership.
 */
#include "Wexel/Audio/Plugin/AudioPluginFromCore.h"

#include "Audio/DSP/Support/StubFilter.h"
#include "Audio/DSP/Support/TestStreams.h"
#include "Audio/Plugin/FilePathsTestSupport.h"
#include "Wexel/Audio/Plugin/SharedAudioPluginInternals.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Support/EventCounter.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <memory>
#include <thread>

namespace AudioPluginFromCoreTest {

using Wexel::Audio::Plugin::CAudioPluginFromCore;
using Wexel::Audio::Plugin::CPluginDefinition;
using Wexel::Audio::Plugin::IAudioProcessor;

namespace {

namespace Containers = Wexel::Containers;

// Plugins given this name also share their static settings, as the test of the shared internals
// shows for equal names.
const char kConfiguration[] = "AudioPluginFromCoreTest";

// A DSP with two parameters and one output value that asks for the DSP lock, so that the
// instance's lock order matters.
class CLockingStubFilter : public DSPTest::CStubFilter {
public:
    // Together with the bypass in front this gives four parameters: Bypass at 0, a at 1, b at 2
    // and level at 3. The tests below use these indices directly.
    CLockingStubFilter() : CStubFilter(2, 2, {"a", "b"}) { AddOutputParam("level"); }
    const void *NeedsProcessingLock() const override { return this; }
};

// Notes whether it was deleted.
class CWatchedGUI : public Wexel::Audio::Plugin::IPluginGUI {
public:
    // The flag is written from the destructor, so it has to outlive the GUI.
    explicit CWatchedGUI(bool *deleted) : m_deleted(deleted) {}
    ~CWatchedGUI() override { *m_deleted = true; }
    void Connect(Wexel::Audio::Plugin::IPluginGUIConnections *) override {}
    bool Open(void *) override { return true; }
    void Close() override {}
    void Show(bool) override {}
    // Width and height differ, so a mix-up of the two would show in the ownership test.
    void GetSize(int &width, int &height) const override {
        width = 10;
        height = 20;
    }
    Wexel::Core::IEventProvider &GetSizeChangedEvent() override { return m_event; }
    Wexel::Core::IEventProvider &GetChangedEvent() override { return m_event; }
    void SetRect(int, int, int, int) override {}
    const char *GetTitle() const override { return ""; }
    Wexel::Core::IEventProvider &GetStatusEvent() override { return m_event; }
    void BeginStateChange() override {}
    void EndStateChange() override {}
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }

private:
    bool *m_deleted;
    Wexel::Core::CEventProvider m_event;
};

class AudioPluginFromCoreTest : public testing::Test {
protected:
    // The raw pointer stays with the fixture only for reading the stub's counters and last setup;
    // the fixture never deletes the stub.
    AudioPluginFromCoreTest() {
        dsp = new CLockingStubFilter();
        definition.dsp = dsp;
        plugin = std::make_unique<CAudioPluginFromCore>(kConfiguration, definition);
    }

    IAudioProcessor &Processor() { return plugin->GetAudioProcessor(); }
    // With reset left at true the input parameters go back to their defaults, so a test has to set
    // its values after this call. The largest block equals the size that ProcessBlock sends.
    void Prepare(bool reset = true) {
        Wexel::Audio::DSP::CFilterSetup setup;
        setup.resetInputValues = reset;
        setup.maxBlockSize = kBlock;
        Processor().Prepare(44100.0, setup);
    }
    // Both channels carry the same constant level. The streams and the context live only for this
    // call and the output is dropped, so tests judge a block by counters, events and parameters. A
    // null midi means a block without MIDI.
    void ProcessBlock(float level,
                      const Containers::IConstVector<Wexel::Audio::MIDI::IConstMIDIEvent> *midi = nullptr) {
        Wexel::Audio::DSP::CDynamicAudioStreams inputs =
            DSPTest::MakeStreams({std::vector<float>(kBlock, level), std::vector<float>(kBlock, level)});
        Wexel::Audio::DSP::CDynamicAudioStreams outputs =
            DSPTest::MakeStreams({std::vector<float>(kBlock), std::vector<float>(kBlock)});
        Wexel::Audio::DSP::CProcessContext context;
        context.inputs = &inputs;
        context.outputs = &outputs;
        context.samplesCount = kBlock;
        context.midiInput = midi;
        Processor().Process(context);
    }

    // At 44100 Hz a block of 441 samples lasts 10 ms.
    static constexpr int kBlock = 441;
    CLockingStubFilter *dsp = nullptr;
    CPluginDefinition definition;
    // Declared last, the plugin is destroyed first, while the definition it was built from still
    // exists.
    std::unique_ptr<CAudioPluginFromCore> plugin;
};

TEST_F(AudioPluginFromCoreTest, ParametersAreTheInputsWithBypassFirstThenTheOutputValues) {
    const IAudioProcessor::CParameters &parameters = Processor().GetParameters();
    ASSERT_EQ(4, parameters.GetCount());
    EXPECT_STREQ("Bypass", parameters.GetAt(0).GetInfo().GetName());
    EXPECT_STREQ("a", parameters.GetAt(1).GetInfo().GetName());
    EXPECT_STREQ("level", parameters.GetAt(3).GetInfo().GetName());
    EXPECT_EQ(0.0, parameters.GetAt(0).GetValue());
    EXPECT_EQ(1.0 / 8.0, parameters.GetAt(1).GetValue()) << "each starts at its default";
    EXPECT_EQ(nullptr, plugin->GetEditor()) << "a definition without GUI gives no editor";
    EXPECT_EQ(nullptr, plugin->GetPresetFileLoader());
    EXPECT_EQ(nullptr, plugin->GetPresetFileSaver());
}

TEST_F(AudioPluginFromCoreTest, SetBypassIsOneGestureThatKeepsAnEditorsCapture) {
    IAudioProcessor::CParameters &parameters = Processor().GetParameters();
    Processor().SetBypass(true);
    EXPECT_EQ(1.0, parameters.GetAt(0).GetValue());
    EXPECT_FALSE(parameters.GetAt(0).IsCaptured());
    EXPECT_TRUE(Processor().IsBypassed());

    // This capture plays an editor that is holding the control. SetBypass must change the value
    // without ending it, whereas in the call above it had to leave no capture behind.
    parameters.GetAt(0).Capture();
    Processor().SetBypass(false);
    EXPECT_EQ(0.0, parameters.GetAt(0).GetValue());
    EXPECT_TRUE(parameters.GetAt(0).IsCaptured()) << "the editor's gesture goes on";
}

TEST_F(AudioPluginFromCoreTest, BypassedOnlyAboveOneHalf) {
    struct SCase {
        double value;
        bool bypassed;
    };
    // The limit itself counts as not bypassed. The value 0.5000001 would stay above one half even
    // in a float, whose steps there are about 0.00000006.
    for (const SCase &c : {SCase{0.0, false}, SCase{0.5, false}, SCase{0.5000001, true}, SCase{1.0, true}}) {
        Processor().SetParameterValue(0, c.value);
        EXPECT_EQ(c.bypassed, Processor().IsBypassed()) << c.value;
    }
}

TEST_F(AudioPluginFromCoreTest, SetParameterValueOutOfRangeChangesNothing) {
    IAudioProcessor::CParameters &parameters = Processor().GetParameters();
    const int count = parameters.GetCount();
    std::vector<double> before;
    for (int i = 0; i < count; ++i)
        before.push_back(parameters.GetAt(i).GetValue());
    // With four parameters the indices 4 and -1 are the nearest invalid ones on either side.
    Processor().SetParameterValue(count, 0.75);
    Processor().SetParameterValue(-1, 0.75);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(before[i], parameters.GetAt(i).GetValue()) << i;
    // A valid index must still work, or a setter that does nothing would pass the checks above.
    Processor().SetParameterValue(2, 0.75);
    EXPECT_EQ(0.75, parameters.GetAt(2).GetValue());
}

TEST_F(AudioPluginFromCoreTest, SilentBlocksAdvanceTheOutputClockAsLoudOnesDo) {
    // Indexed by the silent flag: 0 holds the loud run and 1 the silent one.
    int refreshes[2] = {};
    for (const bool silent : {true, false}) {
        // Preparing again gives both runs the same start, without which their refresh counts could
        // not be compared.
        Prepare();
        // The stub's counters run on through both passes, so only differences are used.
        const int before = dsp->outputParamsUpdates;
        const int silenceBefore = dsp->silenceCalls;
        // Twenty blocks of 441 samples make 8820 samples, or 0.2 seconds. The level 1e-11 is not
        // zero but has to be treated as silence, with one silence call per block.
        for (int block = 0; block < 20; ++block)
            ProcessBlock(silent ? 1e-11f : 0.25f);
        refreshes[silent] = dsp->outputParamsUpdates - before;
        EXPECT_EQ(silent ? 20 : 0, dsp->silenceCalls - silenceBefore);
    }
    // Without this check two runs that never refreshed would count as equal.
    EXPECT_GT(refreshes[true], 1);
    EXPECT_EQ(refreshes[false], refreshes[true]);
}

TEST_F(AudioPluginFromCoreTest, StartAfterPrepareKeepsTheParametersWhereAResetPrepareDoesNot) {
    Prepare();
    Processor().SetParameterValue(1, 0.9);
    // Start must neither reset the values nor lose the block size given to Prepare; only the
    // second Prepare brings parameter 1 back from 0.9 to 1/8.
    Processor().Start();
    EXPECT_EQ(0.9, Processor().GetParameters().GetAt(1).GetValue()) << "the default preset is not loaded again";
    EXPECT_TRUE(dsp->lastSetup.maxBlockSize == kBlock);
    Prepare();
    EXPECT_EQ(1.0 / 8.0, Processor().GetParameters().GetAt(1).GetValue());
}

TEST_F(AudioPluginFromCoreTest, StartRacingProcessDoesNotDeadlock) {
    Prepare();
    struct SRace {
        std::atomic<int> ready{0};
        std::atomic<int> finished{0};
    };
    // Each thread's function holds its own share of the counters, so they stay valid for detached
    // threads after the test has returned.
    auto race = std::make_shared<SRace>();
    const auto run = [race](const std::function<void()> &step) {
        // Each thread reports in and waits for the other, so that the two loops of 2000 steps
        // overlap instead of running one after the other.
        ++race->ready;
        while (race->ready < 2)
            std::this_thread::yield();
        for (int i = 0; i < 2000; ++i)
            step();
        ++race->finished;
    };
    std::thread starting(run, [this] { Processor().Start(); });
    std::thread processing(run, [this] { ProcessBlock(0.25f); });
    // Joining at once would hang for good on a deadlock, so the test polls the finished count for
    // up to 60 seconds. A count of 2 means that both loops are over and the joins return promptly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (race->finished < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A std::thread that is still joinable ends the whole program when destroyed, hence the
    // detaching. Releasing the plugin keeps the fixture from deleting it under the blocked
    // threads.
    if (race->finished < 2) {
        // Left to the blocked threads, so that the failing test still ends.
        starting.detach();
        processing.detach();
        plugin.release();
        FAIL() << "Start and Process deadlocked";
    }
    starting.join();
    processing.join();
}

TEST_F(AudioPluginFromCoreTest, EachBlockWithAControlChangeTellsTheLastMessageOnce) {
    Prepare();
    Wexel::CoreUtilities::TDynamicCollection<Wexel::Audio::MIDI::CMIDIEvent, Wexel::Audio::MIDI::IConstMIDIEvent>
        events(2);
    for (int i = 0; i < 2; ++i) {
        unsigned char *data = events[i].GetData();
        // 0xB0 is a control change on the first MIDI channel, followed by the controller number
        // and the value. The two events carry the values 60 and 64, so the last one can be told
        // from the first.
        data[0] = 0xB0;
        data[1] = 7;
        data[2] = static_cast<unsigned char>(60 + 4 * i);
    }
    const Wexel::Audio::Plugin::IConstMIDICCMessage &last = plugin->GetInternals().GetMIDIController().GetLastMessage();
    // The counter has to be attached before the first block. Take is expected to start the count
    // afresh, as the second block gives 1 again and not 2.
    WexelTest::CEventCounter changed(last.GetChangedEvent());
    ProcessBlock(0.25f, &events);
    EXPECT_EQ(1, changed.Take()) << "once per block";
    EXPECT_EQ(64, last.GetValue()) << "the block's last control change";
    EXPECT_EQ(7, last.GetController());
    // The same events leave the value at 64, so the event tells that a message arrived, not that
    // the value changed.
    ProcessBlock(0.25f, &events);
    EXPECT_EQ(1, changed.Take()) << "also when it repeats the previous block's";
    ProcessBlock(0.25f);
    EXPECT_EQ(0, changed.Take());
}

TEST_F(AudioPluginFromCoreTest, StateIsTheInternalsStateChunk) {
    Processor().SetParameterValue(2, 0.625);
    Wexel::Serialization::CXmlDataObject document("Preset", 0);
    ASSERT_TRUE(plugin->SerializeTo(document));

    CPluginDefinition otherDefinition;
    // The second plugin gets a filter of its own, so the value can reach it only through the
    // document.
    otherDefinition.dsp = new CLockingStubFilter();
    CAudioPluginFromCore other(kConfiguration, otherDefinition);
    ASSERT_TRUE(other.DeSerializeFrom(document));
    // The value 0.625 is five eighths and exact in binary, which allows a comparison without
    // tolerance.
    EXPECT_EQ(0.625, other.GetAudioProcessor().GetParameters().GetAt(2).GetValue());
    EXPECT_EQ(&plugin->GetInternals().GetFactoryPresets(), &plugin->GetPresets());
    EXPECT_STREQ("Stub", plugin->GetProductInfo().GetProductName());
}

TEST_F(AudioPluginFromCoreTest, PresetFilesCarryTheParametersAndOtherDocumentsAreRefused) {
    std::unique_ptr<char[]> temp(Wexel::System::GetTempFolder());
    ASSERT_TRUE(temp);
    // The process number keeps test programs that run at the same time out of each other's folder.
    const std::string folder = std::string(temp.get()) + "WexelPluginFromCore-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(Wexel::System::CreateFolder(folder.c_str()));
    // The inner dot checks that only the last extension is cut off for the preset's name, leaving
    // Crunch.v2.
    const std::string preset = folder + "\\Crunch.v2.preset";
    const std::string skin = folder + "\\skin.xml";
    // This document has an inputParams element but another root than a preset, and has to be
    // refused all the same.
    PluginTest::WriteFile(skin, "<WEXML version=\"2.3\"><inputParams count=\"3\" p1=\"0\"/></WEXML>");

    Wexel::Audio::Plugin::CAudioPluginInternalsBase &internals = plugin->GetInternals();
    Processor().SetParameterValue(1, 0.75);
    ASSERT_TRUE(internals.SavePresetFile(preset.c_str()));
    // Changing the value after saving ensures that the 0.75 read below comes from the file.
    Processor().SetParameterValue(1, 0.25);
    ASSERT_TRUE(internals.LoadPresetFile(preset.c_str()));
    EXPECT_EQ(0.75, Processor().GetParameters().GetAt(1).GetValue());
    EXPECT_STREQ("Crunch.v2", internals.GetCurrentPresetName().GetCString());

    const std::string empty = folder + "\\Empty.preset";
    // The right root alone is not enough: a preset without content must be refused too.
    PluginTest::WriteFile(empty, "<Preset/>");
    for (const std::string &other : {skin, empty}) {
        // A refused file must leave the parameter, the preset's name and its path as the last good
        // load set them.
        EXPECT_FALSE(internals.LoadPresetFile(other.c_str())) << other;
        EXPECT_EQ(0.75, Processor().GetParameters().GetAt(1).GetValue());
        EXPECT_STREQ("Crunch.v2", internals.GetCurrentPresetName().GetCString());
        EXPECT_EQ(preset, internals.GetCurrentPresetPath().GetCString());
    }
    Wexel::System::DeleteFolderTree(folder.c_str());
}

TEST(SharedAudioPluginInternalsTest, InternalsOfOneNameShareTheirDefaultSettings) {
    const auto make = [](const char *name) {
        CPluginDefinition definition;
        definition.dsp = new DSPTest::CStubFilter(1, 1, {"a"});
        return std::make_unique<Wexel::Audio::Plugin::CSharedAudioPluginInternals>(name, definition);
    };
    // All three stay alive until the end, so equal addresses mean a shared object and not memory
    // used again.
    auto first = make("SharedInternalsTest");
    auto second = make("SharedInternalsTest");
    auto other = make("SharedInternalsTestOther");
    EXPECT_EQ(&first->GetStaticSettings(), &second->GetStaticSettings());
    EXPECT_EQ(&first->GetStaticSettings().GetDefaultSettings(), &second->GetStaticSettings().GetDefaultSettings());
    EXPECT_NE(&first->GetStaticSettings(), &other->GetStaticSettings());
}

TEST(AudioPluginFromCoreOwnershipTest, HandedInInternalsAndTheGUIGoWithThePlugin) {
    bool guiDeleted = false;
    CPluginDefinition definition;
    definition.dsp = new DSPTest::CStubFilter(1, 1, {"a"});
    definition.gui = new CWatchedGUI(&guiDeleted);
    // The test never deletes the internals itself; handing them to the plugin passes on that duty,
    // and the GUI goes with them.
    auto *internals = new Wexel::Audio::Plugin::CSharedAudioPluginInternals(kConfiguration, definition);
    {
        // The inner block ends the plugin's life before the flag is read.
        CAudioPluginFromCore plugin(kConfiguration, definition, internals);
        EXPECT_EQ(internals, &plugin.GetInternals());
        ASSERT_NE(nullptr, plugin.GetEditor());
        Wexel::Core::C2DSize size;
        plugin.GetEditor()->GetSize(size);
        EXPECT_EQ(20, size.height);
    }
    EXPECT_TRUE(guiDeleted) << "the internals, owning the GUI, were deleted";
}

} // namespace

} // namespace AudioPluginFromCoreTest
