// Construction, editor connections, shutdown, and block processing of a plug-in instance.

#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <gtest/gtest.h>

#include <thread>

namespace AudioPluginInternalsTest {

namespace {

using namespace PluginTest;

// The editor gets a table of pointers, so most entries are compared by address: it has to work on
// the plug-in's own parameters, model and settings and not on copies of them.
TEST(AudioPluginInternals, ConnectPublishesEveryEntryAndConnectsTheEditor) {
    CTestPlugin plugin;
    EXPECT_EQ(nullptr, plugin.gui->connections);
    plugin.Connect();
    // Asserted and not just expected, because the reference taken next would otherwise be bound
    // through a null pointer.
    ASSERT_EQ(&plugin.internals->GetGUIConnections(), plugin.gui->connections);

    const Plugin::IPluginGUIConnections &table = *plugin.gui->connections;
    EXPECT_STREQ("Gain", table.GetProductInfo()->GetProductName());
    EXPECT_EQ(nullptr, table.GetPackageInfo());
    EXPECT_EQ(plugin.dsp->GetProcessInfo(), table.GetProcessInfo());
    EXPECT_EQ(plugin.inputs.get(), table.GetInputParams());
    // Bypass takes index 0 of the input parameters, and the five values of the DSP follow it. A
    // DSP value with index k therefore belongs to input parameter k + 1, an offset that the
    // processing tests below rely on.
    EXPECT_STREQ("Bypass", table.GetInputParams()->GetAt(0).GetInfo().GetName());
    EXPECT_EQ(6, table.GetInputParams()->GetCount());
    EXPECT_EQ(2, table.GetInputStrings()->GetCount());
    EXPECT_EQ(1, table.GetInputCurves()->GetCount());
    EXPECT_EQ(1, table.GetInputSurfaces()->GetCount());
    EXPECT_EQ(1, table.GetInputCustomProperties()->GetCount());
    EXPECT_EQ(plugin.outputs.get(), table.GetOutputParams());
    EXPECT_EQ(1, table.GetSecondaryOutputParams()->GetCount());
    EXPECT_EQ(0, table.GetOutputStrings()->GetCount());
    EXPECT_EQ(1, table.GetOutputCurves()->GetCount());
    EXPECT_EQ(&plugin.internals->GetModel(), table.GetModel());
    EXPECT_EQ(static_cast<Serialization::ISerializable *>(plugin.internals.get()), table.GetSerializable());
    EXPECT_EQ(&plugin.internals->GetHistoryManager(), table.GetHistoryManager());
    EXPECT_EQ(&plugin.internals->GetMIDIController(), table.GetMIDIController());
    EXPECT_EQ(&plugin.staticSettings.GetDefaultSettings(), table.GetDefaultSettings());
    EXPECT_TRUE(table.GetDefaultInputCCSwitch()->GetValue());
    EXPECT_TRUE(table.GetDefaultOutputCCSwitch()->GetValue());
    EXPECT_EQ(&plugin.staticSettings.GetFilePaths(), table.GetDataPath());
    // The entry exists before any rate is known and reads 0 until Prepare publishes one.
    EXPECT_EQ(0.0, table.GetSampleRate()->GetValue());
    EXPECT_TRUE(table.GetPluginSettings()->persistState);
    EXPECT_EQ(128, table.GetPluginSettings()->historyLimit);
    // Neither of the two editor-thread settings is on by default, so there is no command for the
    // editor to run. The next test covers the settings that add one.
    EXPECT_EQ(nullptr, table.GetEditorTickCommand());
    EXPECT_EQ(128, plugin.internals->GetHistoryManager().GetMaxSteps());
    EXPECT_TRUE(plugin.internals->GetHistoryManager().IsDifferential());
}

// Either setting is enough by itself, and both together still give a command. The case with
// neither is the null entry checked in the test above.
TEST(AudioPluginInternals, EditorTickIsPublishedOnlyWhenTheSettingsAskForTheEditorsThread) {
    struct CCase {
        bool customProperties;
        bool programChange;
    };
    for (const CCase &c : {CCase{true, false}, CCase{false, true}, CCase{true, true}}) {
        CTestPlugin::COptions options;
        options.settings.customPropertiesOnEditorThread = c.customProperties;
        options.settings.programChangeOnEditorThread = c.programChange;
        CTestPlugin plugin(options);
        plugin.Connect();
        Wexel::Core::ICommand *tick = plugin.gui->connections->GetEditorTickCommand();
        ASSERT_NE(nullptr, tick);
        // Nothing has been changed beforehand, so this also asks that a tick with no work waiting
        // simply returns.
        tick->Execute();
    }
}

// The decision falls in the constructor: neither instance is connected when it is asked for its
// timer.
TEST(AudioPluginInternals, RefreshTimerOnlyForADSPWithInputObjects) {
    CTestPlugin::COptions options;
    options.withObjects = false;
    CTestPlugin plain(options);
    EXPECT_FALSE(plain.internals->HasRefreshTimer());
    CTestPlugin withObjects;
    EXPECT_TRUE(withObjects.internals->HasRefreshTimer());
}

TEST(AudioPluginInternals, ShutdownDisconnectsTheEditorAndDeletesTheDSPOnce) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.internals->Shutdown();
    EXPECT_TRUE(plugin.internals->IsShutDown());
    EXPECT_EQ(1, plugin.dspDeletions.load());
    EXPECT_EQ(nullptr, plugin.internals->GetDSP());
    // The table leads to the DSP's process info, so the editor must have let go of it once the DSP
    // is deleted.
    EXPECT_EQ(nullptr, plugin.gui->connections);
    // A second Shutdown and then the destructor both meet an instance that is already shut down.
    // The deletion count stays at 1 and the log holds a single Disconnect.
    plugin.internals->Shutdown();
    plugin.internals.reset();
    EXPECT_EQ(1, plugin.dspDeletions.load());
    EXPECT_EQ((std::vector<std::string>{"Connect", "Disconnect"}), *plugin.log);
}

TEST(AudioPluginInternals, AfterShutdownTheOutputObjectsHoldNoValueOfTheDeletedDSP) {
    CTestPlugin plugin;
    plugin.Connect();
    // CreateValue hands over an object that the caller owns. Taking one before the shutdown proves
    // that the null afterwards comes from the shutdown and not from a curve that never had a
    // value.
    std::unique_ptr<Wexel::Math::IFunction> before(plugin.internals->GetOutputCurves().GetAt(0).CreateValue());
    ASSERT_NE(nullptr, before);
    plugin.internals->Shutdown();
    EXPECT_EQ(nullptr, plugin.internals->GetOutputCurves().GetAt(0).CreateValue());
}

TEST(AudioPluginInternals, TeardownWithoutShutdownOrEditorDeletesTheDSP) {
    CTestPlugin::COptions options;
    options.withGUI = false;
    CTestPlugin plugin(options);
    plugin.Connect();
    // With no Shutdown call before it, the destructor has to delete the DSP itself, and it has to
    // manage without an editor to disconnect.
    plugin.internals.reset();
    EXPECT_EQ(1, plugin.dspDeletions.load());
}

TEST(AudioPluginInternals, InputObjectChangesRaiseTheStateChangedEventAndTheChangeCommand) {
    CTestPlugin plugin;
    plugin.Connect();
    CCountingCommand stateChanged;
    plugin.internals->GetStateChangedEvent().AddListener(stateChanged);
    plugin.internals->GetInputStrings().GetAt(0).SetValue("changed");
    plugin.internals->GetInputCurves().GetAt(0).SetValue(Wexel::Math::CConstantFunction(0.9));
    plugin.gui->m_changed.Notify();
    // The string, the curve and the editor's own notification raise the event once each, which
    // makes 3. The change command counts 2, because the notification from the editor does not run
    // it.
    EXPECT_EQ(3, stateChanged.count.load());
    EXPECT_EQ(2, plugin.changeCommand.count.load());
    // The counter is declared after the plug-in and so is destroyed before it. Without this line
    // the event would keep a listener that no longer exists.
    plugin.internals->GetStateChangedEvent().RemoveListener(stateChanged);
}

// The reset flag is off by default, so values that a test sets before Prepare survive it.
DSP::CFilterSetup MakeSetup(int maxBlock, bool reset = false) {
    DSP::CFilterSetup setup;
    setup.maxBlockSize = maxBlock;
    setup.resetInputValues = reset;
    return setup;
}

TEST(AudioPluginInternalsProcessing, PrepareHandsEveryValueAndBlocksOnlyTheChangedOnes) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.Param(2).SetValue(7.0);
    // Only the difference matters, so values handed over before this point do not disturb the
    // check.
    const int before = plugin.dsp->valueSets.load();
    plugin.internals->Prepare(48000.0, MakeSetup(64));
    EXPECT_EQ(before + 1, plugin.dsp->valueSets.load());
    // One parameter was changed, yet all five DSP values are flagged: Prepare hands over the full
    // set, whatever changed before it.
    EXPECT_EQ(5, plugin.dsp->lastFlaggedParams.load());
    EXPECT_FALSE(plugin.dsp->lastSetup.resetInputValues);

