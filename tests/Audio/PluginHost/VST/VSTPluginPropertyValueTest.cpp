#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"

#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/Plugin/MetadataConnect.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginPropertyValue.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/HistoryContext.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/Objects/CaptureString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace VSTPluginPropertyValueTest {

using Wexel::Audio::PluginHost::IAudioPluginPropertyValue;
using Wexel::Audio::VSTHost::CVSTPluginPropertyValue;
using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Wexel::Serialization::CMemDataObject;

const std::string GainKey = "plugin" + std::to_string(VST2Test::UniqueId);

// The folder the tests run in, where the test plug-in's DLL lies, and its parent.
std::string CurrentFolder() {
    char buffer[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}
std::string ParentFolder() {
    const std::string folder = CurrentFolder();
    return folder.substr(0, folder.find_last_of('\\'));
}
std::string LastComponent(const std::string &folder) {
    return folder.substr(folder.find_last_of('\\') + 1);
}
std::string ModulePath() {
    return CurrentFolder() + "\\" + VST2TestSupport::PluginPath;
}

// The user's preferences as far as the value reads them: the VST plug-ins folder, handed out as a
// new object each time, which the value takes, as a proxy of the model's thread is.
class CPreferences final : public Wexel::Runtime::INamedObjectsFactory {
public:
    explicit CPreferences(const std::string &folder, const char *name = "vst_plugins_path")
        : m_folder(folder.c_str()), m_name(name) {}
    void *GetNamedObject(const char *name, const char *interfaceId, Wexel::System::IThreadInvoker *) override {
        const char *stringId =
            Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::ICaptureString>::GetInstance()->GetTypeID();
        if (m_name != name || std::string(stringId) != interfaceId)
            return nullptr;
        return static_cast<Wexel::DataModel::Objects::ICaptureString *>(
            new Wexel::DataModel::Objects::CCaptureString(m_folder.GetValue()));
    }

private:
    Wexel::DataModel::Objects::CCaptureString m_folder;
    std::string m_name;
};

std::string Text(const Wexel::Serialization::IReadDataStream &stream, const char *name) {
    char *text = nullptr;
    if (!stream.ReadString(name, &text))
        return "missing";
    const std::string read = text;
    delete[] text;
    return read;
}

std::string Name(const CVSTPluginPropertyValue &value) {
    Wexel::Core::CString name;
    value.GetPluginName(name);
    return name.GetCString();
}

// The names of the top-level items written, in order.
class CNamesRecorder final : public Wexel::Serialization::IWriteDataStream {
public:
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
    bool Add(const char *name) {
        names.emplace_back(name);
        return true;
    }
};

class VSTPluginPropertyValueTest : public testing::Test {
protected:
    // Loaded by the user's choice, its first parameter at 0.25 and bypassed.
    std::unique_ptr<CVSTPluginPropertyValue> LoadedValue() {
        auto value = std::make_unique<CVSTPluginPropertyValue>();
        value->ConnectPreferences(m_preferences);
        EXPECT_TRUE(value->LoadPlugin(ModulePath().c_str(), 0));
        if (Wexel::Audio::Plugin::IAudioPlugin *plugin = value->GetAudioPlugin()) {
            plugin->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.25);
            plugin->GetAudioProcessor().SetBypass(true);
        }
        return value;
    }
    // The plug-ins the module opened since the log was cleared.
    size_t Opened() { return m_driver.Requests(0).size(); }

    VST2TestSupport::CDriver m_driver;
    // The plug-ins folder is the parent of the tests' folder, so that stored paths have a folder.
    CPreferences m_preferences{ParentFolder()};
};

