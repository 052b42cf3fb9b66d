/*
 * Checks how a property value stores a VST3 plug-in, reads it back, loads it, shares it with
 * clones and lets it go. Reading a stored form into an empty value loads nothing: the value keeps
 * the module path, the class and the saved state, and LoadPlugin later hands that state to the
 * plug-in. If the value already holds the plug-in of the same module and class, reading sets the
 * state in it directly. A plug-in that refuses its state or throws on it is dropped, and the state
 * is kept so that it can be written back unchanged. The fixture swaps the system folders during
 * each test, so that paths relative to the VST3 folder are known.
 */
#include "Audio/PluginHost/VST3/TestModule.h"

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginPropertyValue.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Runtime/SystemFolders.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VST3PluginPropertyValueTest {

using namespace VST3HostTest;
using Wexel::Audio::PluginHost::CAudioPluginPropertyValue;
using Wexel::Audio::PluginHost::IAudioPluginPropertyValue;
using Wexel::Audio::VST3Host::CVST3PluginPropertyValue;
using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Wexel::Serialization::CMemDataObject;

// The class identifier in the three forms the stored data needs: as a value, as its four words
// written together in 32 hexadecimal digits, and as the name under which the plug-in's state is
// stored, which is "plugin" followed by those digits.
const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
const char *const GainText = "6A1C52F03B7D4E219E0F5A44C2D83B17";
const std::string GainKey = std::string("plugin") + GainText;

// The program files folder that the tests choose, so that the common VST3 folder is known.
class CFolders final : public Wexel::Core::ISystemFolders {
public:
    // The 32-bit folder differs from the other two, so a path built from the wrong one would show
    // up as C:\\PF32 in a comparison.
    Wexel::Core::CString GetProgramFilesFolder() const override { return "C:\\PF"; }
    Wexel::Core::CString GetProgramFiles32Folder() const override { return "C:\\PF32"; }
    Wexel::Core::CString GetProgramFiles64Folder() const override { return "C:\\PF"; }
    Wexel::Core::CString GetUserDocumentsFolder() const override { return "C:\\Documents"; }
};

// The test bundle as a Windows path (Wine's drive Z: is the root folder).
std::string BundlePath() {
    std::string path = "Z:" + TestBundle();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
// The bundle as the stored form names it: outside the VST3 folder, so absolute.
std::string StoredBundlePath() {
    // The stored form keeps forward slashes and leaves out the extension, so "Z:/dir/Name.vst3"
    // becomes "Z:/dir/Name". The last five characters are cut without looking at them, so the
    // bundle's name must end in ".vst3".
    std::string path = "Z:" + TestBundle();
    return path.substr(0, path.size() - std::string(".vst3").size());
}

// ReadString hands over an array that the caller must free with delete[], so the text is copied
// before that. A failed read gives the word "missing", which then appears in the failed
// comparison.
std::string Text(const Wexel::Serialization::IReadDataStream &stream, const char *name) {
    char *text = nullptr;
    if (!stream.ReadString(name, &text))
        return "missing";
    const std::string read = text;
    delete[] text;
    return read;
}

// The plug-in state stored under the name.
CMemDataObject Object(const CMemDataObject &stored, const std::string &name) {
    // A failed read is recorded without ending the test, and the values are returned as they
    // stand. They are returned by value because the state object ends with this function.
    Wexel::Audio::VST3Host::CVST3StateData state;
    EXPECT_TRUE(stored.ReadObject(name.c_str(), state)) << name;
    return state.GetValues();
}

std::string Name(const CVST3PluginPropertyValue &value) {
    Wexel::Core::CString name;
    value.GetPluginName(name);
    return name.GetCString();
}

// The names of the top-level items written, in order.
class CNamesRecorder final : public Wexel::Serialization::IWriteDataStream {
public:
    // The object is not asked to write its contents here, so the names nested inside it do not
    // reach the list and just the top level is recorded.
    bool WriteObject(const char *name, const Wexel::Serialization::ISerialize &) override { return Add(name); }
    bool WriteBinary(const char *name, const void *, std::size_t) override { return Add(name); }
    bool WriteString(const char *name, const char *) override { return Add(name); }
    bool WriteDouble(const char *name, const double &) override { return Add(name); }
    bool WriteFloat(const char *name, const float &) override { return Add(name); }
    bool WriteInt64(const char *name, const std::int64_t &) override { return Add(name); }
    bool WriteInt(const char *name, const std::int32_t &) override { return Add(name); }
    bool WriteBool(const char *name, const bool &) override { return Add(name); }
    const Wexel::Containers::IConstNamedAttributes *GetAttributes() const override { return nullptr; }

    std::vector<std::string> names;

private:
    // Answering true makes the writer carry on as with a stream that accepted the item, so the
    // whole sequence is recorded.
    bool Add(const char *name) {
        names.emplace_back(name);
        return true;
    }
};

// The system folders are global to the process, so the constructor remembers the ones in place
// before it sets its own, and the destructor puts them back. The destructor's body runs before the
// members are destroyed, so the global pointer does not outlive m_testFolders.
class VST3PluginPropertyValueTest : public testing::Test {
protected:
    VST3PluginPropertyValueTest() : m_folders(&Wexel::Core::GetSystemFolders()) {
        Wexel::Core::SetSystemFolders(&m_testFolders);
    }
    ~VST3PluginPropertyValueTest() override { Wexel::Core::SetSystemFolders(m_folders); }

    // Loaded with the gain class, its first parameter at 1.5 and bypassed.
    std::unique_ptr<CVST3PluginPropertyValue> LoadedValue() {
        // The changed parameter and the bypass are what later tests look for to tell a restored
        // state from a newly made plug-in. If the load fails, the expectation records it and the
        // value is returned without a plug-in instead of a null pointer being used.
        auto value = std::make_unique<CVST3PluginPropertyValue>();
        EXPECT_TRUE(value->LoadPlugin(BundlePath().c_str(), GainClass));
        if (Wexel::Audio::Plugin::IAudioPlugin *plugin = value->GetAudioPlugin()) {
            plugin->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
            plugin->GetAudioProcessor().SetBypass(true);
        }
        return value;
    }
    // How many plug-ins the module made since the log was cleared.
    long Instances() {
        // This counts the factory.createInstance lines. Loading the gain class makes a component
        // and a separate controller and so adds two, which is why the tests compare with 0 to show
        // that nothing was loaded.
        const auto lines = m_module.Log({"factory.createInstance"});
        return static_cast<long>(lines.size());
    }

    // As a member of the fixture the module outlives the values made in a test's body, so plug-ins
    // still held at the end of a test are torn down while it exists.
    CTestModule m_module;

private:
    const Wexel::Core::ISystemFolders *m_folders;
    CFolders m_testFolders;
};

TEST_F(VST3PluginPropertyValueTest, TheStoredFormNamesTheModuleTheClassAndHoldsThePluginsState) {
    auto value = LoadedValue();
    CMemDataObject stored;
    ASSERT_TRUE(value->SerializeTo(stored));
    EXPECT_EQ("vst3", Text(stored, "type"));
    // The bundle lies outside the VST3 folder, so its path is stored in full.
    EXPECT_EQ(StoredBundlePath(), Text(stored, "path"));
    EXPECT_EQ(GainText, Text(stored, "pluginID"));
    bool saved = false;
    EXPECT_TRUE(stored.ReadBool("savedState", &saved));
    EXPECT_TRUE(saved);
    // The state is a nested object under the key that carries the class identifier. The
    // component's and the controller's chunks begin with different four bytes, so comparing those
    // shows that the two were not exchanged.
    const CMemDataObject state = Object(stored, GainKey);
    int32_t version = 0;
    EXPECT_TRUE(state.ReadInt("version", &version));
    EXPECT_EQ(1, version);
    EXPECT_EQ("WXT3", Binary(state, "chunk").substr(0, 4));
    EXPECT_EQ("WXC3", Binary(state, "controllerChunk").substr(0, 4));
    EXPECT_EQ("Wexel Test Gain", Text(stored, "pluginName"));
}

TEST_F(VST3PluginPropertyValueTest, ANewInstanceKeepsTheStateWithoutLoadingAndHandsItToTheClassWhenLoaded) {
    CMemDataObject stored;
    ASSERT_TRUE(LoadedValue()->SerializeTo(stored));

    // The value is made through the runtime's factory by its class identifier, as a reader that
    // knows nothing but the identifier would do it.
    std::unique_ptr<IDynamicPropertyValue> created(
        Wexel::Runtime::CreateObjectAs<IDynamicPropertyValue>(CVST3PluginPropertyValue::ClassID));
    ASSERT_NE(nullptr, created);
    // GetInterface answers with an untyped pointer. The cast back is valid because the value's own
    // ClassID is answered with the value itself.
    auto *value = static_cast<CVST3PluginPropertyValue *>(created->GetInterface(CVST3PluginPropertyValue::ClassID));
    ASSERT_NE(nullptr, value);
    m_module.ClearLog();
    ASSERT_TRUE(value->DeSerializeFrom(stored));
    // Reading the stored form has to work without touching the module, so the path, the class and
    // the name must come from the stored items.
    EXPECT_EQ(0, Instances());
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    EXPECT_EQ(BundlePath(), value->GetModulePath().GetCString());
    EXPECT_EQ(GainClass, value->GetClassId());
    EXPECT_EQ("Wexel Test Gain", Name(*value));

    // Unresolved, it writes the state back as it was read.
    CMemDataObject again;
    // With no plug-in to ask, the value has to write the chunks it kept. They are compared whole
    // here, not just by their first bytes, so that saving a project without the plug-in loses
    // nothing.
    ASSERT_TRUE(value->SerializeTo(again));
    for (const char *name : {"type", "path", "pluginID", "pluginName"})
        EXPECT_EQ(Text(stored, name), Text(again, name)) << name;
    bool saved = false;
    EXPECT_TRUE(again.ReadBool("savedState", &saved));
    EXPECT_TRUE(saved);
    for (const char *name : {"chunk", "controllerChunk"})
        EXPECT_EQ(Binary(Object(stored, GainKey), name), Binary(Object(again, GainKey), name)) << name;

    ASSERT_TRUE(value->LoadPlugin(value->GetModulePath().GetCString(), value->GetClassId()));
    // Once the plug-in has taken the state, the value holds no copy of it, and from then on the
    // state is the plug-in's own.
    EXPECT_EQ(nullptr, value->GetSavedState());
    auto &processor = value->GetAudioPlugin()->GetAudioProcessor();
    EXPECT_DOUBLE_EQ(1.5, processor.GetParameters().GetAt(0).GetValue());
    EXPECT_TRUE(processor.IsBypassed());
}

// Plug-ins read their states in requests of one size: a project's state comes back in a new
// instance, and into the plug-in held.
TEST_F(VST3PluginPropertyValueTest, AStateReadInRequestsOfOneSizeComesBackInANewInstance) {
    m_module.Configure("fixed-size-reads");
    CMemDataObject stored;
    ASSERT_TRUE(LoadedValue()->SerializeTo(stored));
    CVST3PluginPropertyValue value;
    ASSERT_TRUE(value.DeSerializeFrom(stored));
    ASSERT_TRUE(value.LoadPlugin(value.GetModulePath().GetCString(), GainClass));
    auto &processor = value.GetAudioPlugin()->GetAudioProcessor();
    EXPECT_DOUBLE_EQ(1.5, processor.GetParameters().GetAt(0).GetValue());
    EXPECT_TRUE(processor.IsBypassed());
    // The parameter is moved away from 1.5 before the second read, so finding 1.5 again proves
    // that the state was set in the plug-in already held.
    processor.GetParameters().GetAt(0).SetValue(0.5);
    ASSERT_TRUE(value.DeSerializeFrom(stored));
    // A plug-in that failed to take its state would have been let go, so the pointer is checked
    // again before it is used.
    ASSERT_NE(nullptr, value.GetAudioPlugin());
    EXPECT_DOUBLE_EQ(1.5, value.GetAudioPlugin()->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
}

// A plug-in that refuses the state it is handed is let go, as for a missing module: the state is
// kept as stored and written back, and the refusal is told once. Loaded again, the plug-in is
// handed the kept state and refuses it again.
TEST_F(VST3PluginPropertyValueTest, APluginThatRefusesItsStateIsLetGoWithTheStateKept) {
    auto value = LoadedValue();
    CMemDataObject stored;
    ASSERT_TRUE(value->SerializeTo(stored));
    // The stored state is taken out, its component chunk is replaced by four other bytes and it is
    // put back under the same key. The controller's chunk is left as it was, so the refusal comes
    // from the component's state alone.
    CMemDataObject refusedValues = Object(stored, GainKey);
    refusedValues.WriteBinary("chunk", "ABCD", 4);
    Wexel::Audio::VST3Host::CVST3StateData refused;
    ASSERT_TRUE(refused.DeSerializeFrom(refusedValues));
    stored.WriteObject(GainKey.c_str(), refused);

    // The read counts as successful, since the stored form itself is complete. That the plug-in
    // was dropped is told by the null plug-in and by GetLoadRefusal, not by the result.
    EXPECT_TRUE(value->DeSerializeFrom(stored));
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    ASSERT_NE(nullptr, value->GetSavedState());
    EXPECT_EQ("ABCD", Binary(value->GetSavedState()->GetValues(), "chunk"));
    EXPECT_EQ("WXC3", Binary(value->GetSavedState()->GetValues(), "controllerChunk").substr(0, 4));
    EXPECT_EQ("The plug-in \"Wexel Test Gain\" refused its stored state (setState). It is not run, and its state "
              "is kept as it was stored.",
              std::string(value->GetLoadRefusal().GetCString()));
    // The first call answers true and the second false, so a caller that shows the refusal when it
    // gets true shows it once.
    EXPECT_TRUE(value->MarkLoadRefusalReported());
    EXPECT_FALSE(value->MarkLoadRefusalReported());
    EXPECT_EQ("Wexel Test Gain", Name(*value));
    CMemDataObject again;
    ASSERT_TRUE(value->SerializeTo(again));
    EXPECT_EQ("ABCD", Binary(Object(again, GainKey), "chunk"));
    bool saved = false;
    EXPECT_TRUE(again.ReadBool("savedState", &saved));
    EXPECT_TRUE(saved);

    // This time the refused state makes the load itself fail. The kept state must survive this
    // too, so that a further attempt or a save still has it.
    EXPECT_FALSE(value->LoadPlugin(BundlePath().c_str(), GainClass));
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    ASSERT_NE(nullptr, value->GetSavedState());
    EXPECT_EQ("ABCD", Binary(value->GetSavedState()->GetValues(), "chunk"));
    EXPECT_FALSE(value->GetLoadRefusal().IsEmpty());
}

// A plug-in that throws while it takes the state it is handed is let go as one that refuses it:
// the state is kept as stored and written back, and the exception is told. Loaded again, the
// plug-in is handed the kept state; once it takes it, it runs with it.
TEST_F(VST3PluginPropertyValueTest, APluginThatThrowsWhileItTakesItsStateIsLetGoWithTheStateKept) {
    auto value = LoadedValue();
    CMemDataObject stored;
    ASSERT_TRUE(value->SerializeTo(stored));
    // The flag is set after the state was stored, so storing runs undisturbed and the exception
    // comes when the state is handed back.
    m_module.Configure("throw-at-processor.setState");
    bool read = false;
    EXPECT_NO_THROW(read = value->DeSerializeFrom(stored));
    EXPECT_TRUE(read);
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    ASSERT_NE(nullptr, value->GetSavedState());
    for (const char *name : {"chunk", "controllerChunk"})
        EXPECT_EQ(Binary(Object(stored, GainKey), name), Binary(value->GetSavedState()->GetValues(), name)) << name;
    EXPECT_EQ("The plug-in \"Wexel Test Gain\" threw an exception while its stored state was restored (setState): "
              "std::runtime_error (\"processor.setState throws\"). It is not run, and its state is kept as it was "
              "stored.",
              std::string(value->GetLoadRefusal().GetCString()));
    CMemDataObject again;
    ASSERT_TRUE(value->SerializeTo(again));
    EXPECT_EQ(Binary(Object(stored, GainKey), "chunk"), Binary(Object(again, GainKey), "chunk"));

    // The flag starts as true, so that the check for false can pass through LoadPlugin's own
    // answer alone. The earlier flag "read" starts as false for the same reason.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = value->LoadPlugin(BundlePath().c_str(), GainClass));
    EXPECT_FALSE(loaded);
    ASSERT_NE(nullptr, value->GetSavedState());
    EXPECT_FALSE(value->GetLoadRefusal().IsEmpty());

    // With the fault gone the same value can be loaded again. It hands over the state kept through
    // both failures, which shows in the 1.5 and the bypass.
    m_module.Configure("");
    ASSERT_TRUE(value->LoadPlugin(BundlePath().c_str(), GainClass));
    EXPECT_EQ(nullptr, value->GetSavedState());
    auto &processor = value->GetAudioPlugin()->GetAudioProcessor();
    EXPECT_DOUBLE_EQ(1.5, processor.GetParameters().GetAt(0).GetValue());
    EXPECT_TRUE(processor.IsBypassed());
}

TEST_F(VST3PluginPropertyValueTest, ReadingTheSameModuleAndClassAgainKeepsThePluginAndSetsItsState) {
    auto value = LoadedValue();
    CMemDataObject stored;
    ASSERT_TRUE(value->SerializeTo(stored));
    // This pointer is borrowed from the value. It is kept to show further down that the very same
    // plug-in is still held after the read, not an equal new one.
    Wexel::Audio::Plugin::IAudioPlugin *plugin = value->GetAudioPlugin();
    plugin->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    m_module.ClearLog();
    ASSERT_TRUE(value->DeSerializeFrom(stored));
    EXPECT_EQ(0, Instances());
    EXPECT_EQ(plugin, value->GetAudioPlugin());
    EXPECT_DOUBLE_EQ(1.5, plugin->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
}

TEST_F(VST3PluginPropertyValueTest, AModuleInTheVST3FolderIsStoredRelativeToIt) {
    // The path is relative and has no extension. Reading puts the VST3 folder in front, turns the
    // slash and appends ".vst3", and writing undoes all three, so "Vendor/Synth" comes back
    // unchanged.
    CMemDataObject stored;
    stored.WriteString("path", "Vendor/Synth");
    stored.WriteString("pluginID", GainText);
    stored.WriteBool("savedState", false);
    CVST3PluginPropertyValue value;
    m_module.ClearLog();
    EXPECT_TRUE(value.DeSerializeFrom(stored));
    EXPECT_EQ(0, Instances());
    EXPECT_EQ(std::string("C:\\PF\\Common Files\\VST3\\Vendor\\Synth.vst3"), value.GetModulePath().GetCString());
    // No plug-in name was stored, so the name is taken from the module's file name without its
    // extension.
    EXPECT_EQ("Synth", Name(value));
    CMemDataObject again;
    ASSERT_TRUE(value.SerializeTo(again));
    EXPECT_EQ("Vendor/Synth", Text(again, "path"));
}

// Each stored form is read into a new value; none loads a module.
TEST_F(VST3PluginPropertyValueTest, TheIOMapIsStoredFirstAndTravelsWithTheValue) {
    auto value = LoadedValue();
    // The map sends input 1 to 0, a setting that can be recognised after storing and cloning.
    Wexel::Audio::DSP::CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputMap(1, 0);
    value->SetIOMap(map);
    CNamesRecorder names;
    ASSERT_TRUE(value->SerializeTo(names));
    // The order is part of what is checked: the map comes before the type, and the state's key
    // stands between the saved-state flag and the plug-in's name.
    const std::vector<std::string> expected = {"ioMap",      "type",  "path",      "pluginID",
                                               "savedState", GainKey, "pluginName"};
    EXPECT_EQ(expected, names.names);

    CMemDataObject stored;
    ASSERT_TRUE(value->SerializeTo(stored));
    CVST3PluginPropertyValue read;
    ASSERT_TRUE(read.DeSerializeFrom(stored));
    EXPECT_TRUE(read.GetIOMap() == map);
    EXPECT_EQ(2, read.GetIOMap().GetInputsCount());
    EXPECT_EQ(0, read.GetIOMap().GetInputMap(1));
    // The clone comes from the value that was read, not from the first one, so the map has passed
    // through storing and cloning by then.
    std::unique_ptr<IDynamicPropertyValue> clone(value->Clone());
    EXPECT_TRUE(dynamic_cast<IAudioPluginPropertyValue &>(*clone).GetIOMap() == map);

    // A stored form without a map resets it; a hostile map is refused and the map kept.
    CMemDataObject hostileMap;
    // Both counts are out of range: one above the maximum for the inputs, and negative for the
    // outputs. The rest of the form equals the one read successfully below, so the refusal comes
    // from the map.
    hostileMap.WriteInt("inputsCount", Wexel::Audio::DSP::CProcessorIOMap::MaxChannels + 1);
    hostileMap.WriteInt("outputsCount", -1);
    CMemDataObject hostile;
    hostile.WriteObject("ioMap", hostileMap);
    hostile.WriteString("type", "vst3");
    hostile.WriteString("path", StoredBundlePath().c_str());
    hostile.WriteString("pluginID", GainText);
    hostile.WriteBool("savedState", false);
    EXPECT_FALSE(read.DeSerializeFrom(hostile));
    EXPECT_TRUE(read.GetIOMap() == map);
    // A missing map is not an error but means the standard one, so the custom map held from the
    // earlier read must not linger.
    CMemDataObject withoutMap;
    withoutMap.WriteString("type", "vst3");
    withoutMap.WriteString("path", StoredBundlePath().c_str());
    withoutMap.WriteString("pluginID", GainText);
    withoutMap.WriteBool("savedState", false);
    EXPECT_TRUE(read.DeSerializeFrom(withoutMap));
    EXPECT_FALSE(read.GetIOMap().IsCustom());
}

TEST_F(VST3PluginPropertyValueTest, IncompleteOrHostileStoredFormsAreReportedAndLoadNothing) {
    // The smallest state that is accepted here: a version, the bypass flag and the component's
    // chunk. A controller's chunk is not required.
    CMemDataObject values;
    values.WriteInt("version", 1);
    values.WriteBool("bypassed", false);
    values.WriteBinary("chunk", "WXT3", 4);
    Wexel::Audio::VST3Host::CVST3StateData state;
    ASSERT_TRUE(state.DeSerializeFrom(values));
    // Each case starts from the complete form and changes one item. result is what reading should
    // answer, and zeroClass says whether the class should stay unset because the identifier was
    // absent or malformed. The state is also accepted under the plain key "plugin", without the
    // class's digits.
    const struct {
        const char *name;
        const char *pluginID; // null: absent
        const char *stateKey; // null: no state
        bool savedState;
        bool writeSavedState;
        bool result;
        bool zeroClass;
    } cases[] = {
        {"complete", GainText, GainKey.c_str(), true, true, true, false},
        {"state under the plain key", GainText, "plugin", true, true, true, false},
        {"no identifier", nullptr, GainKey.c_str(), true, true, false, true},
        // Not an identifier: the class stays all zero, so the state under the class's key is not its own.
        {"identifier of 31 digits", "6A1C52F03B7D4E219E0F5A44C2D83B1", GainKey.c_str(), true, true, false, true},
        {"identifier of other characters", "6A1C52F03B7D4E219E0F5A44C2D83BXY", GainKey.c_str(), true, true, false,
         true},
        {"no saved-state flag", GainText, GainKey.c_str(), true, false, false, false},
        {"flag without a state", GainText, nullptr, true, true, false, false},
    };
    for (const auto &c : cases) {
        CMemDataObject stored;
        stored.WriteString("type", "vst3");
        stored.WriteString("path", "Vendor/Missing");
        if (c.pluginID)
            stored.WriteString("pluginID", c.pluginID);
        if (c.writeSavedState)
            stored.WriteBool("savedState", c.savedState);
        if (c.stateKey)
            stored.WriteObject(c.stateKey, state);
        CVST3PluginPropertyValue value;
        m_module.ClearLog();
        EXPECT_EQ(c.result, value.DeSerializeFrom(stored)) << c.name;
        EXPECT_EQ(0, Instances()) << c.name;
        EXPECT_EQ(nullptr, value.GetAudioPlugin()) << c.name;
        EXPECT_EQ(c.zeroClass, value.GetClassId().IsZero()) << c.name;
        // A saved state is there in the failing cases as well, even where the form had the flag
        // but no state, so reading does not leave the pointer null.
        ASSERT_NE(nullptr, value.GetSavedState()) << c.name;
    }
}

TEST_F(VST3PluginPropertyValueTest, AStateWithoutItsComponentChunkIsAFailedRead) {
    CMemDataObject values;
    values.WriteInt("version", 1);
    values.WriteBool("bypassed", false);
    Wexel::Audio::VST3Host::CVST3StateData state;
    // Without "chunk" the state is refused on its own, before a property value is involved. The
    // same object is then stored under the proper key, so the value's read below fails because of
    // the state inside a form that otherwise names its path and class.
    EXPECT_FALSE(state.DeSerializeFrom(values));
    CMemDataObject stored;
    stored.WriteString("path", "Vendor/Missing");
    stored.WriteString("pluginID", GainText);
    stored.WriteBool("savedState", true);
    stored.WriteObject(GainKey.c_str(), state);
    CVST3PluginPropertyValue value;
    EXPECT_FALSE(value.DeSerializeFrom(stored));
}

TEST_F(VST3PluginPropertyValueTest, ClonesShareThePluginAndNeverCompareEqual) {
    auto value = LoadedValue();
    std::unique_ptr<IDynamicPropertyValue> clone(value->Clone());
    // copy points into the object that clone owns, so it may be used until clone is reset.
    auto *copy = static_cast<CVST3PluginPropertyValue *>(clone->GetInterface(CVST3PluginPropertyValue::ClassID));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(value->GetAudioPlugin(), copy->GetAudioPlugin());
    EXPECT_FALSE(value->IsEqual(*clone));
    // Even a value compared with itself is unequal, so callers cannot use IsEqual to find out that
    // nothing has changed.
    EXPECT_FALSE(value->IsEqual(*value));
    m_module.ClearLog();
    // The plug-in is shared, so ending the first value must destroy nothing in the module. It goes
    // when the clone, its last holder, is reset below.
    value.reset();
    EXPECT_TRUE(m_module.Log({"processor.destroyed", "controller.destroyed"}).empty());
    ASSERT_NE(nullptr, copy->GetAudioPlugin());
    EXPECT_EQ("Wexel Test Gain", Name(*copy));
    clone.reset();
    EXPECT_FALSE(m_module.Log({"processor.destroyed"}).empty());
}

TEST_F(VST3PluginPropertyValueTest, InterfacesAnswerTheValueItsKindAndItsPlugin) {
    auto value = LoadedValue();
    void *const self = value.get();
    // Converting to a base class can change the address, so each expected answer is cast to the
    // type its identifier stands for before it becomes an untyped pointer. An unknown identifier
    // and a null one are both answered with null.
    const struct {
        const char *interfaceId;
        const void *answer;
    } cases[] = {
        {CVST3PluginPropertyValue::ClassID, self},
        {CAudioPluginPropertyValue::ClassID, static_cast<CAudioPluginPropertyValue *>(value.get())},
        {IAudioPluginPropertyValue::InterfaceID, static_cast<IAudioPluginPropertyValue *>(value.get())},
        {CAudioPluginPropertyValue::AudioPluginInterfaceID, value->GetAudioPlugin()},
        {"{00000000-0000-0000-0000-000000000000}", nullptr},
        {nullptr, nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.answer, value->GetInterface(c.interfaceId)) << (c.interfaceId ? c.interfaceId : "null");
        EXPECT_EQ(c.answer, static_cast<const CVST3PluginPropertyValue &>(*value).GetInterface(c.interfaceId));
    }
    // A value that has loaded nothing has no plug-in to answer with, so the plug-in's identifier
    // gives null here although the value knows it.
    CVST3PluginPropertyValue empty;
    EXPECT_EQ(nullptr, empty.GetInterface(CAudioPluginPropertyValue::AudioPluginInterfaceID));
}

TEST_F(VST3PluginPropertyValueTest, TheFactoriesMakeValuesOnlyForTheirExactIdentifiers) {
    // An object is made when the class identifier is that of the value and the interface is one of
    // the two it is offered as. The value's own ClassID is not accepted as an interface, although
    // GetInterface answers it.
    const struct {
        const char *classId;
        const char *interfaceId;
        bool made;
    } cases[] = {
        {CVST3PluginPropertyValue::ClassID, IDynamicPropertyValue::InterfaceID, true},
        {CVST3PluginPropertyValue::ClassID, IAudioPluginPropertyValue::InterfaceID, true},
        {"{f3e2022d-a285-4f68-9d9a-9bd01c3c1479}", IDynamicPropertyValue::InterfaceID, false},
        {CVST3PluginPropertyValue::ClassID, CVST3PluginPropertyValue::ClassID, false},
        {CAudioPluginPropertyValue::ClassID, IDynamicPropertyValue::InterfaceID, false},
    };
    for (const auto &c : cases) {
        void *object = Wexel::Runtime::CreateObjectByTypeName(c.classId, c.interfaceId);
        EXPECT_EQ(c.made, object != nullptr) << c.classId << " as " << c.interfaceId;
        // The untyped pointer is that of the interface asked for, so it has to be cast back to
        // exactly this type before it is deleted. Another type could give the wrong address.
        if (object && Wexel::CoreUtilities::StrEqual(c.interfaceId, IDynamicPropertyValue::InterfaceID))
            delete static_cast<IDynamicPropertyValue *>(object);
        else if (object)
            delete static_cast<IAudioPluginPropertyValue *>(object);
    }
}

TEST_F(VST3PluginPropertyValueTest, AFailedLoadKeepsTheStateOfThePluginOfTheSameClass) {
    auto value = LoadedValue();
    // The plug-in is let go although the new load fails, so its state has to be taken from it
    // first. This value was not read from a stored form, so the chunk found below can have come
    // from the running plug-in alone.
    EXPECT_FALSE(value->LoadPlugin("C:\\Missing\\Gone.vst3", GainClass));
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    ASSERT_NE(nullptr, value->GetSavedState());
    EXPECT_EQ("WXT3", Binary(value->GetSavedState()->GetValues(), "chunk").substr(0, 4));
    // Loading the same class from the good path hands over the state kept from the failure, which
    // brings the 1.5 back.
    ASSERT_TRUE(value->LoadPlugin(BundlePath().c_str(), GainClass));
    EXPECT_DOUBLE_EQ(1.5, value->GetAudioPlugin()->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
}

TEST_F(VST3PluginPropertyValueTest, ReloadingFromAModuleWithoutTheClassKeepsThePlugin) {
    auto value = LoadedValue();
    Wexel::Audio::Plugin::IAudioPlugin *plugin = value->GetAudioPlugin();
    // Unlike LoadPlugin with a missing module, a failed ReloadPlugin leaves the value as it was:
    // the same plug-in and the same module path.
    EXPECT_FALSE(value->ReloadPlugin(NoEntryBundle().c_str()));
    EXPECT_EQ(plugin, value->GetAudioPlugin());
    EXPECT_EQ(BundlePath(), value->GetModulePath().GetCString());
    EXPECT_TRUE(value->ReloadPlugin(BundlePath().c_str()));
    // After a successful reload the plug-in may be a new object, so the earlier pointer is no
    // longer compared.
    EXPECT_NE(nullptr, value->GetAudioPlugin());
}

} // namespace VST3PluginPropertyValueTest
