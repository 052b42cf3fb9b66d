// The state chunk of a plug-in instance: its keys, full and differential reads, version gates,
// the undo-only preset path, and documents that are no state chunk.

#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks the state chunk from both ends: which keys are written and in what order, and what a read
// does to every kind of input. Most tests move values away from their defaults, build or write a
// document, read it into a plug-in and compare. A recorder stream captures key names, while small
// memory objects let a test compose nested chunks by hand. Full reads reset what a document lacks,
// while differential reads leave it alone, and the undo history relies on that difference.
template struct Wexel::Runtime::TStaticFactory<PluginTest::CTestSetting,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;

namespace AudioPluginInternalsStateTest {

namespace {

using namespace PluginTest;
using Serialization::CXmlDataObject;

// Records the names written at its own level, in order; nested objects go to a scratch stream.
class CKeyRecorder : public Serialization::IWriteDataStream {
public:
    // The attributes are borrowed and must outlive the recorder. Null stands for an ordinary host
    // write without any context.
    explicit CKeyRecorder(const Wexel::Containers::IConstNamedAttributes *attributes = nullptr)
        : m_attributes(attributes) {}

    // The nested object is really serialized, so a failure inside it still reaches the caller, yet
    // its own keys stay out of the list.
    bool WriteObject(const char *name, const Serialization::ISerialize &source) override {
        keys.push_back(name);
        Serialization::CMemDataObject scratch;
        return source.SerializeTo(scratch);
    }
    bool WriteBinary(const char *name, const void *, std::size_t) override { return Record(name); }
    bool WriteString(const char *name, const char *) override { return Record(name); }
    bool WriteDouble(const char *name, const double &) override { return Record(name); }
    bool WriteFloat(const char *name, const float &) override { return Record(name); }
    bool WriteInt64(const char *name, const std::int64_t &) override { return Record(name); }
    bool WriteInt(const char *name, const std::int32_t &) override { return Record(name); }
    bool WriteBool(const char *name, const bool &) override { return Record(name); }
    // The writer looks here for context such as "ApplicativeContext", which decides whether
    // undo-only keys are written.
    const Wexel::Containers::IConstNamedAttributes *GetAttributes() const override { return m_attributes; }

