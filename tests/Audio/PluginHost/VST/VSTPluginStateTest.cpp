/*
 * Saves a hosted VST2 test plug-in's state, restores it into fresh instances and checks what
 * reaches the plug-in on the way. CDriver builds the plug-in behind an adapter and logs the
 * requests it receives, so a test can compare the adapter's answers with the calls actually made.
 * The parameter tests come first, because states are built from those values; the state tests then
 * cover plain values, chunks, differential data and failures. The driver's configuration is set
 * before Create, and the log is cleared where earlier calls would blur a count.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/VST/VSTHostCallback.h"
#include "Wexel/Audio/PluginHost/VST/VSTStateData.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VSTPluginStateTest {

using VST2TestSupport::CDriver;
using Wexel::Audio::VSTHost::CVSTStateData;
using Wexel::Serialization::CIncrementalMemDataObject;
using Wexel::Serialization::CMemDataObject;
using namespace VST2;

// Counts how often an event fires. The tests keep it on the stack and remove it from the event
// before it goes out of scope, because the parameter outlives it.
class CCounter : public Wexel::Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

// ToText hands over an array made with new[], so the text is copied into a string before the array
// is deleted. A null result becomes "(null)", which keeps it apart from an empty text in a failed
// comparison.
std::string Text(const Wexel::DataModel::Objects::IParamValueToText &toText, double value) {
    char *text = nullptr;
    toText.ToText(value, &text);
    std::string result = text ? text : "(null)";
    delete[] text;
    return result;
}

// The three parameters report a normalised range of 0 to 1, whatever their unit is. Parameter 0
// holds 0.5 here, which is why 0.5 gets the plug-in's three-digit text while 0.25 is formatted as
// a plain number.
TEST(VSTPluginStateTest, ParametersCarryThePluginsNamesUnitsAndTexts) {
    CDriver driver;
    auto adapter = driver.Create();
    auto &params = adapter->GetAudioProcessor().GetParameters();
    ASSERT_EQ(3, params.GetCount());
    const auto &info = params.GetAt(0).GetInfo();
    EXPECT_STREQ("Gain", info.GetName());
    EXPECT_STREQ("dB", info.GetUnit());
    EXPECT_STREQ("Tone", params.GetAt(2).GetInfo().GetName());
    EXPECT_STREQ("%", params.GetAt(2).GetInfo().GetUnit());
    EXPECT_EQ(0.0, info.GetMin());
    EXPECT_EQ(1.0, info.GetMax());
    EXPECT_EQ(2, info.GetType());
    // The current value is shown by the plug-in; any other value as a number.
    EXPECT_EQ("0.500", Text(info.GetValueToText(), 0.5));
    EXPECT_EQ("0.25", Text(info.GetValueToText(), 0.25));
    // The caller owns the clone. It must give the plug-in's own text for the current value just as
    // the original does, so it cannot be a bare number formatter.
    std::unique_ptr<Wexel::DataModel::Objects::IParamValueToText> clone(info.GetValueToText().Clone());
    EXPECT_EQ("0.500", Text(*clone, 0.5));
    double value = 0.0;
    EXPECT_TRUE(info.GetValueToText().FromText("0.75", &value));
    EXPECT_EQ(0.75, value);
}

TEST(VSTPluginStateTest, SettingAParameterCallsThePluginOnlyForANewValueAndNotifiesOnce) {
    CDriver driver;
    auto adapter = driver.Create();
    auto &param = adapter->GetAudioProcessor().GetParameters().GetAt(1);
    CCounter changes;
    param.GetValueChangedEventProvider().AddListener(changes);
    driver.ClearLog();
    // The parameter already holds 0.5, so neither the plug-in nor the listeners may hear of this
    // call.
    param.SetValue(0.5);
    EXPECT_TRUE(driver.Log('S').empty());
    EXPECT_EQ(0, changes.count);
    param.SetValue(0.75);
    ASSERT_EQ(1u, driver.Log('S').size());
    // The plug-in takes floats while the hosting works in doubles. 0.75 is exact in both, so plain
    // equality is enough here and on the read back below.
    EXPECT_EQ(0.75f, driver.Log('S')[0].opt);
    EXPECT_EQ(1, changes.count);
    EXPECT_EQ(0.75, param.GetValue());
    // Without notification.
    adapter->GetAudioProcessor().SetParameterValue(1, 0.25);
    // Index 7 lies beyond the three parameters. The call has to be ignored: the count stays at 1
    // and parameter 1 keeps the 0.25 it was given on the line before.
    adapter->GetAudioProcessor().SetParameterValue(7, 0.25);
    EXPECT_EQ(1, changes.count);
    EXPECT_EQ(0.25, param.GetValue());
    param.GetValueChangedEventProvider().RemoveListener(changes);
}

TEST(VSTPluginStateTest, EditGesturesNotifyOncePerCaptureAndRelease) {
    CDriver driver;
    auto adapter = driver.Create();
    auto &param = adapter->GetAudioProcessor().GetParameters().GetAt(0);
    CCounter captures;
    CCounter releases;
    param.GetCaptureEvent().AddListener(captures);
    param.GetReleaseEvent().AddListener(releases);
    // A release without a capture before it must stay silent.
    param.Release();
    EXPECT_EQ(0, releases.count);
    // Two captures followed by two releases give one event of each kind, so listeners see one
    // gesture with a clear start and end.
    param.Capture();
    param.Capture();
    EXPECT_EQ(1, captures.count);
    EXPECT_TRUE(param.IsCaptured());
    param.Release();
    param.Release();
    EXPECT_EQ(1, releases.count);
    EXPECT_FALSE(param.IsCaptured());
    // The plug-in's own edits through the host callback, indexes outside ignored.
    VST2::Effect &effect = adapter->GetEffect();
    // The callback is handed the effect and an index, not the adapter or the parameter. Index 0
    // raises the capture count from 1 to 2; index 9 has no parameter behind it and must add
    // nothing.
    Wexel::Audio::VSTHost::HostCallback(&effect, HostOpcode::BeginEdit, 0, 0, nullptr, 0);
    Wexel::Audio::VSTHost::HostCallback(&effect, HostOpcode::BeginEdit, 9, 0, nullptr, 0);
    EXPECT_EQ(2, captures.count);
    EXPECT_TRUE(param.IsCaptured());
    Wexel::Audio::VSTHost::HostCallback(&effect, HostOpcode::EndEdit, 0, 0, nullptr, 0);
    EXPECT_EQ(2, releases.count);
    param.GetCaptureEvent().RemoveListener(captures);
    param.GetReleaseEvent().RemoveListener(releases);
}

TEST(VSTPluginStateTest, StateHoldsVersionBypassIdentifierValuesAndProgram) {
    CDriver driver;
    auto adapter = driver.Create();
    // The order matters: 0.125 is set while the first program is selected, and only then is the
    // second one applied. The saved p2 is therefore 0.5, the second program's own value, and not
    // 0.125.
    adapter->GetAudioProcessor().GetParameters().GetAt(2).SetValue(0.125);
    adapter->GetPresets().GetAt(1).Apply();
    CMemDataObject state;
    ASSERT_TRUE(adapter->SerializeTo(state));
    // The starting values differ from the expected ones, so a read that leaves its variable
    // untouched cannot pass as a correct value.
    int32_t version = 0, id = 0, program = -1;
    bool bypassed = true;
    double p1 = 0.0, p2 = 0.0;
    char *name = nullptr;
    EXPECT_TRUE(state.ReadInt("version", &version));
    EXPECT_EQ(2, version);
    EXPECT_TRUE(state.ReadBool("bypassed", &bypassed));
    EXPECT_FALSE(bypassed);
    EXPECT_TRUE(state.ReadInt("uniqueID", &id));
    EXPECT_EQ(VST2Test::UniqueId, id);
    EXPECT_TRUE(state.ReadDouble("p1", &p1));
    EXPECT_EQ(0.5, p1);
    // Program 2 is a new program: its values are its own.
    EXPECT_TRUE(state.ReadDouble("p2", &p2));
    EXPECT_EQ(0.5, p2);
    // With three parameters the keys end at p2. A plug-in without chunks stores values only, so
    // there is no "chunk" entry beside them.
    EXPECT_FALSE(state.Contains("p3"));
    EXPECT_FALSE(state.Contains("chunk"));
    EXPECT_TRUE(state.ReadInt("programNumber", &program));
    // The stored number counts from zero, so program 1 is the one named "Program 2".
    EXPECT_EQ(1, program);
    ASSERT_TRUE(state.ReadString("programName", &name));
    EXPECT_STREQ("Program 2", name);
    // ReadString gives the caller an array to delete.
    delete[] name;

    // Read back into a fresh plug-in.
    auto other = driver.Create();
    // The saved state is altered before the restore, so that the values checked below can come
    // only from the state: the new plug-in would otherwise show 0.5 and no bypass.
    state.WriteDouble("p0", 0.875);
    state.WriteBool("bypassed", true);
    state.WriteString("programName", "Mine");
    ASSERT_TRUE(other->DeSerializeFrom(state));
    EXPECT_TRUE(other->GetAudioProcessor().IsBypassed());
    EXPECT_EQ(0.875, other->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
    // The dispatcher is asked directly, which proves that the plug-in itself switched program and
    // not just the adapter's idea of it.
    EXPECT_EQ(1, other->GetEffect().dispatcher(&other->GetEffect(), EffectOpcode::GetProgram, 0, 0, nullptr, 0));
    // The stored name lands on program 1, the program the state selected, so the selection has to
    // come before the renaming.
    EXPECT_STREQ("Mine", other->GetPresets().GetAt(1).GetName());
}

// The identifier is what decides. The bypass belongs to the host's side and is taken even so,
// while p0 and the program number in the same state must not reach the plug-in: parameter 0 stays
// at 0.5 and no program is requested.
TEST(VSTPluginStateTest, AStateOfAnotherPluginIsRefusedAfterTakingOnlyTheBypass) {
    CDriver driver;
    auto adapter = driver.Create();
    CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteBool("bypassed", true);
    state.WriteInt("uniqueID", 0x41424344);
    state.WriteDouble("p0", 0.1);
    state.WriteInt("programNumber", 3);
    EXPECT_FALSE(adapter->DeSerializeFrom(state));
    EXPECT_TRUE(adapter->GetAudioProcessor().IsBypassed());
    EXPECT_EQ(0.5, adapter->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
    EXPECT_TRUE(driver.Requests(EffectOpcode::SetProgram).empty());
}

// An exception the plug-in throws while it takes a state ends the restore there: the read fails
// and says at which request, and the host goes on.
TEST(VSTPluginStateTest, AnExceptionThePluginThrowsWhileItTakesAStateFailsTheRestoreAndSaysWhere) {
    // Each case makes one request of the restore throw. The chunks flag picks the path that sends
    // it: a chunk plug-in for set chunk, a plain one for the program requests. The throwInt flag
    // switches from a std::runtime_error, reported with its type and message, to an int, reported
    // by its type alone.
    const struct {
        int32_t opcode;
        bool chunks;
        bool throwInt;
        const char *failure;
    } cases[] = {
        {EffectOpcode::SetChunk, true, false,
         "threw an exception while its stored state was restored (set chunk): std::runtime_error (\"the test plug-in "
         "throws\")"},
        {EffectOpcode::SetProgram, false, true,
         "threw an exception while its stored state was restored (set program): int"},
        {EffectOpcode::SetProgramName, false, false,
         "threw an exception while its stored state was restored (set program name): std::runtime_error (\"the test "
         "plug-in throws\")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure);
        CDriver driver;
        driver.Config().chunks = c.chunks;
        auto adapter = driver.Create();
        adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.25);
        CMemDataObject state;
        ASSERT_TRUE(adapter->SerializeTo(state));
        EXPECT_EQ("", adapter->GetRestoreFailure());

        // The throw is armed only after the source adapter has written its state, so that saving
        // is not disturbed and the failure belongs to the restore.
        driver.Config().throwOpcode = c.opcode;
        driver.Config().throwInt = c.throwInt;
        auto throwing = driver.Create();
        // Starts as true, so the check for false holds only if the call really returned false.
        bool restored = true;
        EXPECT_NO_THROW(restored = throwing->DeSerializeFrom(state));
        EXPECT_FALSE(restored);
        EXPECT_EQ(c.failure, throwing->GetRestoreFailure());
        // One request in the log means that the restore does not try again after the exception.
        EXPECT_EQ(1u, driver.Requests(c.opcode).size());
        // The next read starts afresh.
        EXPECT_FALSE(throwing->DeSerializeFrom(CMemDataObject()));
        // An empty state is refused too, but not because of an exception, so the text of the
        // previous failure has to be gone.
        EXPECT_EQ("", throwing->GetRestoreFailure());
    }
}

// A chunk plug-in is saved as one binary block in place of the p0, p1 entries. The request's index
// tells the two kinds apart: 0 for the whole bank, 1 for a single program.
TEST(VSTPluginStateTest, ChunkStatesCarryTheBankChunkAndVersionOneStatesAProgramChunk) {
    CDriver driver;
    driver.Config().chunks = true;
    auto adapter = driver.Create();
    adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.25);
    CMemDataObject state;
    ASSERT_TRUE(adapter->SerializeTo(state));
    EXPECT_FALSE(state.Contains("p0"));
    EXPECT_TRUE(state.Contains("chunk"));
    EXPECT_EQ(0, driver.Requests(EffectOpcode::GetChunk).back().index);

    auto other = driver.Create();
    ASSERT_TRUE(other->DeSerializeFrom(state));
    // The state has no p0 entry, so this 0.25 can only have travelled inside the chunk.
    EXPECT_EQ(0.25, other->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
    EXPECT_EQ(0, driver.Requests(EffectOpcode::SetChunk).back().index);
    // For this request the value argument is the chunk's length in bytes, 12 here.
    EXPECT_EQ(12, driver.Requests(EffectOpcode::SetChunk).back().value);

    // No "version": a program chunk, and the program entries are not for it.
    state.Remove("version");
    // Program 3 is written so that ignoring it shows: if the entry were used, a set program
    // request would appear in the log. The log is cleared first, because the earlier restore may
    // have left such a request.
    state.WriteInt("programNumber", 3);
    driver.ClearLog();
    ASSERT_TRUE(other->DeSerializeFrom(state));
    // A full state without a version entry is taken as version 1, and that choice is what turns
    // the next chunk request into a program one.
    EXPECT_EQ(1, other->GetStateVersion());
    EXPECT_EQ(1, driver.Requests(EffectOpcode::SetChunk).back().index);
    EXPECT_TRUE(driver.Requests(EffectOpcode::SetProgram).empty());

    // Into a plug-in without chunks only the bypass and the program apply.
    driver.Config().chunks = false;
    auto plain = driver.Create();
    // Version 2 makes the program entries count again. The result is false because the chunk finds
    // no taker, yet program 3 is selected: a false return does not mean that nothing was changed.
    state.WriteInt("version", 2);
    EXPECT_FALSE(plain->DeSerializeFrom(state));
    EXPECT_EQ(3, plain->GetEffect().dispatcher(&plain->GetEffect(), EffectOpcode::GetProgram, 0, 0, nullptr, 0));
}

TEST(VSTPluginStateTest, ADifferentialStateChangesOnlyWhatItHolds) {
    CDriver driver;
    auto adapter = driver.Create();
    CIncrementalMemDataObject state;
    // The differential flag is what makes missing entries acceptable. Without an identifier, a
    // version or p0 the read still succeeds, parameter 0 keeps its 0.5, and the version is
    // reported as 2, not as the 1 that a full state without that entry gets.
    state.SetDifferential(true);
    state.WriteDouble("p2", 0.0625);
    EXPECT_TRUE(adapter->DeSerializeFrom(state));
    EXPECT_EQ(2, adapter->GetStateVersion());
    EXPECT_EQ(0.0625, adapter->GetAudioProcessor().GetParameters().GetAt(2).GetValue());
    EXPECT_EQ(0.5, adapter->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
}

TEST(VSTPluginStateTest, AVerbatimStateKeepsTheValuesUpToTheFirstGap) {
    CMemDataObject stored;
    stored.WriteInt("version", 2);
    stored.WriteBool("bypassed", false);
    // The state data is kept without a plug-in at hand, so an identifier that matches nothing is
    // no reason to refuse it.
    stored.WriteInt("uniqueID", 7);
    stored.WriteInt("programNumber", 1);
    stored.WriteString("programName", "A");
    stored.WriteDouble("p0", 0.1);
    stored.WriteDouble("p1", 0.2);
    // p2 is left out on purpose. Values are read as p0, p1 and so on until a key is missing, so p3
    // is never reached although it is present.
    stored.WriteDouble("p3", 0.4);
    CVSTStateData data;
    EXPECT_TRUE(data.DeSerializeFrom(stored));
    EXPECT_TRUE(data.GetData().Contains("p1"));
    EXPECT_FALSE(data.GetData().Contains("p3"));
    CMemDataObject written;
    EXPECT_TRUE(data.SerializeTo(written));
    double p1 = 0.0;
    EXPECT_TRUE(written.ReadDouble("p1", &p1));
    EXPECT_EQ(0.2, p1);

    // A full stream without a key drops it; a differential one keeps it.
    CMemDataObject partial;
    partial.WriteInt("version", 2);
    // The read fails, but the old content is replaced all the same: p0 from the earlier read is
    // gone. Callers cannot count on a failed read leaving the object as it was.
    EXPECT_FALSE(data.DeSerializeFrom(partial));
    EXPECT_FALSE(data.GetData().Contains("p0"));
    // A second object is filled from the complete state, because the failed read above has already
    // emptied the first one of its values.
    CVSTStateData kept;
    kept.DeSerializeFrom(stored);
    CIncrementalMemDataObject differential;
    differential.SetDifferential(true);
    differential.WriteDouble("p0", 0.9);
    EXPECT_TRUE(kept.DeSerializeFrom(differential));
    double p0 = 0.0;
    EXPECT_TRUE(kept.GetData().ReadDouble("p0", &p0));
    EXPECT_EQ(0.9, p0);
    // The program name was not in the differential stream, so it must survive from the full state
    // while p0 moves from 0.1 to 0.9.
    EXPECT_TRUE(kept.GetData().Contains("programName"));
}

} // namespace VSTPluginStateTest
