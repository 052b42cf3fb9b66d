// A plug-in instance used from several threads at once: blocks on the streaming thread while the
// editor reads and writes states and moves parameters and MIDI moves others.

#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include <gtest/gtest.h>

#include <thread>

namespace AudioPluginInternalsConcurrencyTest {

namespace {

using namespace PluginTest;

// Stresses one plug-in instance from three threads and then checks that the last values set are
// the ones heard. An audio thread runs blocks until told to stop, an editor thread reads and
// writes whole states, and a MIDI thread sends control changes. All three share the same
// internals, with only the stop flag and the block counter as the test's own shared data. The
// final values are set after the editor and MIDI threads are joined, since either could overwrite
// them.
TEST(AudioPluginInternalsConcurrency, BlocksRunWhileStatesAreReadAndWrittenWithoutDeadlockOrLostValues) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        CTestPlugin::COptions options;
        // Odd rounds run with the DSP lock and even rounds without it, ten of each.
        options.useDSPLock = round % 2 == 1;
        CTestPlugin plugin(options);
        plugin.Connect();
        Plugin::IMIDICCSetting &setting = plugin.internals->GetMIDIController().GetInputSettings().GetAt(5);
        setting.SetMIDIEnabled(true);
        setting.SetNumber(21);
        setting.SetMin(-24.0);
        setting.SetMax(24.0);
        DSP::CFilterSetup setup;
        setup.maxBlockSize = 32;
        plugin.internals->Prepare(1000.0, setup);

        // Both states are written before any thread starts, with gains 0.5 and 1.5 and strings
        // "zero" and "one", so each read on the editor thread moves values the audio thread is
        // using.
        Serialization::CXmlDataObject states[2] = {{"Preset", 0}, {"Preset", 0}};
        for (int i = 0; i < 2; ++i) {
            plugin.Param(1).SetValue(i + 0.5);
            plugin.internals->GetInputStrings().GetAt(0).SetValue(i ? "one" : "zero");
            ASSERT_TRUE(plugin.internals->WriteState(states[i]));
        }

        std::atomic<bool> stop{false};
        std::atomic<int> blocks{0};
        std::thread audio([&] {
            CWrapperDriver driver(*plugin.internals, 2, 32);
            driver.retries = 1000000;
            while (!stop) {
                driver.RunBlock(32);
                ++blocks;
            }
        });
        std::thread editor([&] {
            for (int i = 0; i < 150; ++i) {
                plugin.internals->ReadState(states[i % 2]);
                Serialization::CXmlDataObject written("Preset", 0);
                plugin.internals->WriteState(written);
                plugin.Param(3).SetValue(i % 2 ? 0.25 : 0.75);
                // Each pass sets a curve with a new constant, so the audio thread keeps meeting a
                // replaced object.
                plugin.internals->GetInputCurves().GetAt(0).SetValue(Wexel::Math::CConstantFunction(i));
                std::unique_ptr<Wexel::Math::IFunction> curve(
                    plugin.internals->GetOutputCurves().GetAt(0).CreateValue());
            }
        });
        std::thread midi([&] {
            Plugin::CMIDICCMessage message;
            for (int i = 0; i < 600; ++i) {
                Wexel::Audio::MIDI::CMIDIEvent event;
                event.SetSize(3);
                event.GetData()[0] = 0xB0;
                event.GetData()[1] = 21;
                event.GetData()[2] = static_cast<unsigned char>(i % 128);
                plugin.internals->HandleMIDIEvent(event, message);
            }
        });
        editor.join();
        midi.join();
        plugin.Param(1).SetValue(3.25);
        plugin.internals->GetInputStrings().GetAt(0).SetValue("last");
        // A block under way when the count is read may have started before the last values were
        // set. The second one to finish after that must have started later, hence two more blocks.
        const int before = blocks.load();
        ASSERT_TRUE(WaitFor([&] { return blocks.load() >= before + 2; }, 10000));
        stop = true;
        audio.join();
        EXPECT_GT(blocks.load(), 0);

        CWrapperDriver driver(*plugin.internals, 2, 32);
        // Parameter 1 drives the gain, and 3.25 is exact in a float, so whole blocks can be
        // compared for equality.
        EXPECT_EQ(std::vector<float>(32, 3.25f), driver.RunBlock(32));
        EXPECT_EQ(3.25, plugin.dsp->GetGain());
        plugin.internals->LockProcessing();
        // The block just run has taken up the last changes, so nothing may be left pending for the
        // next one.
        EXPECT_EQ(nullptr, plugin.internals->GetChangedProperties(32));
        plugin.internals->AfterProcess(32);
        plugin.internals->UnlockProcessing();
        plugin.internals->Shutdown();
    }
}

} // namespace

} // namespace AudioPluginInternalsConcurrencyTest