    // Each block follows the same order: lock, ask for the changes, finish with AfterProcess,
    // unlock. Null means that nothing changed, and the 7.0 set earlier does not show up here
    // because Prepare has already delivered it.
    plugin.internals->LockProcessing();
    EXPECT_EQ(nullptr, plugin.internals->GetChangedProperties(64));
    plugin.internals->AfterProcess(64);
    plugin.internals->UnlockProcessing();

    plugin.Param(3).SetValue(0.75);
    plugin.internals->LockProcessing();
    const DSP::IConstFilterPropertiesVariations *changes = plugin.internals->GetChangedProperties(64);
    ASSERT_NE(nullptr, changes);
    const auto &flags = changes->GetEndProperties().GetDirtyStates(DSP::kParamValues);
    // Parameter 3 is DSP value 2, since bypass has no place among the DSP values. No other flag
    // may be set.
    for (int k = 0; k < flags.GetCount(); ++k)
        EXPECT_EQ(k == 2, flags.GetAt(k).IsDirty()) << k;
    EXPECT_EQ(0.75, changes->GetEndProperties().GetParamsValues().GetValue(2));
    // The end properties hold the value reached at the end of the block, and the variation is the
    // step per sample. Going from 0.5 to 0.75 over 64 samples gives 0.25 / 64 = 0.00390625.
    EXPECT_DOUBLE_EQ((0.75 - 0.5) / 64, changes->GetVariations(DSP::kParamValues).GetAt(0).GetValue(2));
    plugin.internals->AfterProcess(64);
    plugin.internals->UnlockProcessing();

