// MIDI control of a plug-in instance: control changes to parameters, bank select and program
// change through the worker thread or the editor's tick, control changes sent for outputs, and the
// watchdog that keeps outputs refreshed once the host stops.

#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Support/SystemTestSupport.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace AudioPluginInternalsMIDITest {

namespace {

using namespace PluginTest;
using Wexel::Audio::MIDI::CMIDIEvent;

// Drives the plug-in internals with hand-made MIDI events and hand-ticked timers, and checks
// parameters, banks, presets and sent messages. The helpers build two-byte or three-byte events
// and map a parameter to a controller; the tests pass the events to HandleMIDIEvent and look at
// the result. A program change is only noted at first and is carried out later, by the editor's
// tick or by a worker thread, so tests either tick by hand or wait. The timer tests replace the
// watchdog's timers with a recording provider whose ticks they fire themselves.
CMIDIEvent Message(unsigned char status, int first, int second = -1) {
    CMIDIEvent event;
    event.SetSize(second < 0 ? 2 : 3);
    event.GetData()[0] = status;
    event.GetData()[1] = static_cast<unsigned char>(first);
    if (second >= 0)
        event.GetData()[2] = static_cast<unsigned char>(second);
    return event;
}

// Channels count from 1 here but from 0 in the status byte, so channel 5 gives 0xB4. The channel
// must be 1 to 16, or it would spill into the message type.
CMIDIEvent ControlChange(int channel, int controller, int value) {
    return Message(static_cast<unsigned char>(0xB0 | (channel - 1)), controller, value);
}

// A program change has one data byte, so the event is two bytes long.
CMIDIEvent ProgramChange(int channel, int program) {
    return Message(static_cast<unsigned char>(0xC0 | (channel - 1)), program);
}

// Maps a controller to the full range of a parameter, so value 0 gives the minimum and 127 the
// maximum. Channel 0 listens to every channel. The plug-in must be connected, since the range is
// read from its parameters.
void MapInput(CTestPlugin &plugin, int index, int channel, int controller) {
    Plugin::IMIDICCSetting &setting = plugin.internals->GetMIDIController().GetInputSettings().GetAt(index);
    setting.SetMIDIEnabled(true);
    setting.SetType(0);
    setting.SetChannel(channel);
    setting.SetNumber(controller);
    setting.SetMin(plugin.Param(index).GetInfo().GetMin());
    setting.SetMax(plugin.Param(index).GetInfo().GetMax());
}

TEST(AudioPluginInternalsMIDI, ControlChangesMoveEveryParameterMappedToThem) {
    CTestPlugin plugin;
    plugin.Connect();
    // Three parameters share controller 21 but listen on any channel, on channel 5 and on channel
    // 6. A message on channel 5 must move the first two and leave the third.
    MapInput(plugin, 2, 0, 21);
    MapInput(plugin, 4, 5, 21);
    MapInput(plugin, 5, 6, 21);
    Plugin::CMIDICCMessage message;
    EXPECT_TRUE(plugin.internals->HandleMIDIEvent(ControlChange(5, 21, 127), message));
    EXPECT_EQ(5, message.GetChannel());
    EXPECT_EQ(21, message.GetController());
    EXPECT_EQ(127, message.GetValue());
    EXPECT_EQ(10.0, plugin.Param(2).GetValue());
    EXPECT_EQ(1.0, plugin.Param(4).GetValue());
    EXPECT_EQ(0.0, plugin.Param(5).GetValue());
    // A parameter moved by MIDI must not stay captured afterwards.
    EXPECT_FALSE(plugin.Param(2).IsCaptured());

    // Here the parameter is already held, as during a mouse drag. The control change still moves
    // it, but must not end a capture it did not begin.
    plugin.Param(2).Capture();
    EXPECT_TRUE(plugin.internals->HandleMIDIEvent(ControlChange(1, 21, 0), message));
    EXPECT_EQ(0.0, plugin.Param(2).GetValue());
    EXPECT_TRUE(plugin.Param(2).IsCaptured());
    plugin.Param(2).Release();

    // The return value tells whether the event was taken as a control change, so a program change
    // gives false.
    EXPECT_FALSE(plugin.internals->HandleMIDIEvent(ProgramChange(1, 3), message));
}

TEST(AudioPluginInternalsMIDI, WithoutParametersControlChangesAreNotTaken) {
    // Connect is not called, so there are no parameters that a control change could move.
    CTestPlugin plugin;
    Plugin::CMIDICCMessage message;
    EXPECT_FALSE(plugin.internals->HandleMIDIEvent(ControlChange(1, 21, 64), message));
}

TEST(AudioPluginInternalsMIDI, BankSelectGivesTheBankOfTheNextProgramChange) {
    struct CCase {
        const char *name;
        std::vector<CMIDIEvent> events;
        int expectedBank;
    };
    // With both halves the bank is 1 * 128 + 2 = 130. A single half counts as the bank number
    // itself, so MSB 5 alone gives 5 and not 640. The bank stays for later program changes, and a
    // bank select on a channel other than the program change channel has no effect.
    const CCase cases[] = {
        {"MSB and LSB", {ControlChange(1, 0, 1), ControlChange(1, 32, 2), ProgramChange(1, 3)}, 130},
        {"LSB alone", {ControlChange(1, 32, 2), ProgramChange(1, 3)}, 2},
        {"MSB alone", {ControlChange(1, 0, 5), ProgramChange(1, 3)}, 5},
        {"kept by a later change", {ControlChange(1, 32, 2), ProgramChange(1, 3), ProgramChange(1, 4)}, 2},
        {"other channel", {ControlChange(2, 0, 1), ProgramChange(2, 3)}, 0},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        CTestPlugin::COptions options;
        // With program changes left to the editor's tick, and no tick fired, no worker thread runs
        // alongside and the bank can be read at once.
        options.settings.programChangeOnEditorThread = true;
        CTestPlugin plugin(options);
        // The channel goes into the default settings before Connect. Channel 1 is chosen so that
        // the last case, on channel 2, falls outside it.
        plugin.staticSettings.GetDefaultSettings().SetProgramChangeChannel(1);
        plugin.Connect();
        Plugin::CMIDICCMessage message;
        for (const CMIDIEvent &event : c.events)
            plugin.internals->HandleMIDIEvent(event, message);
        EXPECT_EQ(c.expectedBank, plugin.internals->GetCurrentBank());
    }
}

TEST(AudioPluginInternalsMIDI, AProgramChangeLoadsItsPresetOnTheEditorsTickUnlessAControlChangeFollows) {
    CTestPlugin::COptions options;
    options.legacyPresets = 6;
    options.settings.programChangeOnEditorThread = true;
    CTestPlugin plugin(options);
    // Channel 0 takes program changes from any channel, which is why the messages on channel 9
    // count.
    plugin.staticSettings.GetDefaultSettings().SetProgramChangeChannel(0);
    plugin.Connect();
    Wexel::Core::ICommand &tick = *plugin.gui->connections->GetEditorTickCommand();
    Plugin::CMIDICCMessage message;

    plugin.internals->HandleMIDIEvent(ProgramChange(9, 5), message);
    // The message alone changes nothing; the preset is loaded by the tick.
    EXPECT_STREQ("Default Settings", plugin.internals->GetCurrentPresetName().GetCString());
    tick.Execute();
    EXPECT_STREQ("Preset 5", plugin.internals->GetCurrentPresetName().GetCString());
    EXPECT_EQ(1.25, plugin.Param(1).GetValue());
    EXPECT_EQ(5.0, plugin.Param(2).GetValue());

    plugin.internals->HandleMIDIEvent(ProgramChange(9, 2), message);
    // A control change that arrives before the tick cancels the waiting program change, so the
    // tick finds nothing to load and preset 5 stays.
    plugin.internals->HandleMIDIEvent(ControlChange(9, 7, 100), message);
    tick.Execute();
    EXPECT_STREQ("Preset 5", plugin.internals->GetCurrentPresetName().GetCString());

    // Six presets are numbered 0 to 5, so program 6 names none and the current preset stays.
    plugin.internals->HandleMIDIEvent(ProgramChange(9, 6), message);
    tick.Execute();
    EXPECT_STREQ("Preset 5", plugin.internals->GetCurrentPresetName().GetCString());
}

TEST(AudioPluginInternalsMIDI, AProgramChangeRunsOnTheWorkerThread) {
    CTestPlugin::COptions options;
    options.legacyPresets = 4;
    CTestPlugin plugin(options);
    plugin.staticSettings.GetDefaultSettings().SetProgramChangeChannel(0);
    plugin.Connect();
    // Without the editor thread option there is no tick command at all, so callers must check for
    // null before they execute it.
    EXPECT_EQ(nullptr, plugin.gui->connections->GetEditorTickCommand());
    Plugin::CMIDICCMessage message;
    plugin.internals->HandleMIDIEvent(ProgramChange(1, 3), message);
    // The load happens on another thread, so the test polls for up to five seconds. Name and value
    // are awaited separately because one may be visible before the other.
    EXPECT_TRUE(WaitFor([&] { return plugin.internals->GetCurrentPresetName() == "Preset 3"; }, 5000));
    EXPECT_TRUE(WaitFor([&] { return plugin.Param(2).GetValue() == 3.0; }, 5000));
}

TEST(AudioPluginInternalsMIDI, ProgramChangesAreIgnoredWithoutAProgramChangeChannel) {
    CTestPlugin::COptions options;
    options.legacyPresets = 4;
    options.settings.programChangeOnEditorThread = true;
    CTestPlugin plugin(options);
    // No program change channel is set here, and the default takes none. That differs from channel
    // 0, which takes all.
    plugin.Connect();
    Plugin::CMIDICCMessage message;
    plugin.internals->HandleMIDIEvent(ProgramChange(1, 3), message);
    plugin.gui->connections->GetEditorTickCommand()->Execute();
    EXPECT_STREQ("Default Settings", plugin.internals->GetCurrentPresetName().GetCString());
}

TEST(AudioPluginInternalsMIDI, AnOutputSendsAControlChangeWhenItsValueMoves) {
    CTestPlugin plugin;
    plugin.Connect();
    Plugin::IMIDICCSetting &setting = plugin.internals->GetMIDIController().GetOutputSettings().GetAt(0);
    CMIDIEvent event;
    plugin.dsp->outputValues.SetValue(0, 0.5);
    // Settings start with MIDI disabled, so even a moved output sends nothing until it is enabled.
    EXPECT_FALSE(plugin.internals->GetOutputMIDIEvent(0, event));
    setting.SetMIDIEnabled(true);
    setting.SetChannel(2);
    setting.SetNumber(7);
    setting.SetMin(0.0);
    setting.SetMax(1.0);

    ASSERT_TRUE(plugin.internals->GetOutputMIDIEvent(0, event));
    ASSERT_EQ(3, event.GetSize());
    // Channel 2 gives status 0xB0 + 1.
    EXPECT_EQ(0xB1, event.GetData()[0]);
    EXPECT_EQ(7, event.GetData()[1]);
    // The value 0.5 in a range of 0 to 1 gives 0.5 * 127 = 63.5, which is rounded up to 64.
    EXPECT_EQ(64, event.GetData()[2]);
    EXPECT_EQ(0.0, event.GetTime());
    // The value has not moved since the last event, so there is nothing to send.
    EXPECT_FALSE(plugin.internals->GetOutputMIDIEvent(0, event));

    plugin.dsp->outputValues.SetValue(0, 1.0);
    ASSERT_TRUE(plugin.internals->GetOutputMIDIEvent(0, event));
    EXPECT_EQ(127, event.GetData()[2]);

    plugin.internals->Prepare(44100.0, DSP::CFilterSetup());
    // Prepare forgets what was sent last, so the unchanged value 1.0 is sent once more to the
    // newly started stream.
    EXPECT_TRUE(plugin.internals->GetOutputMIDIEvent(0, event));

    // Values outside the setting's range are clamped, so 3.0 gives 127 and -2.0 gives 0.
    EXPECT_EQ(127, plugin.internals->GetOutputMIDIValue(0, 3.0));
    EXPECT_EQ(0, plugin.internals->GetOutputMIDIValue(0, -2.0));
}

// The watchdog ticks every 50 ms and takes the host for stopped after 1.5 s without a block: 30
// ticks. The tests tick it by hand, so that a busy machine changes nothing.
constexpr int kTicksUntilIdle = 30;

TEST(AudioPluginInternalsTimers, OnceTheHostStopsTheWatchdogRefreshesTheOutputsUntilTheNextBlock) {
    SystemTest::CRecordingTimerProvider watchdog;
    CTestPlugin::COptions options;
    options.watchdogTimers = &watchdog;
    CTestPlugin plugin(options);
    plugin.Connect();
    DSP::CFilterSetup setup;
    setup.maxBlockSize = 64;
    plugin.internals->Prepare(1000.0, setup);
    // Counting from 1 makes 29 ticks, or 1.45 s, one tick short of the limit.
    for (int tick = 1; tick < kTicksUntilIdle; ++tick)
        watchdog.TickAll();
    EXPECT_EQ(0, plugin.outputCommand.count.load()) << "the host may still be running";

    // Idle, each tick runs 50 ms of the 1 kHz stream's time on, and the outputs' 50 refreshes a
    // second follow.
    const int updates = plugin.dsp->outputParamUpdates.load();
    // The first of these is the 30th tick, at which the host counts as stopped. The bounds below
    // ask for only three refreshes in these 500 ms, so the exact rhythm does not matter.
    for (int tick = 0; tick < 10; ++tick)
        watchdog.TickAll();
    EXPECT_GE(plugin.outputCommand.count.load(), 3);
    EXPECT_GE(plugin.dsp->outputParamUpdates.load(), updates + 3);

    CWrapperDriver driver(*plugin.internals, 2, 64);
    driver.RunBlock(64);
    // The block may refresh the outputs itself, so the count is taken after it.
    const int afterBlock = plugin.outputCommand.count.load();
    // The block sets the idle count back to zero, so another 29 ticks must pass without a refresh.
    // If the count merely went on, the first tick would already refresh.
    for (int tick = 1; tick < kTicksUntilIdle; ++tick)
        watchdog.TickAll();
    EXPECT_EQ(afterBlock, plugin.outputCommand.count.load()) << "a block says the host runs again";
    for (int tick = 0; tick < 10; ++tick)
        watchdog.TickAll();
    EXPECT_GT(plugin.outputCommand.count.load(), afterBlock);
    EXPECT_EQ(50, watchdog.PeriodOf(watchdog.timers.at(0).command));
}

TEST(AudioPluginInternalsTimers, TheWatchdogWaitsForAnOutputCommandAndAPrepare) {
    SystemTest::CRecordingTimerProvider watchdog;
    CTestPlugin::COptions options;
    options.watchdogTimers = &watchdog;
    CTestPlugin plugin(options);
    // The last argument is the output command; with null there is nobody to tell about refreshed
    // outputs.
    plugin.internals->Connect(plugin.inputs.get(), plugin.outputs.get(), nullptr, nullptr);
    DSP::CFilterSetup setup;
    plugin.internals->Prepare(1000.0, setup);
    // This second plug-in has its command but is never prepared. It shares the timer provider, so
    // the loop ticks both watchdogs.
    CTestPlugin unprepared(options);
    unprepared.Connect();
    // Ninety ticks are 4.5 s, three times the idle limit.
    for (int tick = 0; tick < 3 * kTicksUntilIdle; ++tick)
        watchdog.TickAll();
    // One update belongs to the set-up and is subtracted; the ticks must add none.
    EXPECT_EQ(0, plugin.dsp->outputParamUpdates.load() - 1);
    EXPECT_EQ(0, unprepared.outputCommand.count.load());
}

} // namespace

} // namespace AudioPluginInternalsMIDITest