    std::vector<std::string> keys;

private:
    bool Record(const char *name) {
        keys.push_back(name);
        return true;
    }
    const Wexel::Containers::IConstNamedAttributes *m_attributes;
};

// Writes the values a memory data object holds, as if they were written in place.
class CContent : public Serialization::ISerialize {
public:
    // Keeps only a reference. The tests pass it as a temporary inside a WriteObject call, where it
    // lives until the call is over.
    explicit CContent(const Serialization::CMemDataObject &values) : m_values(values) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override { return m_values.CopyTo(stream); }

private:
    const Serialization::CMemDataObject &m_values;
};

// Takes over a string allocated with new[] and frees it on return, so the caller must not use the
// pointer again. Null becomes "(null)", which shows up plainly in a failed comparison.
std::string Text(char *text) {
    std::unique_ptr<char[]> owned(text);
    return owned ? owned.get() : "(null)";
}

// CreateValue gives the caller a string to own, and Text frees it.
std::string StringValue(Plugin::CAudioPluginInternalsBase &internals, int index) {
    return Text(internals.GetInputStrings().GetAt(index).CreateValue());
}

// The tests use constant curves, so the value at 0 stands for the whole curve. The slot must hold
// a curve, as null is not checked.
double CurveValue(Plugin::CAudioPluginInternalsBase &internals) {
    std::unique_ptr<Wexel::Math::IFunction> curve(internals.GetInputCurves().GetAt(0).CreateValue());
    return curve->Compute(0.0);
}

// As with the curve, one point is enough for a constant surface, and the slot must not be empty.
double SurfaceValue(Plugin::CAudioPluginInternalsBase &internals) {
    std::unique_ptr<Wexel::Math::IBinaryFunction> surface(internals.GetInputSurfaces().GetAt(0).CreateValue());
    return surface->Compute(0.0, 0.0);
}

// The cast is unchecked, so it holds only while slot 0 contains a CTestSetting.
int SettingValue(Plugin::CAudioPluginInternalsBase &internals) {
    std::unique_ptr<Objects::IDynamicPropertyValue> value(internals.GetInputCustomProperties().GetAt(0).CreateValue());
    return static_cast<const CTestSetting &>(*value).number;
}

// Every input value away from its default.
void ChangeEverything(CTestPlugin &plugin) {
    // Parameter 0 is left out of the loop and set to 1.0 on its own below.
    for (int i = 1; i < plugin.inputs->GetCount(); ++i)
        plugin.Param(i).SetValue(plugin.Param(i).GetInfo().GetMax());
    plugin.Param(0).SetValue(1.0);
    Plugin::CAudioPluginInternalsBase &internals = *plugin.internals;
    internals.GetInputStrings().GetAt(0).SetValue("Crunch");
    internals.GetInputStrings().GetAt(1).SetValue("a note");
    // The fractions used here are exact in binary, so later checks can compare them with ==. They
    // also differ from the defaults 0.25 and 0.5 that a reset brings back.
    internals.GetInputCurves().GetAt(0).SetValue(Wexel::Math::CConstantFunction(0.75));
    internals.GetInputSurfaces().GetAt(0).SetValue(Wexel::Math::CConstantBinaryFunction(0.125));
    internals.GetInputCustomProperties().GetAt(0).SetValue(CTestSetting(42));
    plugin.gui->width = 640;
}

TEST(AudioPluginInternalsState, ChunkKeysComeInTheirOrder) {
    const std::vector<std::string> host = {
        "version",      "progName",    "MIDIInputDefault", "MIDIOutputDefault",     "inputParams",
        "inputStrings", "inputCurves", "inputSurfaces",    "inputCustomProperties", "model",
        "GUI"};
    CTestPlugin plugin;
    plugin.Connect();
    CKeyRecorder hostStream;
    EXPECT_TRUE(plugin.internals->WriteState(hostStream));
    EXPECT_EQ(host, hostStream.keys);

    Wexel::Containers::CNamedAttributes undo;
    // This attribute marks a stream as an undo step, in contrast to a chunk for the host.
    undo.SetValue("ApplicativeContext", "Undo");
    CKeyRecorder undoStream(&undo);
    plugin.internals->WriteState(undoStream);
    std::vector<std::string> expected = host;
    // The path comes right after "progName", at index 2, and the rest of the order is unchanged.
    expected.insert(expected.begin() + 2, "currentPresetFilePath");
    EXPECT_EQ(expected, undoStream.keys);

    // With the defaults switched off, the plug-in has MIDI settings of its own to store.
    plugin.gui->connections->GetDefaultInputCCSwitch()->SetValue(false);
    plugin.gui->connections->GetDefaultOutputCCSwitch()->SetValue(false);
    CKeyRecorder ownSettings;
    plugin.internals->WriteState(ownSettings);
    expected = host;
    // The input settings follow "MIDIInputDefault" at index 2. That moves "MIDIOutputDefault" from
    // 3 to 4, so the output settings belong at 5.
    expected.insert(expected.begin() + 3, "MIDIInputSettings");
    expected.insert(expected.begin() + 5, "MIDIOutputSettings");
    EXPECT_EQ(expected, ownSettings.keys);

    CTestPlugin::COptions options;
    options.withGUI = false;
    // This plug-in has no GUI and is not connected, so it has no parameter values to write either.
    CTestPlugin bare(options);
    CKeyRecorder bareStream;
    bare.internals->WriteState(bareStream);
    expected = host;
    // Index 4 is "inputParams" and the last key is "GUI"; the other keys are written even without
    // a connection.
    expected.erase(expected.begin() + 4);
    expected.pop_back();
    EXPECT_EQ(expected, bareStream.keys);
}

TEST(AudioPluginInternalsState, EveryInputValueTravelsThroughAWrittenChunk) {
    CTestPlugin source;
    source.Connect();
    ChangeEverything(source);
    // The settings are written only when the default is switched off, so without this line the
    // MIDI values below would not travel.
    source.gui->connections->GetDefaultInputCCSwitch()->SetValue(false);
    Plugin::IMIDICCSetting &setting = source.internals->GetMIDIController().GetInputSettings().GetAt(2);
    setting.SetMIDIEnabled(true);
    setting.SetChannel(3);
    setting.SetNumber(20);
    CXmlDataObject document("Preset", 0);
    ASSERT_TRUE(source.internals->WriteState(document));
    std::int32_t version = 0;
    EXPECT_TRUE(document.ReadInt("version", &version));
    EXPECT_EQ(4, version);

    CTestPlugin target;
    target.Connect();
    // The target starts from its defaults, so every value matched below must have come from the
    // document.
    ASSERT_TRUE(target.internals->ReadState(document));
    for (int i = 0; i < target.inputs->GetCount(); ++i)
        EXPECT_EQ(source.Param(i).GetValue(), target.Param(i).GetValue()) << i;
    EXPECT_EQ("Crunch", StringValue(*target.internals, 0));
    EXPECT_EQ("a note", StringValue(*target.internals, 1));
    EXPECT_EQ(0.75, CurveValue(*target.internals));
    EXPECT_EQ(0.125, SurfaceValue(*target.internals));
    EXPECT_EQ(42, SettingValue(*target.internals));
    EXPECT_EQ(640, target.gui->width);
    EXPECT_EQ("Default Settings", std::string(target.internals->GetCurrentPresetName().GetCString()));
    EXPECT_FALSE(target.gui->connections->GetDefaultInputCCSwitch()->GetValue());
    const Plugin::IMIDICCSetting &read = target.internals->GetMIDIController().GetInputSettings().GetAt(2);
    EXPECT_TRUE(read.IsMIDIEnabled());
    EXPECT_EQ(3, read.GetChannel());
    EXPECT_EQ(20, read.GetNumber());
    // The whole read is wrapped in a single state change, however many values it sets.
    EXPECT_EQ((std::vector<std::string>{"Connect", "BeginStateChange", "EndStateChange"}), *target.log);
    // The model must be enabled again once the read is over.
    EXPECT_TRUE(target.internals->GetModel().IsEnabled());
}

TEST(AudioPluginInternalsState, MissingKeysResetAFullReadAndKeepADifferentialOne) {
    for (const bool differential : {false, true}) {
        SCOPED_TRACE(differential ? "differential" : "full");
        CTestPlugin plugin;
        plugin.Connect();
        ChangeEverything(plugin);
        CXmlDataObject document("Preset", 0);
        document.WriteInt("version", 4);
        // The document names only four of the six parameters and no other input, so everything
        // else shows how missing keys are treated.
        Serialization::CMemDataObject params;
        params.WriteInt("count", 4);
        for (int i = 0; i < 4; ++i)
            params.WriteDouble(Serialization::ItemName("p", i).c_str(), 0.5);
        document.WriteObject("inputParams", CContent(params));
        // The two runs differ in this flag alone.
        document.SetDifferential(differential);
        ASSERT_TRUE(plugin.internals->ReadState(document));

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(0.5, plugin.Param(i).GetValue()) << i;
        for (int i = 4; i < 6; ++i) {
            const Objects::IConstParamInfo &info = plugin.Param(i).GetInfo();
            // Parameters 4 and 5 are missing even though "inputParams" itself is there, so the
            // rule also holds inside a nested object: a full read resets them and a differential
            // one keeps their maximum.
            EXPECT_EQ(differential ? info.GetMax() : info.GetDefault(), plugin.Param(i).GetValue()) << i;
        }
        EXPECT_EQ(differential ? "Crunch" : "untitled", StringValue(*plugin.internals, 0));
        EXPECT_EQ(differential ? 0.75 : 0.25, CurveValue(*plugin.internals));
        EXPECT_EQ(differential ? 0.125 : 0.5, SurfaceValue(*plugin.internals));
        EXPECT_EQ(differential ? 42 : 7, SettingValue(*plugin.internals));
        EXPECT_EQ(differential ? 640 : 100, plugin.gui->width);
        // A full read without "progName" falls back to the name "Default", while a differential
        // read keeps the current name.
        EXPECT_STREQ(differential ? "Default Settings" : "Default",
                     plugin.internals->GetCurrentPresetName().GetCString());
    }
}

TEST(AudioPluginInternalsState, ChunksBeforeVersionThreeResetTheObjectsInsteadOfReadingThem) {
    // The two versions lie on either side of the gate, and the document is otherwise the same.
    for (const int version : {2, 3}) {
        CTestPlugin plugin;
        plugin.Connect();
        ChangeEverything(plugin);
        CXmlDataObject document("Preset", 0);
        document.WriteInt("version", version);
        Serialization::CMemDataObject strings;
        strings.WriteInt("count", 2);
        strings.WriteString("s0", "Stored");
        strings.WriteString("s1", "");
        document.WriteObject("inputStrings", CContent(strings));
        ASSERT_TRUE(plugin.internals->ReadState(document));
        // The string is present in both documents, but version 2 ignores it and resets the slot,
        // while version 3 reads it.
        EXPECT_EQ(version == 2 ? "untitled" : "Stored", StringValue(*plugin.internals, 0)) << version;
        // Curves and settings are missing from both documents, so they return to their defaults in
        // either version.
        EXPECT_EQ(0.25, CurveValue(*plugin.internals)) << version;
        EXPECT_EQ(7, SettingValue(*plugin.internals)) << version;
    }
}

TEST(AudioPluginInternalsState, ThePresetPathTravelsOnlyInUndoSteps) {
    CTestPlugin plugin;
    plugin.Connect();
    Wexel::Containers::CNamedAttributes undo;
    undo.SetValue("ApplicativeContext", "Undo");
    CXmlDataObject step("Preset", 0);
    step.WriteInt("version", 4);
    step.WriteString("currentPresetFilePath", "C:\\Presets\\Warm.preset");
    // The attributes make this an undo step; they are read through the pointer, so they have to
    // outlive the document's use.
    step.SetAttributes(&undo);
    ASSERT_TRUE(plugin.internals->ReadState(step));
    EXPECT_STREQ("C:\\Presets\\Warm.preset", plugin.internals->GetCurrentPresetPath().GetCString());

    CXmlDataObject undoChunk("Preset", 0);
    undoChunk.SetAttributes(&undo);
    plugin.internals->WriteState(undoChunk);
    // ReadString allocates the text and hands it over; Text frees it below.
    char *path = nullptr;
    EXPECT_TRUE(undoChunk.ReadString("currentPresetFilePath", &path));
    EXPECT_EQ("C:\\Presets\\Warm.preset", Text(path));

    CXmlDataObject hostChunk("Preset", 0);
    plugin.internals->WriteState(hostChunk);
    // The old text has been freed, so the pointer is cleared before it is used again. If the read
    // leaves it alone, delete[] on null does nothing.
    path = nullptr;
    EXPECT_FALSE(hostChunk.ReadString("currentPresetFilePath", &path));
    delete[] path;
    // An ordinary chunk has no path, and reading it must clear the old one, or the plug-in would
    // still point at a preset it no longer shows.
    ASSERT_TRUE(plugin.internals->ReadState(hostChunk));
    EXPECT_STREQ("", plugin.internals->GetCurrentPresetPath().GetCString());
}

TEST(AudioPluginInternalsState, EveryParameterIsCapturedBeforeAnyIsSetAndReleasedAfterAll) {
    CTestPlugin plugin;
    plugin.Connect();
    std::vector<std::string> events;
    std::vector<std::unique_ptr<CFunctionCommand>> commands;
    // Each parameter adds three commands in the order capture, set, release, so those of parameter
    // i are at 3i, 3i + 1 and 3i + 2. The index is captured by value because the loop variable is
    // gone when the events fire.
    for (int i = 0; i < plugin.inputs->GetCount(); ++i) {
        auto &param = plugin.Param(i);
        commands.push_back(
            std::make_unique<CFunctionCommand>([&events, i] { events.push_back("C" + std::to_string(i)); }));
        param.GetCaptureEvent().AddListener(*commands.back());
        commands.push_back(
            std::make_unique<CFunctionCommand>([&events, i] { events.push_back("S" + std::to_string(i)); }));
        param.GetValueChangedEventProvider().AddListener(*commands.back());
        commands.push_back(
            std::make_unique<CFunctionCommand>([&events, i] { events.push_back("R" + std::to_string(i)); }));
        param.GetReleaseEvent().AddListener(*commands.back());
    }
    CTestPlugin source;
    source.Connect();
    // Every parameter is moved from its default, so each one has a change to report when the
    // target reads the chunk.
    ChangeEverything(source);
    CXmlDataObject document("Preset", 0);
    source.internals->WriteState(document);
    plugin.internals->ReadState(document);

    // The expected order is C0 to C5, then S0 to S5, then R0 to R5. An order of C0, S0, R0, C1
    // would mean that parameters are handled one by one.
    std::vector<std::string> expected;
    for (const char kind : {'C', 'S', 'R'})
        for (int i = 0; i < 6; ++i)
            expected.push_back(kind + std::to_string(i));
    EXPECT_EQ(expected, events);
    // The commands are destroyed before the plug-in, so they have to be removed from its events
    // first.
    for (int i = 0; i < plugin.inputs->GetCount(); ++i) {
        auto &param = plugin.Param(i);
        param.GetCaptureEvent().RemoveListener(*commands[3 * i]);
        param.GetValueChangedEventProvider().RemoveListener(*commands[3 * i + 1]);
        param.GetReleaseEvent().RemoveListener(*commands[3 * i + 2]);
    }
}

TEST(AudioPluginInternalsState, ADocumentThatIsNoStateChunkIsRefusedAndChangesNothing) {
    CTestPlugin plugin;
    plugin.Connect();
    ChangeEverything(plugin);
    // The first document has a version but the wrong root element; the second has the right root
    // but no version. Each lacks one of the two signs of a state chunk.
    const char *documents[] = {"<GlobalSettings version=\"4\" outputRefreshRate=\"25\"/>", "<Preset/>"};
    for (const char *text : documents) {
        CXmlDataObject document("Preset", 0);
        ASSERT_TRUE(document.LoadFromText(text, std::strlen(text)));
        EXPECT_FALSE(plugin.internals->ReadState(document)) << text;
        // The checks cover a value of several kinds, since a read that fails halfway could have
        // reset some of them already.
        EXPECT_EQ(10.0, plugin.Param(2).GetValue());
        EXPECT_EQ("Crunch", StringValue(*plugin.internals, 0));
        EXPECT_EQ(42, SettingValue(*plugin.internals));
        EXPECT_EQ(640, plugin.gui->width);
        EXPECT_STREQ("Default Settings", plugin.internals->GetCurrentPresetName().GetCString());
    }
}

TEST(AudioPluginInternalsState, ADifferentialStepMayUpdateAnObjectsContentWithoutItsType) {
    CTestPlugin plugin;
    plugin.Connect();
    // The slot must already hold an object of the class, because the step brings only new content
    // and nothing to create an object from.
    plugin.internals->GetInputCustomProperties().GetAt(0).SetValue(CTestSetting(3));
    Serialization::CMemDataObject content;
    content.WriteInt("number", 9);
    Serialization::CMemDataObject object;
    // The content is filed under a name made from the class ID, with neither "type" nor "isNull"
    // beside it. That is how a difference looks when only the number has changed.
    object.WriteObject(Serialization::ContentChildName(CTestSetting::ClassID).c_str(), CContent(content));
    Serialization::CMemDataObject objects;
    objects.WriteObject("obj0", CContent(object));
    CXmlDataObject step("Preset", 0);
    // There is no "version" and no "count" here. A differential step may leave out both, whereas a
    // full document without a version is refused.
    step.WriteObject("inputCustomProperties", CContent(objects));
    step.SetDifferential(true);
    ASSERT_TRUE(plugin.internals->ReadState(step));
    EXPECT_EQ(9, SettingValue(*plugin.internals));
}

TEST(AudioPluginInternalsState, AnObjectOfAnUnknownClassResetsToItsDefaultInAFullChunk) {
    CTestPlugin plugin;
    plugin.Connect();
    // The slot starts at 3, which is neither the default nor a stored value, so a 7 afterwards can
    // only come from a reset.
    plugin.internals->GetInputCustomProperties().GetAt(0).SetValue(CTestSetting(3));
    Serialization::CMemDataObject object;
    // The entry claims to hold an object, but its type is one for which no object can be created.
    object.WriteBool("isNull", false);
    object.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
    Serialization::CMemDataObject objects;
    objects.WriteInt("count", 1);
    objects.WriteObject("obj0", CContent(object));
    CXmlDataObject chunk("Preset", 0);
    chunk.WriteInt("version", 4);
    chunk.WriteObject("inputCustomProperties", CContent(objects));
    // The read as a whole still succeeds; one object that cannot be created does not make the
    // chunk fail.
    ASSERT_TRUE(plugin.internals->ReadState(chunk));
    EXPECT_EQ(7, SettingValue(*plugin.internals));
}

TEST(AudioPluginInternalsState, TheUndoHistoryStepsBetweenStatesThroughTheirDifferences) {
    CTestPlugin plugin;
    plugin.Connect();
    Serialization::CIncrementalHistoryManager &history = plugin.internals->GetHistoryManager();
    // The first stored state has parameter 2 at 2.0 and the string "untitled"; the second has 8.0
    // and "Edited".
    history.StoreState();
    plugin.Param(2).SetValue(8.0);
    plugin.internals->GetInputStrings().GetAt(0).SetValue("Edited");
    history.StoreState();
    // This change comes after the last stored state, so it belongs to neither of them.
    plugin.Param(4).SetValue(-0.5);

    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(2.0, plugin.Param(2).GetValue());
    EXPECT_EQ("untitled", StringValue(*plugin.internals, 0));
    // Undo applies only what differs between the two stored states. Parameter 4 is the same in
    // both, so its later value survives, where a full read would have reset it.
    EXPECT_EQ(-0.5, plugin.Param(4).GetValue());
    history.Redo();
    EXPECT_EQ(8.0, plugin.Param(2).GetValue());
    EXPECT_EQ("Edited", StringValue(*plugin.internals, 0));
}

TEST(AudioPluginInternalsState, AnUnpersistedStateWritesNothing) {
    CTestPlugin::COptions options;
    options.settings.persistState = false;
    CTestPlugin plugin(options);
    plugin.Connect();
    CKeyRecorder stream;
    // Writing nothing still counts as success, so a caller cannot tell from the result whether a
    // state was stored.
    EXPECT_TRUE(plugin.internals->WriteStateIfPersisted(stream));
    EXPECT_TRUE(stream.keys.empty());
    CTestPlugin persisted;
    persisted.Connect();
    // The same recorder is used again, which works because it was just shown to be empty.
    EXPECT_TRUE(persisted.internals->WriteStateIfPersisted(stream));
    EXPECT_FALSE(stream.keys.empty());
}

TEST(AudioPluginInternalsState, MIDISettingsStoredForFewerParametersKeepTheRest) {
    CTestPlugin plugin;
    plugin.Connect();
    auto &settings = plugin.internals->GetMIDIController().GetInputSettings();
    // Setting 4 gets a number that is not its default, so that keeping it and resetting it can be
    // told apart.
    settings.GetAt(4).SetNumber(99);
    Plugin::CMIDICCSetting stored(true);
    stored.SetMIDIEnabled(true);
    stored.SetNumber(12);
    Serialization::CMemDataObject vector;
    // Only one setting is stored, although the plug-in has one for each parameter.
    vector.WriteInt("settingCount", 1);
    vector.WriteObject("setting0", stored);
    CXmlDataObject chunk("Preset", 0);
    chunk.WriteInt("version", 4);
    // False says that the plug-in has settings of its own, which are then expected under
    // "MIDIInputSettings".
    chunk.WriteBool("MIDIInputDefault", false);
    chunk.WriteObject("MIDIInputSettings", CContent(vector));
    ASSERT_TRUE(plugin.internals->ReadState(chunk));
    EXPECT_TRUE(settings.GetAt(0).IsMIDIEnabled());
    EXPECT_EQ(12, settings.GetAt(0).GetNumber());
    // Settings beyond the stored count are left as they were, even though this is a full read.
    EXPECT_EQ(99, settings.GetAt(4).GetNumber());
    EXPECT_FALSE(plugin.gui->connections->GetDefaultInputCCSwitch()->GetValue());

    CXmlDataObject defaults("Preset", 0);
    defaults.WriteInt("version", 4);
    // True brings back the default settings for all parameters, so setting 0 is disabled again and
    // setting 4 returns from 99 to its default number 4.
    defaults.WriteBool("MIDIInputDefault", true);
    ASSERT_TRUE(plugin.internals->ReadState(defaults));
    EXPECT_FALSE(settings.GetAt(0).IsMIDIEnabled());
    EXPECT_EQ(4, settings.GetAt(4).GetNumber());
}

} // namespace

} // namespace AudioPluginInternalsStateTest