    // The AfterProcess call of the previous block has used up the change, so this block has none
    // to report.
    plugin.internals->LockProcessing();
    EXPECT_EQ(nullptr, plugin.internals->GetChangedProperties(64));
    plugin.internals->AfterProcess(64);
    plugin.internals->UnlockProcessing();
}

TEST(AudioPluginInternalsProcessing, AChangedObjectTravelsWithTheNextBlockOnly) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.internals->Prepare(48000.0, MakeSetup(64));
    plugin.internals->GetInputCustomProperties().GetAt(0).SetValue(CTestSetting(11));

    // Both blocks run under one lock, which shows that AfterProcess ends a change and that
    // unlocking is not needed for it.
    plugin.internals->LockProcessing();
    const DSP::IConstFilterPropertiesVariations *changes = plugin.internals->GetChangedProperties(64);
    ASSERT_NE(nullptr, changes);
    const auto &end = changes->GetEndProperties();
    EXPECT_TRUE(end.GetDirtyStates(DSP::kCustomPropertyValues).GetAt(0).IsDirty());
    EXPECT_FALSE(end.GetDirtyStates(DSP::kStringValues).GetAt(0).IsDirty());
    // The cast holds because this test itself stored a CTestSetting in the property.
    const auto &value = static_cast<const CTestSetting &>(end.GetCustomPropertiesValues().GetValue(0)->GetValue());
    EXPECT_EQ(11, value.number);
    plugin.internals->AfterProcess(64);
    EXPECT_EQ(nullptr, plugin.internals->GetChangedProperties(64));
    plugin.internals->AfterProcess(64);
    plugin.internals->UnlockProcessing();
}