TEST_F(VSTPluginPropertyValueTest, TheStoredFormNamesTheModuleRelativeToThePluginsFolder) {
    auto value = LoadedValue();
    CNamesRecorder names;
    ASSERT_TRUE(value->SerializeTo(names));
    const std::vector<std::string> expected = {"ioMap",      "type",  "path",      "pluginID",
                                               "savedState", GainKey, "pluginName"};
    EXPECT_EQ(expected, names.names);
    CMemDataObject stored;
    ASSERT_TRUE(value->SerializeTo(stored));
    EXPECT_EQ("vst", Text(stored, "type"));
    EXPECT_EQ(LastComponent(CurrentFolder()) + "/VST2TestPlugin", Text(stored, "path"));
    int32_t id = 0;
    EXPECT_TRUE(stored.ReadInt("pluginID", &id));
    EXPECT_EQ(VST2Test::UniqueId, id);
    bool saved = false;
    EXPECT_TRUE(stored.ReadBool("savedState", &saved));
    EXPECT_TRUE(saved);
    EXPECT_EQ("Wexel Test Gain", Text(stored, "pluginName"));

    // Without the preference the folder is the program files folder: the path stays absolute.
    CPreferences other(ParentFolder(), "another_path");
    CVSTPluginPropertyValue unconnected;
    unconnected.ConnectPreferences(other);
    ASSERT_TRUE(unconnected.LoadPlugin(ModulePath().c_str(), 0));
    CMemDataObject absolute;
    ASSERT_TRUE(unconnected.SerializeTo(absolute));
    std::string expectedPath = CurrentFolder() + "/VST2TestPlugin";
    for (char &c : expectedPath)
        c = c == '\\' ? '/' : c;
    EXPECT_EQ(expectedPath, Text(absolute, "path"));
}

TEST_F(VSTPluginPropertyValueTest, ANewInstanceLoadsAModuleOfThePluginsFolderWithItsState) {
    CMemDataObject stored;
    ASSERT_TRUE(LoadedValue()->SerializeTo(stored));
    std::unique_ptr<IDynamicPropertyValue> created(
        Wexel::Runtime::CreateObjectAs<IDynamicPropertyValue>(CVSTPluginPropertyValue::ClassID));
    ASSERT_NE(nullptr, created);
    auto *value = static_cast<CVSTPluginPropertyValue *>(created->GetInterface(CVSTPluginPropertyValue::ClassID));
    ASSERT_NE(nullptr, value);
    value->ConnectPreferences(m_preferences);
    m_driver.ClearLog();
    ASSERT_TRUE(value->DeSerializeFrom(stored));
    EXPECT_EQ(1u, Opened());
    ASSERT_NE(nullptr, value->GetAudioPlugin());
    EXPECT_TRUE(value->GetLoadRefusal().IsEmpty());
    EXPECT_EQ(nullptr, value->GetSavedState());
    auto &processor = value->GetAudioPlugin()->GetAudioProcessor();
    EXPECT_NEAR(0.25, processor.GetParameters().GetAt(0).GetValue(), 1e-6);
    EXPECT_TRUE(processor.IsBypassed());

    // Reading the same module and plug-in again keeps the plug-in and sets its state.
    processor.GetParameters().GetAt(0).SetValue(0.75);
    m_driver.ClearLog();
    ASSERT_TRUE(value->DeSerializeFrom(stored));
    EXPECT_EQ(0u, Opened());
    EXPECT_NEAR(0.25, processor.GetParameters().GetAt(0).GetValue(), 1e-6);
}