TEST(AudioPluginInternalsProcessing, AParameterChangeRampsAcrossExactlyOneBlock) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.internals->Prepare(1000.0, MakeSetup(8));
    CWrapperDriver driver(*plugin.internals, 2, 8);
    EXPECT_EQ(std::vector<float>(8, 1.0f), driver.RunBlock(8));

    plugin.Param(1).SetValue(3.0);
    const std::vector<float> ramp = driver.RunBlock(8);
    // The ramp starts at the old value and stops one step short of the new one: sample 0 is 1.0,
    // sample 4 is 2.0 and sample 7 is 2.75. The target of 3.0 is first heard at the start of the
    // next block.
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(1.0f + 2.0f * k / 8.0f, ramp[k]) << k;
    EXPECT_EQ(std::vector<float>(8, 3.0f), driver.RunBlock(8));
}

TEST(AudioPluginInternalsProcessing, PreparePublishesRateBlockSizeChannelsAndBuses) {
    struct CCase {
        int maxBlock;
        int inputChannels;
        double expectedBlock;
        int expectedInputs;
    };
    // A block size of -1 or 0 is published as 0, and an input channel count of -1 as 2. Positive
    // numbers pass through as they are.
    for (const CCase &c : {CCase{-1, -1, 0.0, 2}, CCase{0, 1, 0.0, 1}, CCase{256, -1, 256.0, 2}}) {
        // A new plug-in for each case keeps the values published by one Prepare from satisfying
        // the checks of the next.
        CTestPlugin plugin;
        plugin.Connect();
        DSP::CFilterSetup setup = MakeSetup(c.maxBlock);
        setup.inputChannels = c.inputChannels;
        EXPECT_TRUE(plugin.internals->Prepare(44100.0, setup));
        const Plugin::IPluginGUIConnections &table = *plugin.gui->connections;
        EXPECT_EQ(44100.0, table.GetSampleRate()->GetValue());
        EXPECT_EQ(c.expectedBlock, table.GetMaxBlockSize()->GetValue());
        EXPECT_EQ(c.expectedInputs, table.GetInputChannelsCount()->GetValue());
        EXPECT_EQ(2, table.GetOutputChannelsCount()->GetValue());
        EXPECT_EQ(1, table.GetInputBusesCount()->GetValue());
        EXPECT_EQ(1, table.GetOutputBusesCount()->GetValue());
        const Plugin::CPluginProcessInfo info = plugin.internals->GetProcessInfo();
        EXPECT_EQ(44100.0, info.sampleRate);
        EXPECT_EQ(c.expectedInputs, info.inputChannels);
    }
}

TEST(AudioPluginInternalsProcessing, AResetSetupLoadsTheDefaultsBeforeTheDSPIsInitialised) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.Param(2).SetValue(9.0);
    plugin.internals->GetInputStrings().GetAt(0).SetValue("custom");
    plugin.internals->Prepare(44100.0, MakeSetup(64, true));
    // The 9.0 set above has given way to the default of 2.0, and the string below goes back to its
    // default in the same way.
    EXPECT_EQ(2.0, plugin.Param(2).GetValue());
    std::unique_ptr<char[]> title(plugin.internals->GetInputStrings().GetAt(0).CreateValue());
    EXPECT_STREQ("untitled", title.get());
    // The setup that reaches the DSP has the flag cleared, since the defaults are already in the
    // values it is given.
    EXPECT_FALSE(plugin.dsp->lastSetup.resetInputValues);
}

TEST(AudioPluginInternalsProcessing, OutputsAreRefreshedAtTheClocksPeriod) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.internals->Prepare(1000.0, MakeSetup(10));
    // At a rate of 1000 the period is 20 samples, which is two blocks of 10.
    EXPECT_EQ(20, static_cast<DSP::COutputDataSync &>(plugin.internals->GetOutputsRefreshClock()).GetPeriod());
    CWrapperDriver driver(*plugin.internals, 2, 10);
    driver.RunBlock(10);
    EXPECT_EQ(1, driver.refreshes);
    for (int block = 0; block < 6; ++block)
        driver.RunBlock(10);
    // The first block refreshed at once. The six that follow bring 60 samples, or three periods,
    // so the total is 1 + 3 = 4.
    EXPECT_EQ(4, driver.refreshes);
}

TEST(AudioPluginInternalsProcessing, UpdateOutputsPublishesSecondaryValuesAndChangedCurves) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.internals->Prepare(1000.0, MakeSetup(10));
    CCountingCommand curveChanged;
    plugin.internals->GetOutputCurves().GetAt(0).GetValueChangedEventProvider().AddListener(curveChanged);

    // Secondary values carry no flag and are copied on each successful update. The curve is not
    // flagged here, so its listener stays quiet.
    plugin.dsp->secondaryValues.SetValue(0, -12.0);
    EXPECT_TRUE(plugin.internals->UpdateOutputs(false));
    EXPECT_EQ(-12.0, plugin.internals->GetSecondaryOutputParams().GetAt(0).GetValue());
    EXPECT_EQ(0, curveChanged.count.load());

    plugin.dsp->response = Wexel::Math::CConstantFunction(0.5);
    // The flag is what tells UpdateOutputs that the curve has a new value. The update copies the
    // curve, notifies once and clears the flag.
    plugin.dsp->curveFlags[0].SetDirty();
    EXPECT_TRUE(plugin.internals->UpdateOutputs(false));
    EXPECT_EQ(1, curveChanged.count.load());
    EXPECT_FALSE(plugin.dsp->curveFlags[0].IsDirty());
    std::unique_ptr<Wexel::Math::IFunction> copy(plugin.internals->GetOutputCurves().GetAt(0).CreateValue());
    EXPECT_EQ(0.5, copy->Compute(0.0));
    plugin.internals->GetOutputCurves().GetAt(0).GetValueChangedEventProvider().RemoveListener(curveChanged);
}

TEST(AudioPluginInternalsProcessing, WhileTheEditorHoldsTheOutputObjectsARefreshIsSkippedAndRetried) {
    CTestPlugin plugin;
    plugin.Connect();
    plugin.internals->Prepare(1000.0, MakeSetup(10));
    auto &curve = plugin.internals->GetOutputCurves()[0];
    // The two flags order the threads: the refresh is tried only after the lock is known to be
    // held, and the lock is kept until the checks are done.
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    std::thread editor([&] {
        // The lock is taken on a second thread so that UpdateOutputs meets one that its own thread
        // does not hold.
        Wexel::Core::CAutoLock hold(curve);
        locked = true;
        while (!release)
            std::this_thread::yield();
    });
    ASSERT_TRUE(WaitFor([&] { return locked.load(); }, 5000));
    plugin.dsp->curveFlags[0].SetDirty();
    const int updates = plugin.dsp->outputDataUpdates.load();
    // False means that the refresh was skipped. The DSP is not asked for its data and the curve
    // keeps its dirty flag, so the change is still there for the next call.
    EXPECT_FALSE(plugin.internals->UpdateOutputs(false));
    EXPECT_EQ(updates, plugin.dsp->outputDataUpdates.load());
    EXPECT_TRUE(plugin.dsp->curveFlags[0].IsDirty());
    // This has to come before the join, because the editor thread loops until it sees the flag.
    release = true;
    editor.join();
    EXPECT_TRUE(plugin.internals->UpdateOutputs(false));
    EXPECT_FALSE(plugin.dsp->curveFlags[0].IsDirty());
}

TEST(AudioPluginInternalsProcessing, WithoutOutputObjectsUpdateOutputsOnlyCopiesTheSecondaryValues) {
    CTestPlugin::COptions options;
    options.withObjects = false;
    CTestPlugin plugin(options);
    plugin.Connect();
    plugin.internals->Prepare(1000.0, MakeSetup(10));
    plugin.dsp->secondaryValues.SetValue(0, -3.0);
    const int updates = plugin.dsp->outputDataUpdates.load();
    // Success is reported although the DSP's output data is never updated, which the unchanged
    // counter below confirms.
    EXPECT_TRUE(plugin.internals->UpdateOutputs(false));
    EXPECT_EQ(updates, plugin.dsp->outputDataUpdates.load());
    EXPECT_EQ(-3.0, plugin.internals->GetSecondaryOutputParams().GetAt(0).GetValue());
}

} // namespace

} // namespace AudioPluginInternalsTest