// A document (a saved state, a preset, the clipboard) names any module it likes: only one inside
// the plug-ins folder loads; the others keep their state for the user's choice and say why.
TEST_F(VSTPluginPropertyValueTest, ModulesOutsideThePluginsFolderAreNotLoadedFromADocument) {
    CMemDataObject values;
    ASSERT_TRUE(LoadedValue()->GetAudioPlugin()->SerializeTo(values));
    Wexel::Audio::VSTHost::CVSTStateData state;
    ASSERT_TRUE(state.DeSerializeFrom(values));
    const std::string here = CurrentFolder();
    const struct {
        const char *what;
        std::string folder;
        std::string path;
    } cases[] = {
        {"absolute, another folder", here + "\\Plugins", here + "\\VST2TestPlugin"},
        {"relative, climbing out", here + "\\Plugins", "../VST2TestPlugin"},
        {"absolute, climbing out", here + "\\Plugins", here + "\\Plugins\\..\\VST2TestPlugin"},
        {"network path", here, "//localhost/share/VST2TestPlugin"},
        {"device path", here, "\\\\?\\" + here + "\\VST2TestPlugin"},
    };
    for (const auto &c : cases) {
        CMemDataObject stored;
        stored.WriteString("type", "vst");
        stored.WriteString("path", c.path.c_str());
        stored.WriteInt("pluginID", VST2Test::UniqueId);
        stored.WriteBool("savedState", true);
        stored.WriteObject(GainKey.c_str(), state);
        stored.WriteString("pluginName", "Wexel Test Gain");
        CPreferences preferences(c.folder);
        CVSTPluginPropertyValue value;
        value.ConnectPreferences(preferences);
        m_driver.ClearLog();
        EXPECT_TRUE(value.DeSerializeFrom(stored)) << c.what;
        EXPECT_EQ(0u, Opened()) << c.what;
        EXPECT_EQ(nullptr, value.GetAudioPlugin()) << c.what;
        EXPECT_NE(nullptr, value.GetSavedState()) << c.what;
        EXPECT_NE(-1, value.GetLoadRefusal().Find("was not loaded")) << c.what;
        EXPECT_EQ("Wexel Test Gain", Name(value)) << c.what;

        // The user's own choice loads it, with the kept state.
        ASSERT_TRUE(value.LoadPlugin(ModulePath().c_str(), 0)) << c.what;
        EXPECT_TRUE(value.GetLoadRefusal().IsEmpty()) << c.what;
        EXPECT_TRUE(value.GetAudioPlugin()->GetAudioProcessor().IsBypassed()) << c.what;
    }
}

// The editor's history keeps the module the user chose, so that undo and redo load it again from
// outside the plug-ins folder; nothing else speaks for the user: a document does not load it, even
// with the history's note copied into it.
TEST_F(VSTPluginPropertyValueTest, OnlyTheHistoryLoadsAgainAModuleTheUserChoseOutsideThePluginsFolder) {
    CPreferences outside(CurrentFolder() + "\\Plugins");
    CVSTPluginPropertyValue chosen;
    chosen.ConnectPreferences(outside);
    ASSERT_TRUE(chosen.LoadPlugin(ModulePath().c_str(), 0));
    Wexel::Containers::CNamedAttributes history;
    history.SetValue(Wexel::Serialization::HistoryContextName, Wexel::Serialization::HistoryContextValue);
    CMemDataObject snapshot(&history);
    ASSERT_TRUE(chosen.SerializeTo(snapshot));
    EXPECT_EQ(Text(snapshot, "path"), Text(snapshot, "userModule"));
    CMemDataObject document;
    ASSERT_TRUE(chosen.SerializeTo(document));
    EXPECT_EQ("missing", Text(document, "userModule"));
    CMemDataObject forged(document);
    forged.WriteString("userModule", Text(snapshot, "userModule").c_str());

    const struct {
        const char *what;
        const CMemDataObject &stream;
        bool loads;
    } cases[] = {{"the history's snapshot", snapshot, true},
                 {"a document", document, false},
                 {"a document with the history's note", forged, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CVSTPluginPropertyValue value;
        value.ConnectPreferences(outside);
        m_driver.ClearLog();
        EXPECT_TRUE(value.DeSerializeFrom(c.stream));
        EXPECT_EQ(c.loads ? 1u : 0u, Opened());
        EXPECT_EQ(c.loads, value.GetAudioPlugin() != nullptr);
        EXPECT_EQ(c.loads, value.GetLoadRefusal().IsEmpty());
        EXPECT_TRUE(value.GetAudioPlugin() || value.GetSavedState());

        // The value read keeps the choice for the history's next snapshots, never for a document.
        CMemDataObject next(&history);
        value.SerializeTo(next);
        EXPECT_EQ(c.loads ? Text(snapshot, "userModule") : "missing", Text(next, "userModule"));
    }
}

// A refusal is told once: the first to mark it reported, of all the copies of the value, gets
// true; a later read that refuses a module again is a new refusal.
TEST_F(VSTPluginPropertyValueTest, ARefusalIsMarkedReportedOnceForAllCopies) {
    CMemDataObject stored;
    ASSERT_TRUE(LoadedValue()->SerializeTo(stored));
    stored.WriteString("path", "../VST2TestPlugin");
    CPreferences outside(CurrentFolder() + "\\Plugins");
    CVSTPluginPropertyValue value;
    value.ConnectPreferences(outside);
    EXPECT_FALSE(value.MarkLoadRefusalReported()) << "nothing was refused yet";
    EXPECT_TRUE(value.DeSerializeFrom(stored));
    ASSERT_FALSE(value.GetLoadRefusal().IsEmpty());
    const std::unique_ptr<IDynamicPropertyValue> copy(value.Clone());
    const auto &copied =
        *static_cast<const CVSTPluginPropertyValue *>(copy->GetInterface(CVSTPluginPropertyValue::ClassID));
    EXPECT_TRUE(copied.MarkLoadRefusalReported());
    EXPECT_FALSE(value.MarkLoadRefusalReported());
    EXPECT_FALSE(copied.MarkLoadRefusalReported());
    EXPECT_FALSE(copied.GetLoadRefusal().IsEmpty()) << "told, the refusal still says why";

    CVSTPluginPropertyValue again;
    again.ConnectPreferences(outside);
    EXPECT_TRUE(again.DeSerializeFrom(stored));
    EXPECT_TRUE(again.MarkLoadRefusalReported());
}

// A preset file holds the value in an XML document, whole or as the difference to apply
// ("DiffPreset"): neither loads a module outside the plug-ins folder. A difference naming such a
// module lets the held plug-in go with its state kept for the user's choice; one naming no module
// leaves the plug-in as it is.
TEST_F(VSTPluginPropertyValueTest, PresetsLoadOnlyModulesOfThePluginsFolder) {
    Wexel::Serialization::CXmlDataObject whole("Preset", 0);
    ASSERT_TRUE(LoadedValue()->SerializeTo(whole));
    const std::string outside[] = {"../VST2TestPlugin", ParentFolder() + "\\..\\VST2TestPlugin",
                                   "C:/Other/VST2TestPlugin", "//localhost/share/VST2TestPlugin"};
    const auto keptBypassed = [](const CVSTPluginPropertyValue &value) {
        bool bypassed = false;
        return value.GetSavedState() && value.GetSavedState()->GetData().ReadBool("bypassed", &bypassed) && bypassed;
    };
    for (const std::string &path : outside) {
        SCOPED_TRACE(path);
        whole.WriteString("path", path.c_str());
        char *text = nullptr;
        ASSERT_TRUE(whole.SaveToText(&text));
        Wexel::Serialization::CXmlDataObject file("Preset", 0);
        const bool parsed = file.LoadFromText(text, std::strlen(text));
        delete[] text;
        ASSERT_TRUE(parsed);
        CVSTPluginPropertyValue value;
        value.ConnectPreferences(m_preferences);
        m_driver.ClearLog();
        EXPECT_TRUE(value.DeSerializeFrom(file));
        EXPECT_EQ(0u, Opened());
        EXPECT_EQ(nullptr, value.GetAudioPlugin());
        EXPECT_NE(-1, value.GetLoadRefusal().Find("was not loaded"));
        EXPECT_TRUE(keptBypassed(value));

        auto held = LoadedValue();
        Wexel::Serialization::CXmlDataObject difference("DiffPreset", 0);
        difference.SetDifferential(true);
        difference.WriteString("path", path.c_str());
        m_driver.ClearLog();
        EXPECT_TRUE(held->DeSerializeFrom(difference));
        EXPECT_EQ(0u, Opened());
        EXPECT_EQ(nullptr, held->GetAudioPlugin());
        EXPECT_NE(-1, held->GetLoadRefusal().Find("was not loaded"));
        EXPECT_EQ(VST2Test::UniqueId, held->GetPluginID());
        EXPECT_EQ("Wexel Test Gain", Name(*held));
        EXPECT_TRUE(keptBypassed(*held));
    }

    auto held = LoadedValue();
    Wexel::Audio::Plugin::IAudioPlugin *plugin = held->GetAudioPlugin();
    Wexel::Serialization::CXmlDataObject difference("DiffPreset", 0);
    difference.SetDifferential(true);
    difference.WriteString("pluginName", "Renamed");
    m_driver.ClearLog();
    EXPECT_TRUE(held->DeSerializeFrom(difference));
    EXPECT_EQ(0u, Opened());
    EXPECT_EQ(plugin, held->GetAudioPlugin());
    EXPECT_TRUE(held->GetLoadRefusal().IsEmpty());
    EXPECT_TRUE(plugin->GetAudioProcessor().IsBypassed());
}

TEST_F(VSTPluginPropertyValueTest, AnUnresolvedPluginWritesItsStateBackUnchanged) {
    CMemDataObject values;
    values.WriteInt("version", 2);
    values.WriteBool("bypassed", false);
    values.WriteInt("uniqueID", -1);
    values.WriteBinary("chunk", "opaque", 6);
    values.WriteInt("programNumber", 0);
    values.WriteString("programName", "Init");
    Wexel::Audio::VSTHost::CVSTStateData state;
    ASSERT_TRUE(state.DeSerializeFrom(values));
    CMemDataObject stored;
    stored.WriteString("type", "vst");
    stored.WriteString("path", "Vendor/Missing");
    stored.WriteInt("pluginID", -1);
    stored.WriteBool("savedState", true);
    stored.WriteObject("plugin4294967295", state);
    stored.WriteString("pluginName", "Missing Delay");
    CVSTPluginPropertyValue value;
    value.ConnectPreferences(m_preferences);
    ASSERT_TRUE(value.DeSerializeFrom(stored));
    EXPECT_EQ(nullptr, value.GetAudioPlugin());
    EXPECT_TRUE(value.GetLoadRefusal().IsEmpty()) << "inside the folder: tried, and missing";
    EXPECT_EQ((ParentFolder() + "\\Vendor\\Missing.dll"), value.GetModulePath().GetCString());

    CNamesRecorder names;
    ASSERT_TRUE(value.SerializeTo(names));
    const std::vector<std::string> expected = {
        "ioMap", "type", "path", "pluginID", "savedState", "plugin4294967295", "pluginName"};
    EXPECT_EQ(expected, names.names);
    CMemDataObject again;
    ASSERT_TRUE(value.SerializeTo(again));
    EXPECT_EQ("Vendor/Missing", Text(again, "path"));
    EXPECT_EQ("Missing Delay", Text(again, "pluginName"));
    Wexel::Audio::VSTHost::CVSTStateData kept;
    ASSERT_TRUE(again.ReadObject("plugin4294967295", kept));
    void *data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(kept.GetData().ReadBinary("chunk", &data, &size));
    EXPECT_EQ("opaque", std::string(static_cast<char *>(data), size));
    delete[] static_cast<char *>(data);

    // A full read without "savedState" is a failed read, the rest applied.
    CMemDataObject incomplete;
    incomplete.WriteString("path", "Vendor/Other");
    incomplete.WriteInt("pluginID", 7);
    CVSTPluginPropertyValue other;
    EXPECT_FALSE(other.DeSerializeFrom(incomplete));
    EXPECT_EQ(7, other.GetPluginID());
}

// A plug-in that throws while it takes its stored state is let go, as for a missing module: the
// state is kept as stored and written back, and the refusal is told once. Loaded again, the
// plug-in is handed the kept state and throws again; one that takes it runs with it.
TEST_F(VSTPluginPropertyValueTest, APluginThatThrowsWhileItTakesItsStateIsLetGoWithTheStateKept) {
    CMemDataObject stored;
    ASSERT_TRUE(LoadedValue()->SerializeTo(stored));
    m_driver.Config().throwOpcode = VST2::EffectOpcode::SetProgram;
    m_driver.Apply();
    CVSTPluginPropertyValue value;
    value.ConnectPreferences(m_preferences);
    bool read = false;
    EXPECT_NO_THROW(read = value.DeSerializeFrom(stored));
    EXPECT_TRUE(read);
    EXPECT_EQ(1u, m_driver.Requests(VST2::EffectOpcode::SetProgram).size());
    EXPECT_EQ(nullptr, value.GetAudioPlugin());
    ASSERT_NE(nullptr, value.GetSavedState());
    EXPECT_EQ("The plug-in \"Wexel Test Gain\" threw an exception while its stored state was restored (set "
              "program): std::runtime_error (\"the test plug-in throws\"). It is not run, and its state is kept as "
              "it was stored.",
              std::string(value.GetLoadRefusal().GetCString()));
    EXPECT_TRUE(value.MarkLoadRefusalReported());
    EXPECT_EQ("Wexel Test Gain", Name(value));
    CMemDataObject again;
    ASSERT_TRUE(value.SerializeTo(again));
    bool saved = false;
    EXPECT_TRUE(again.ReadBool("savedState", &saved));
    EXPECT_TRUE(saved);
    Wexel::Audio::VSTHost::CVSTStateData storedState, writtenState;
    ASSERT_TRUE(stored.ReadObject(GainKey.c_str(), storedState));
    ASSERT_TRUE(again.ReadObject(GainKey.c_str(), writtenState));
    for (const char *name : {"p0", "p1", "p2"}) {
        double storedValue = -1, writtenValue = -2;
        EXPECT_TRUE(storedState.GetData().ReadDouble(name, &storedValue));
        EXPECT_TRUE(writtenState.GetData().ReadDouble(name, &writtenValue));
        EXPECT_EQ(storedValue, writtenValue) << name;
    }

    bool loaded = true;
    EXPECT_NO_THROW(loaded = value.LoadPlugin(ModulePath().c_str(), VST2Test::UniqueId));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(nullptr, value.GetAudioPlugin());
    ASSERT_NE(nullptr, value.GetSavedState());
    EXPECT_FALSE(value.GetLoadRefusal().IsEmpty());

    m_driver.Config().throwOpcode = -1;
    m_driver.Apply();
    ASSERT_TRUE(value.LoadPlugin(ModulePath().c_str(), VST2Test::UniqueId));
    EXPECT_TRUE(value.GetLoadRefusal().IsEmpty());
    EXPECT_EQ(nullptr, value.GetSavedState());
    auto &processor = value.GetAudioPlugin()->GetAudioProcessor();
    EXPECT_NEAR(0.25, processor.GetParameters().GetAt(0).GetValue(), 1e-6);
    EXPECT_TRUE(processor.IsBypassed());
}

// A load or a reload that yields no plug-in of the identifier keeps the held plug-in's state and
// name for the same plug-in only; a plug-in loads with the state kept for it, never with another's.
TEST_F(VSTPluginPropertyValueTest, TheStateAndNameKeptWithoutAPluginGoOnlyToTheSamePlugin) {
    const std::string gone = "C:\\Missing\\Gone.dll";
    auto value = LoadedValue();
    EXPECT_FALSE(value->LoadPlugin(gone.c_str(), VST2Test::UniqueId));
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    ASSERT_NE(nullptr, value->GetSavedState());
    bool bypassed = false;
    EXPECT_TRUE(value->GetSavedState()->GetData().ReadBool("bypassed", &bypassed));
    EXPECT_TRUE(bypassed);
    EXPECT_EQ("Wexel Test Gain", Name(*value));
    EXPECT_EQ(gone, value->GetModulePath().GetCString());
    ASSERT_TRUE(value->ReloadPlugin(ModulePath().c_str()));
    EXPECT_EQ(nullptr, value->GetSavedState());
    auto &processor = value->GetAudioPlugin()->GetAudioProcessor();
    EXPECT_TRUE(processor.IsBypassed());
    EXPECT_NEAR(0.25, processor.GetParameters().GetAt(0).GetValue(), 1e-6);

    // Another plug-in of the module (a shell's): the state kept for the first one is dropped.
    EXPECT_FALSE(value->LoadPlugin(gone.c_str(), VST2Test::UniqueId));
    m_driver.Config().shell = true;
    m_driver.Apply();
    ASSERT_TRUE(value->LoadPlugin(ModulePath().c_str(), VST2Test::ShellIdA));
    EXPECT_EQ(VST2Test::ShellIdA, value->GetPluginID());
    EXPECT_EQ(nullptr, value->GetSavedState());
    EXPECT_FALSE(value->GetAudioPlugin()->GetAudioProcessor().IsBypassed());

    // A missing plug-in of a new identifier forgets the old name; a module whose plug-in is
    // another does not relocate it.
    EXPECT_FALSE(value->LoadPlugin(gone.c_str(), 5));
    EXPECT_EQ("Gone", Name(*value));
    m_driver.Config().shell = false;
    m_driver.Apply();
    EXPECT_FALSE(value->ReloadPlugin(ModulePath().c_str()));
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    EXPECT_EQ(5, value->GetPluginID());
    EXPECT_EQ(gone, value->GetModulePath().GetCString());
}

// The state kept for one plug-in is never another's: a failed load of another plug-in drops it, so
// that it is neither written under the other's identifier nor handed to it once it loads.
TEST_F(VSTPluginPropertyValueTest, AFailedLoadOfAnotherPluginDropsTheStateKeptForTheFirst) {
    auto value = LoadedValue();
    EXPECT_FALSE(value->LoadPlugin("C:\\Missing\\Gone.dll", VST2Test::UniqueId));
    EXPECT_FALSE(value->LoadPlugin("C:\\Missing\\Shell.dll", VST2Test::ShellIdA));
    ASSERT_NE(nullptr, value->GetSavedState());
    EXPECT_EQ(0u, value->GetSavedState()->GetData().GetCount());
    m_driver.Config().shell = true;
    m_driver.Apply();
    ASSERT_TRUE(value->LoadPlugin(ModulePath().c_str(), VST2Test::ShellIdA));
    EXPECT_FALSE(value->GetAudioPlugin()->GetAudioProcessor().IsBypassed());
}

TEST_F(VSTPluginPropertyValueTest, ClonesShareThePluginAndAnswerTheirInterfaces) {
    auto value = LoadedValue();
    std::unique_ptr<IDynamicPropertyValue> clone(value->Clone());
    auto *copy = static_cast<CVSTPluginPropertyValue *>(clone->GetInterface(CVSTPluginPropertyValue::ClassID));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(value->GetAudioPlugin(), copy->GetAudioPlugin());
    EXPECT_FALSE(value->IsEqual(*clone));
    EXPECT_NE(nullptr, value->GetInterface(IAudioPluginPropertyValue::InterfaceID));
    EXPECT_NE(nullptr, value->GetInterface(Wexel::Audio::DSP::IAudioInit::InterfaceID));
    EXPECT_NE(nullptr, value->GetInterface(Wexel::Audio::Plugin::IPreferencesConnect::InterfaceID));
    EXPECT_EQ(value->GetAudioPlugin(),
              value->GetInterface(Wexel::Audio::PluginHost::CAudioPluginPropertyValue::AudioPluginInterfaceID));
    value.reset();
    ASSERT_NE(nullptr, copy->GetAudioPlugin());
    EXPECT_EQ("Wexel Test Gain", Name(*copy));
}

TEST_F(VSTPluginPropertyValueTest, TheAudioSetUpPreparesThePluginOnlyWhenItChanges) {
    auto value = LoadedValue();
    m_driver.ClearLog();
    Wexel::Audio::DSP::AudioInitConfig config;
    value->Init(config);
    EXPECT_TRUE(m_driver.Requests(10).empty()) << "no sample rate: not prepared";
    config.sampleRate = 48000.0;
    config.maxBlockSize = 256;
    value->Init(config);
    ASSERT_EQ(1u, m_driver.Requests(10).size());
    EXPECT_FLOAT_EQ(48000.0f, m_driver.Requests(10)[0].opt);
    value->Init(config);
    EXPECT_EQ(1u, m_driver.Requests(10).size());
    config.outputBuses = 1;
    value->Init(config);
    EXPECT_EQ(2u, m_driver.Requests(10).size());
}

// The hosting plug-in's metadata say how its hosted plug-ins are set up: doubled blocks here.
class CDoubledBlocks final : public Wexel::Audio::DSP::IAudioInitConfig, public Wexel::Runtime::INamedObjectsFactory {
public:
    Wexel::Audio::DSP::AudioInitConfig GetConfig(const Wexel::Audio::DSP::IProcessInfo *info,
                                                 const Wexel::Audio::DSP::AudioInitConfig &proposed) const override {
        sawProcessInfo = info != nullptr;
        Wexel::Audio::DSP::AudioInitConfig config = proposed;
        config.maxBlockSize *= 2;
        return config;
    }
    void *GetNamedObject(const char *name, const char *interfaceId, Wexel::System::IThreadInvoker *) override {
        if (std::string(name) != "AudioInitConfig" ||
            std::string(interfaceId) != Wexel::Audio::DSP::IAudioInitConfig::InterfaceID)
            return nullptr;
        return static_cast<Wexel::Audio::DSP::IAudioInitConfig *>(this);
    }
    mutable bool sawProcessInfo = false;
};

TEST_F(VSTPluginPropertyValueTest, TheMetadatasSetUpRuleSetsUpThePluginAndItsClones) {
    auto value = LoadedValue();
    CDoubledBlocks metadata;
    auto *connect = static_cast<Wexel::Audio::Plugin::IMetadataConnect *>(
        value->GetInterface(Wexel::Audio::Plugin::IMetadataConnect::InterfaceID));
    ASSERT_NE(nullptr, connect);
    connect->Connect(metadata);
    m_driver.ClearLog();
    Wexel::Audio::DSP::AudioInitConfig config;
    config.sampleRate = 48000.0;
    config.maxBlockSize = 256;
    value->Init(config);
    const auto blockSizes = [this] {
        std::vector<int64_t> sizes;
        for (const VST2Test::CLogEntry &entry : m_driver.Requests(11))
            sizes.push_back(entry.value);
        return sizes;
    };
    EXPECT_EQ(std::vector<int64_t>{512}, blockSizes());
    EXPECT_TRUE(metadata.sawProcessInfo);

    std::unique_ptr<IDynamicPropertyValue> clone(value->Clone());
    auto *copy = static_cast<CVSTPluginPropertyValue *>(clone->GetInterface(CVSTPluginPropertyValue::ClassID));
    config.maxBlockSize = 128;
    copy->Init(config);
    EXPECT_EQ((std::vector<int64_t>{512, 256}), blockSizes());

    connect->Disconnect();
    config.maxBlockSize = 64;
    value->Init(config);
    EXPECT_EQ((std::vector<int64_t>{512, 256, 64}), blockSizes());
}

} // namespace VSTPluginPropertyValueTest
