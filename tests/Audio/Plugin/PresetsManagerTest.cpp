/*
 * Tests the presets manager on real files in a temporary folder: walking the factory and user
 * presets folders, then loading, saving, stepping and choosing programs and banks. A small plug-in
 * instance, whose state is a name and four numbers, counts state reads, resets and change events,
 * so that a test also sees what a call left alone. Making an instance just sets its folders;
 * Initialize must follow before the lists are filled. Programs number the factory presets first
 * and the user presets after them, and banks are ranges of these numbers. Folder listings are
 * shared across instances, so the fixture drops them before each test.
 */
#include "Wexel/Audio/Plugin/PresetsManager.h"

#include "Audio/Plugin/FilePathsTestSupport.h"
#include "Support/FolderLinks.h"
#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace PresetsManagerTest {

using Wexel::Audio::Plugin::CPresetsListingCache;
using Wexel::Audio::Plugin::CPresetsManager;
using Wexel::Audio::Plugin::IAudioPluginDataPath;
using Wexel::Audio::Plugin::IPreset;
using Wexel::Containers::IFolder;

namespace {

// Gives real answers for the two presets folders; the other paths are empty. The strings must be
// set before the instance lists its presets.
class CFakeDataPath : public IAudioPluginDataPath {
public:
    std::string factoryPresets;
    std::string userPresets;

    const char *GetModelFilePath() const override { return ""; }
    const char *GetSharedModelFilePath() const override { return ""; }
    const char *GetGlobalModelFilePath() const override { return ""; }
    const char *GetManualFilePath() const override { return ""; }
    const char *GetAboutFilePath() const override { return ""; }
    const char *GetDefaultSkinFilePath() const override { return ""; }
    const char *GetFactoryPresetsFolder() const override { return factoryPresets.c_str(); }
    const char *GetFactorySkinsFolder() const override { return ""; }
    const char *GetLegalFolder() const override { return ""; }
    const char *GetGlobalSettingsFilePath() const override { return ""; }
    const char *GetUserDataFolder() const override { return ""; }
    const char *GetUserDocumentsFolder() const override { return ""; }
    const char *GetUserPresetsFolder() const override { return userPresets.c_str(); }
    const char *GetUserSkinsFolder() const override { return ""; }
};

// A plug-in instance with four parameters whose state chunk is the preset name and the parameters,
// read as the plug-in's own chunk reads them: a missing key resets to the default unless the stream
// is differential.
class CFakeInstance : public CPresetsManager {
public:
    static constexpr int kParams = 4;
    // No preset written by these tests holds 0.5, so finding it in a parameter means that it was
    // reset or left untouched.
    static constexpr double kDefault = 0.5;

    CFakeInstance(const std::string &factoryFolder, const std::string &userFolder) {
        paths.factoryPresets = factoryFolder;
        paths.userPresets = userFolder;
        std::fill(params, params + kParams, kDefault);
        GetPresetsChangedEvent().AddListener(m_changedCommand);
    }
    // The command is a member here and is destroyed before the base class that provides the event,
    // so it has to be removed first.
    ~CFakeInstance() override { GetPresetsChangedEvent().RemoveListener(m_changedCommand); }

    // Kept out of the constructor so that the folders are set and a derived class's
    // GetLegacyPresets is in force when the lists are built.
    void Initialize() { InitializePresets(); }
    std::string Name() const { return GetCurrentPresetName().GetCString(); }
    std::string PresetPath() const { return GetCurrentPresetPath().GetCString(); }

    const Wexel::Audio::DSP::ILegacyPresets &GetLegacyPresets() const override { return m_legacy; }
    Wexel::Containers::IVector<Wexel::DataModel::Objects::ICaptureParam> *GetInputParams() override { return nullptr; }

    CFakeDataPath paths;
    double params[kParams];
    // The three switches are flipped by tests: persisted false makes a save write no state,
    // writeFails makes writing the state fail, and refuseState makes reading it fail.
    bool persisted = true;
    bool writeFails = false;
    bool refuseState = false;
    // Counts attempts, refused ones included, so an unchanged number proves that a load stopped
    // before it reached the state.
    int reads = 0;
    int resets = 0;
    int changes = 0;

protected:
    bool WriteState(Wexel::Serialization::IWriteDataStream &stream) const override {
        if (writeFails)
            return false;
        // The chunk serves reading as well as writing and so wants a non-const owner; writing
        // through it only reads the parameters.
        CParamsChunk chunk(const_cast<CFakeInstance &>(*this));
        return stream.WriteString("progName", GetCurrentPresetName().GetCString()) &&
               stream.WriteObject("inputParams", chunk);
    }
    bool ReadState(const Wexel::Serialization::IReadDataStream &stream) override {
        ++reads;
        // The refusal comes before anything is touched, so a failed read leaves name, path and
        // parameters as they were.
        if (refuseState)
            return false;
        char *name = nullptr;
        // ReadString allocates the name, which is deleted below; deleting it is harmless when the
        // key was missing and name is still null. Without a name a full preset becomes "Default",
        // while a differential one keeps the current name.
        if (stream.ReadString("progName", &name))
            SetCurrentPresetName(name);
        else if (!stream.IsDifferential())
            SetCurrentPresetName("Default");
        delete[] name;
        // An accepted read clears the path. A load from a file therefore has to set the path after
        // the state is read, or it would be lost.
        SetCurrentPresetPath("");
        CParamsChunk chunk(*this);
        // If the whole parameter block is missing, the chunk is never asked for its values, so a
        // full preset has to reset them here.
        if (!stream.ReadObject("inputParams", chunk) && !stream.IsDifferential())
            std::fill(params, params + kParams, kDefault);
        return true;
    }
    bool IsStatePersisted() const override { return persisted; }
    void ResetToDefaults() override {
        ++resets;
        std::fill(params, params + kParams, kDefault);
    }
    const IAudioPluginDataPath &GetFilePaths() const override { return paths; }

private:
    // Lets a stream write and read the owner's parameters as a nested object. It keeps only a
    // reference and lives for one WriteState or ReadState call.
    class CParamsChunk : public Wexel::Serialization::ISerializable {
    public:
        explicit CParamsChunk(CFakeInstance &owner) : m_owner(owner) {}
        bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override {
            // Reading does not use the count; it asks for the fixed keys p0 to p3.
            bool written = stream.WriteInt("count", kParams);
            // The write stands before && written, so the later parameters are still written after
            // a failure, and one failure is enough to make the result false.
            for (int i = 0; i < kParams; ++i)
                written = stream.WriteDouble(("p" + std::to_string(i)).c_str(), m_owner.params[i]) && written;
            return written;
        }
        bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override {
            // Each key is judged alone. With a differential block holding just p3, the first three
            // reads fail and change nothing; in a full preset the same three would go back to 0.5.
            for (int i = 0; i < kParams; ++i)
                if (!stream.ReadDouble(("p" + std::to_string(i)).c_str(), &m_owner.params[i]) &&
                    !stream.IsDifferential())
                    m_owner.params[i] = kDefault;
            return true;
        }

    private:
        CFakeInstance &m_owner;
    };

    void OnChanged() { ++changes; }

    // Holds no legacy presets, so the factory list comes from the folder.
    Wexel::Audio::DSP::CLegacyPresets m_legacy{0, nullptr};
    Wexel::Core::TCommand<CFakeInstance> m_changedCommand{this, &CFakeInstance::OnChanged};
};

// A preset file named after itself, so a test can tell which file was loaded.
std::string PresetDocument(const std::string &name, double p0) {
    // Only the name and p0 vary; p1 to p3 are fixed at 1, 2 and 3. std::to_string writes six
    // decimals, so 9.0 appears as 9.000000.
    return "<Preset progName=\"" + name + "\"><inputParams count=\"4\" p0=\"" + std::to_string(p0) +
           "\" p1=\"1\" p2=\"2\" p3=\"3\"/></Preset>";
}

// A folder's items are indices into the preset list, not presets, so both are needed to get names.
// Sub-folders are left out, and the set keeps the tests from depending on the order in which the
// system lists files.
std::set<std::string> NamesOf(const IFolder<int> &folder, Wexel::Containers::IConstVector<IPreset> &presets) {
    std::set<std::string> names;
    for (int i = 0; i < folder.GetItems().GetCount(); ++i)
        names.insert(presets.GetAt(folder.GetItems().GetAt(i)).GetName());
    return names;
}

// Counts the presets of the folder and, by recursion, those of everything below it.
int CountPresets(const IFolder<int> &folder) {
    int count = folder.GetItems().GetCount();
    for (int i = 0; i < folder.GetSubFolders().GetCount(); ++i)
        count += CountPresets(folder.GetSubFolders().GetAt(i));
    return count;
}

// Looks at direct children only and compares names with their case; null if there is none. The
// pointer leads into the folder tree and is good as long as that tree is.
const IFolder<int> *FindSubFolder(const IFolder<int> &folder, const char *name) {
    for (int i = 0; i < folder.GetSubFolders().GetCount(); ++i)
        if (std::strcmp(folder.GetSubFolders().GetAt(i).GetName(), name) == 0)
            return &folder.GetSubFolders().GetAt(i);
    return nullptr;
}

// Each test starts as a new process would: the presets folders have not been walked yet.
class PresetsManagerTest : public PluginTest::CTempFolderTest {
protected:
    // The listing cache is static and outlives a test, so it is emptied before the new folders are
    // made.
    void SetUp() override {
        CPresetsListingCache::Invalidate();
        CTempFolderTest::SetUp();
        ASSERT_TRUE(Wexel::System::CreateFolder(Factory("").c_str()));
        ASSERT_TRUE(Wexel::System::CreateFolder(User("").c_str()));
    }

    // Names a path inside the test's factory folder; an empty argument gives the folder itself,
    // with a backslash at its end.
    std::string Factory(const std::string &relative) const { return Path("Factory\\" + relative); }
    std::string User(const std::string &relative) const { return Path("User\\" + relative); }
    // The preset's inner name is the file name without extension, so "BankA\A1.preset" holds
    // progName "A1".
    void AddPreset(const std::string &path, double p0 = 0.0) {
        PluginTest::WriteFile(
            path, PresetDocument(Wexel::CoreUtilities::GetFileNameWithoutExtension(path.c_str()).GetCString(), p0));
    }
    // An ASSERT in a helper leaves only the helper: a failure is reported, but the calling test
    // goes on.
    void MakeFolder(const std::string &path) { ASSERT_TRUE(Wexel::System::CreateFolder(path.c_str())); }
};

// Three factory presets take programs 0 to 2, and the four user presets follow as 3 to 6, wherever
// in the folder tree they lie.
TEST_F(PresetsManagerTest, UserFolderIsMirroredIntoFoldersBanksAndNumberedEntries) {
    AddPreset(Factory("F1.preset"));
    AddPreset(Factory("F2.preset"));
    MakeFolder(Factory("Leads"));
    AddPreset(Factory("Leads\\F3.preset"));
    MakeFolder(User("BankA"));
    MakeFolder(User("BankA\\Deep"));
    MakeFolder(User("BankB"));
    AddPreset(User("BankA\\A1.preset"));
    AddPreset(User("BankA\\A2.preset"));
    AddPreset(User("BankA\\Deep\\D1.preset"));
    AddPreset(User("Top.preset"));
    // None of these is a preset file: the extension is exact and case-sensitive.
    AddPreset(User("Loud.PRESET"));
    AddPreset(User("Old.preset.bak"));
    AddPreset(User("BankA\\Shout.Preset"));
    PluginTest::WriteFile(User("notes.txt"), "x");
    // The name fits but this is a folder, so it must not add to the four user presets expected
    // below.
    MakeFolder(User("Dir.preset"));

    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();

    const int factoryCount = instance.GetFactoryPresets().GetCount();
    ASSERT_EQ(3, factoryCount);
    EXPECT_STREQ("Factory Presets", instance.GetFactoryPresetsFolder().GetName());
    EXPECT_EQ((std::set<std::string>{"F1", "F2"}),
              NamesOf(instance.GetFactoryPresetsFolder(), instance.GetFactoryPresets()));
    const IFolder<int> *leads = FindSubFolder(instance.GetFactoryPresetsFolder(), "Leads");
    ASSERT_NE(nullptr, leads);
    EXPECT_EQ((std::set<std::string>{"F3"}), NamesOf(*leads, instance.GetFactoryPresets()));

    const IFolder<int> &user = instance.GetUserPresetsFolder();
    EXPECT_STREQ("User Presets", user.GetName());
    ASSERT_EQ(4, instance.GetUserPresets().GetCount());
    // Counting through the folder tree must give the same four as the flat list, so no listed
    // preset lacks a folder or sits in two.
    EXPECT_EQ(4, CountPresets(user));
    EXPECT_EQ((std::set<std::string>{"Top"}), NamesOf(user, instance.GetUserPresets()));
    const IFolder<int> *bankA = FindSubFolder(user, "BankA");
    ASSERT_NE(nullptr, bankA);
    EXPECT_EQ((std::set<std::string>{"A1", "A2"}), NamesOf(*bankA, instance.GetUserPresets()));
    const IFolder<int> *deep = FindSubFolder(*bankA, "Deep");
    ASSERT_NE(nullptr, deep);
    EXPECT_EQ((std::set<std::string>{"D1"}), NamesOf(*deep, instance.GetUserPresets()));
    ASSERT_NE(nullptr, FindSubFolder(user, "BankB"));
    EXPECT_EQ(0, CountPresets(*FindSubFolder(user, "BankB")));

    for (int i = 0; i < instance.GetUserPresets().GetCount(); ++i) {
        // The program index belongs to the file preset class, hence the downcast; the entries of
        // the user list are of that class.
        const auto &entry =
            static_cast<const Wexel::Audio::Plugin::CXMLPresetFile &>(instance.GetUserPresets().GetAt(i));
        EXPECT_EQ(factoryCount + i, entry.GetProgramIndex()) << entry.GetName();
    }

    // One bank per top-level sub-folder in walk order, empty ones included, then the folder's own presets.
    std::vector<int> expectedBanks;
    // The first user bank starts right after the factory presets, at 3. An empty folder gets the
    // same start as the bank after it. The sub-folders hold three presets in all, so the last
    // bank, with the folder's own "Top", starts at 6 whatever order they were walked in.
    int start = factoryCount;
    for (int i = 0; i < user.GetSubFolders().GetCount(); ++i) {
        expectedBanks.push_back(start);
        start += CountPresets(user.GetSubFolders().GetAt(i));
    }
    expectedBanks.push_back(start);
    EXPECT_EQ(expectedBanks, instance.GetBankMap());
}

// A link or junction to a folder is not followed: one leading back up the tree made the walk at
// every instance creation recurse until the paths grew too long (forever with two such links), and
// one leading elsewhere listed presets from outside the presets folder.
TEST_F(PresetsManagerTest, LinksToFoldersAreNotFollowed) {
    MakeFolder(User("Bank"));
    AddPreset(User("Bank\\Own.preset"));
    AddPreset(User("Top.preset"));
    MakeFolder(Path("Elsewhere"));
    AddPreset(Path("Elsewhere\\Outside.preset"));
    // The first link also finds out whether links can be made here at all. Once it succeeds, the
    // later ones are required to.
    if (!WexelTest::MakeFolderLink(User("Bank\\Loop"), User("")))
        GTEST_SKIP() << "this system cannot make a link to a folder";
    ASSERT_TRUE(WexelTest::MakeFolderLink(User("Outside"), Path("Elsewhere")));
    ASSERT_TRUE(WexelTest::MakeFolderLink(Factory("Loop"), Factory("")));
    AddPreset(Factory("F1.preset"));

    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    EXPECT_EQ(1, instance.GetFactoryPresets().GetCount());
    // A link is not listed as an empty folder either; it leaves no trace in the tree.
    EXPECT_EQ(0, instance.GetFactoryPresetsFolder().GetSubFolders().GetCount());
    const IFolder<int> &user = instance.GetUserPresetsFolder();
    EXPECT_EQ(2, instance.GetUserPresets().GetCount());
    ASSERT_EQ(1, user.GetSubFolders().GetCount());
    EXPECT_STREQ("Bank", user.GetSubFolders().GetAt(0).GetName());
    EXPECT_EQ(0, user.GetSubFolders().GetAt(0).GetSubFolders().GetCount());
    EXPECT_EQ((std::set<std::string>{"Own"}), NamesOf(user.GetSubFolders().GetAt(0), instance.GetUserPresets()));

    // The links go before the test ends, so that clearing the test folder cannot follow one of
    // them back up the tree.
    WexelTest::RemoveFolderLink(User("Bank\\Loop"));
    WexelTest::RemoveFolderLink(User("Outside"));
    WexelTest::RemoveFolderLink(Factory("Loop"));
}

// Folders nested deeper than ten levels below a presets folder are left out, so that a loop the
// system does not show as a link cannot make the walk endless.
TEST_F(PresetsManagerTest, TheWalkGoesTenFoldersDeepAtMost) {
    // Grows by one folder per round, so round 3 puts P3 into d1\d2\d3.
    std::string relative;
    for (int depth = 1; depth <= 12; ++depth) {
        relative += "d" + std::to_string(depth) + "\\";
        MakeFolder(User(relative));
        AddPreset(User(relative + "P" + std::to_string(depth) + ".preset"));
    }
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    std::set<std::string> found;
    for (int i = 0; i < instance.GetUserPresets().GetCount(); ++i)
        found.insert(instance.GetUserPresets().GetAt(i).GetName());
    std::set<std::string> expected;
    // The presets folder itself counts as level zero: P10 in the tenth nested folder is found, P11
    // and P12 are not.
    for (int depth = 1; depth <= 10; ++depth)
        expected.insert("P" + std::to_string(depth));
    EXPECT_EQ(expected, found);
}

// A folder that does not exist is no error. The instance keeps its starting state, with no banks,
// no path and program -1, which means that none has been chosen yet.
TEST_F(PresetsManagerTest, MissingFoldersGiveEmptyLists) {
    CFakeInstance instance(Path("NoFactory"), Path("NoUser"));
    instance.Initialize();
    EXPECT_EQ(0, instance.GetFactoryPresets().GetCount());
    EXPECT_EQ(0, instance.GetUserPresets().GetCount());
    EXPECT_EQ(0, instance.GetUserPresetsFolder().GetSubFolders().GetCount());
    EXPECT_TRUE(instance.GetBankMap().empty());
    EXPECT_EQ("Default Settings", instance.Name());
    EXPECT_EQ("", instance.PresetPath());
    EXPECT_EQ(-1, instance.GetCurrentProgram());
}

// The working directory is moved to where Stray.preset lies, so an empty path taken as a relative
// one would find that preset in both lists.
TEST_F(PresetsManagerTest, FoldersWithoutAPathAreNotTheWorkingDirectory) {
    PluginTest::WriteFile(Path("Stray.preset"), "<Preset/>");
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(m_root.c_str()));
    CFakeInstance instance("", "");
    instance.Initialize();
    // The working directory belongs to the whole process, so it is put back before the checks and
    // before other tests rely on it.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(0, instance.GetFactoryPresets().GetCount());
    EXPECT_EQ(0, instance.GetUserPresets().GetCount());
}

// The user folder's top level is searched first, then the factory folder's top level. A "Default"
// in a sub-folder or in other letter case does not count, and with no match the parameters are
// reset.
TEST_F(PresetsManagerTest, DefaultPresetIsTheUserFoldersOwnThenTheFactoryFoldersOwn) {
    struct SCase {
        const char *label;
        std::vector<std::string> files;
        // Path of the expected "Default" preset relative to the test folder, empty for none.
        std::string expected;
    };
    const SCase cases[] = {
        {"user top-level wins over factory",
         {"Factory\\Default.preset", "User\\Default.preset"},
         "User\\Default.preset"},
        {"user sub-folder does not count",
         {"Factory\\Default.preset", "User\\Bank\\Default.preset"},
         "Factory\\Default.preset"},
        {"factory sub-folder does not count", {"Factory\\Sub\\Default.preset", "User\\Bank\\Default.preset"}, ""},
        {"the name is case-sensitive", {"Factory\\default.preset", "User\\DEFAULT.preset"}, ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case's folders as a process of its own finds them.
        CPresetsListingCache::Invalidate();
        // Both trees are removed and made anew, so no file of the previous case can be taken for
        // this one's.
        Wexel::System::DeleteFolderTree(Factory("").c_str());
        Wexel::System::DeleteFolderTree(User("").c_str());
        // Parents come before their sub-folders in this list, so that each folder is made inside
        // one that exists.
        for (const char *folder : {"Factory", "Factory\\Sub", "User", "User\\Bank"})
            MakeFolder(Path(folder));
        // The value 9 differs from the default 0.5, which tells a loaded preset from a reset
        // below.
        for (const std::string &file : c.files)
            AddPreset(Path(file), 9.0);

        CFakeInstance instance(Factory(""), User(""));
        instance.Initialize();
        const IPreset *preset = instance.GetDefaultPreset();
        // Falling back to the defaults counts as success too, so the result alone does not tell
        // whether a preset was loaded.
        EXPECT_TRUE(instance.LoadDefaultPreset());
        if (c.expected.empty()) {
            EXPECT_EQ(nullptr, preset);
            EXPECT_EQ(1, instance.resets) << "without a Default preset every input goes back to its default";
            // The fallback goes through ResetToDefaults and not through an empty preset, so
            // ReadState is not called.
            EXPECT_EQ(0, instance.reads);
            EXPECT_EQ(CFakeInstance::kDefault, instance.params[0]);
            continue;
        }
        ASSERT_NE(nullptr, preset);
        EXPECT_STREQ("Default", preset->GetName());
        EXPECT_EQ(0, instance.resets);
        EXPECT_EQ(9.0, instance.params[0]);
        EXPECT_EQ(Path(c.expected), instance.PresetPath());
        EXPECT_EQ("Default", instance.Name());
    }
}

// Stepping treats factory and user presets as one ring: 0 to 2 at first, then 0 to 4 after two
// user presets are added.
TEST_F(PresetsManagerTest, StepsThroughFactoryThenUserPresetsWrappingAtBothEnds) {
    AddPreset(Factory("F0.preset"), 10);
    AddPreset(Factory("F1.preset"), 11);
    AddPreset(Factory("F2.preset"), 12);
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    // The order of files in a folder is not assumed; the names are taken from the list as the
    // instance built it.
    std::string factory[3];
    for (int i = 0; i < 3; ++i)
        factory[i] = instance.GetFactoryPresets().GetAt(i).GetName();

    instance.LoadNextPreset();
    EXPECT_EQ(0, instance.GetCurrentProgram()) << "from -1, next loads the first preset";
    EXPECT_EQ(factory[0], instance.Name());
    instance.SelectProgram(2);
    instance.LoadNextPreset();
    EXPECT_EQ(0, instance.GetCurrentProgram()) << "past the last factory preset without user presets";
    EXPECT_EQ(factory[0], instance.Name());
    EXPECT_EQ(Factory(factory[0] + ".preset"), instance.PresetPath());

    AddPreset(User("U0.preset"), 20);
    AddPreset(User("U1.preset"), 21);
    // The files were added after the folders were listed, and the instance learns of them through
    // this call. They become programs 3 and 4.
    instance.RescanPresets();
    const std::string lastUser = instance.GetUserPresets().GetAt(1).GetName();
    instance.LoadPreviousPreset();
    EXPECT_EQ(4, instance.GetCurrentProgram()) << "before the first preset comes the last user preset";
    EXPECT_EQ(lastUser, instance.Name());
    EXPECT_EQ(User(lastUser + ".preset"), instance.PresetPath());
    instance.LoadNextPreset();
    EXPECT_EQ(0, instance.GetCurrentProgram());

    // A second instance starts at -1 again, which lets the step back from "no program" be tried as
    // well.
    CFakeInstance fresh(Factory(""), User(""));
    fresh.Initialize();
    fresh.LoadPreviousPreset();
    EXPECT_EQ(4, fresh.GetCurrentProgram()) << "from -1, previous loads the last preset";
    EXPECT_EQ(lastUser, fresh.Name());
}

// With nothing to step through, the program still moves from -1 to 0, but no state is read and the
// name stays.
TEST_F(PresetsManagerTest, SteppingWithoutPresetsLoadsNothingAndStaysAtZero) {
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    instance.LoadNextPreset();
    EXPECT_EQ(0, instance.GetCurrentProgram());
    instance.LoadPreviousPreset();
    EXPECT_EQ(0, instance.GetCurrentProgram());
    instance.LoadPreviousPreset();
    EXPECT_EQ(0, instance.GetCurrentProgram());
    EXPECT_EQ(0, instance.reads);
    EXPECT_EQ("Default Settings", instance.Name());
}

TEST_F(PresetsManagerTest, SavedPresetLoadsBackAndJoinsTheUserList) {
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    // These values are exact in binary and none is the default 0.5, so the exact comparison after
    // the way through the file is fair and a parameter that was not loaded would show.
    const double saved[CFakeInstance::kParams] = {1.25, -3.0, 7.5, 0.0};
    std::copy(saved, saved + CFakeInstance::kParams, instance.params);
    // Taken after Initialize, so that notifications from setting up are not mistaken for the one
    // the save must send.
    const int changes = instance.changes;

    const std::string path = User("Warm Drive.alt.preset");
    ASSERT_TRUE(instance.SavePresetFile(path.c_str()));
    EXPECT_EQ("Warm Drive.alt", instance.Name()) << "only the text after the last dot goes";
    EXPECT_EQ(path, instance.PresetPath());
    EXPECT_GT(instance.changes, changes);
    ASSERT_EQ(1, instance.GetUserPresets().GetCount()) << "the user list is rescanned";
    EXPECT_STREQ("Warm Drive.alt", instance.GetUserPresets().GetAt(0).GetName());
    EXPECT_NE(std::string::npos, PluginTest::ReadFile(path).find("progName=\"Warm Drive.alt\""));

    // A second instance has its own parameters, all still 0.5, so equal values can only have come
    // from the file.
    CFakeInstance other(Factory(""), User(""));
    other.Initialize();
    ASSERT_TRUE(other.LoadPresetFile(path.c_str()));
    EXPECT_EQ("Warm Drive.alt", other.Name());
    EXPECT_EQ(path, other.PresetPath());
    for (int i = 0; i < CFakeInstance::kParams; ++i)
        EXPECT_EQ(saved[i], other.params[i]) << i;
    EXPECT_GT(other.changes, 0);
}

// An instance whose state is not persisted can still save: the result is a bare root element
// without name or parameters, and the save succeeds.
TEST_F(PresetsManagerTest, UnpersistedStateSavesAnEmptyPreset) {
    CFakeInstance instance(Factory(""), User(""));
    instance.persisted = false;
    instance.Initialize();
    const std::string path = User("Empty.preset");
    ASSERT_TRUE(instance.SavePresetFile(path.c_str()));
    const std::string content = PluginTest::ReadFile(path);
    EXPECT_NE(std::string::npos, content.find("<Preset/>")) << content;
    EXPECT_EQ(std::string::npos, content.find("inputParams"));
}

// The base gives 1, 2, 3, 4 and the differential preset replaces only the last by 9.5. It has no
// name, so "Base" stays, yet the path moves on to the file loaded last.
TEST_F(PresetsManagerTest, DiffPresetChangesOnlyWhatItHoldsAndKeepsTheName) {
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    const std::string full = User("Base.preset");
    PluginTest::WriteFile(full, "<Preset progName=\"Base\"><inputParams count=\"4\" p0=\"1\" p1=\"2\" p2=\"3\" "
                                "p3=\"4\"/></Preset>");
    ASSERT_TRUE(instance.LoadPresetFile(full.c_str()));

    const std::string diff = User("Tweak.preset");
    PluginTest::WriteFile(diff, "<DiffPreset><inputParams p3=\"9.5\"/></DiffPreset>");
    ASSERT_TRUE(instance.LoadPresetFile(diff.c_str()));
    EXPECT_EQ(1.0, instance.params[0]);
    EXPECT_EQ(2.0, instance.params[1]);
    EXPECT_EQ(3.0, instance.params[2]);
    EXPECT_EQ(9.5, instance.params[3]);
    EXPECT_EQ("Base", instance.Name());
    EXPECT_EQ(diff, instance.PresetPath());
}

TEST_F(PresetsManagerTest, LoadingAnythingButAPresetDocumentFailsAndChangesNothing) {
    struct SCase {
        const char *label;
        const char *content;
    };
    // The skin and the damaged preset carry p0 = 8, which would replace the 4 of the good preset
    // if any part of them were applied. The root element decides: global settings are refused
    // although they are sound XML.
    const SCase cases[] = {
        {"a skin", "<WEXML version=\"2.3\"><inputParams p0=\"8\"/></WEXML>"},
        {"global settings", "<GlobalSettings progName=\"x\"/>"},
        {"a damaged preset", "<Preset progName=\"Broken\"><inputParams p0=\"8\""},
        {"an empty file", ""},
        {"not XML", "progName=Broken"},
    };
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    const std::string good = User("Good.preset");
    AddPreset(good, 4.0);
    ASSERT_TRUE(instance.LoadPresetFile(good.c_str()));
    // Both counters are noted after the good load, so a later difference can only come from a load
    // that should have failed early.
    const int reads = instance.reads;
    const int changes = instance.changes;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = User("Other.preset");
        PluginTest::WriteFile(path, c.content);
        EXPECT_FALSE(instance.LoadPresetFile(path.c_str()));
        EXPECT_EQ(reads, instance.reads) << "the state is not read";
        EXPECT_EQ(4.0, instance.params[0]);
        EXPECT_EQ(1.0, instance.params[1]);
        EXPECT_EQ("Good", instance.Name());
        EXPECT_EQ(good, instance.PresetPath());
        EXPECT_EQ(changes, instance.changes);
    }
    EXPECT_FALSE(instance.LoadPresetFile(User("Missing.preset").c_str()));
    EXPECT_EQ(good, instance.PresetPath());

    // A preset document whose state the instance refuses.
    instance.refuseState = true;
    AddPreset(User("Refused.preset"), 5.0);
    // This file is a proper preset, so the load gets as far as ReadState and fails there. Path and
    // notifications have to wait for its result, not just for the document check.
    EXPECT_FALSE(instance.LoadPresetFile(User("Refused.preset").c_str()));
    EXPECT_EQ(good, instance.PresetPath());
    EXPECT_EQ(changes, instance.changes);
}

// A listed preset whose file no longer loads (damaged, removed, or a state the instance refuses)
// leaves the program, its name and the state as they were.
TEST_F(PresetsManagerTest, ListedPresetThatDoesNotLoadKeepsTheProgramAndItsName) {
    struct SCase {
        const char *label;
        // The lambdas below capture nothing, so they turn into plain function pointers; what they
        // act on comes in as arguments.
        void (*damage)(const std::string &path, CFakeInstance &instance);
    };
    const SCase cases[] = {
        {"damaged", [](const std::string &path, CFakeInstance &) { PluginTest::WriteFile(path, "<Preset p"); }},
        {"removed", [](const std::string &path, CFakeInstance &) { Wexel::System::DeleteFile(path.c_str()); }},
        {"refused", [](const std::string &, CFakeInstance &instance) { instance.refuseState = true; }},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Both files are written again for each case, which undoes the damage of the one before,
        // and the new instance starts with refuseState off.
        AddPreset(User("Good.preset"), 4.0);
        AddPreset(User("Lost.preset"), 5.0);
        CFakeInstance instance(Factory(""), User(""));
        instance.Initialize();
        ASSERT_EQ(2, instance.GetUserPresets().GetCount());
        // Either file may be listed first, so the index is looked up; with two entries the other
        // one is 1 - good.
        const int good = std::string(instance.GetUserPresets().GetAt(0).GetName()) == "Good" ? 0 : 1;
        ASSERT_TRUE(instance.GetUserPresets().GetAt(good).Apply());
        // Done after the listing, so "Lost" is still an entry of the list while its file or state
        // no longer works.
        c.damage(User("Lost.preset"), instance);

        EXPECT_FALSE(instance.GetUserPresets().GetAt(1 - good).Apply());
        EXPECT_EQ("Good", instance.Name());
        // There are no factory presets here, so an index in the user list is also the program
        // number.
        EXPECT_EQ(good, instance.GetCurrentProgram());
        EXPECT_EQ(User("Good.preset"), instance.PresetPath());
        EXPECT_EQ(4.0, instance.params[0]);
    }
}

// A save can fail in two places, while the state is written and while the file is. Name and path
// may change only after both have worked.
TEST_F(PresetsManagerTest, FailedSaveKeepsTheCurrentNameAndPath) {
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    const std::string good = User("Good.preset");
    ASSERT_TRUE(instance.SavePresetFile(good.c_str()));
    ASSERT_EQ("Good", instance.Name());

    instance.writeFails = true;
    const std::string failed = User("Failed.preset");
    EXPECT_FALSE(instance.SavePresetFile(failed.c_str())) << "the state write failed";
    EXPECT_FALSE(Wexel::System::FileExists(failed.c_str())) << "no file is written";
    EXPECT_EQ("Good", instance.Name());
    EXPECT_EQ(good, instance.PresetPath());

    instance.writeFails = false;
    // The folder does not exist and saving does not make it, so the state is written well but the
    // file cannot be.
    const std::string unreachable = Path("NoSuchFolder\\Lost.preset");
    EXPECT_FALSE(instance.SavePresetFile(unreachable.c_str())) << "the file could not be written";
    EXPECT_EQ("Good", instance.Name());
    EXPECT_EQ(good, instance.PresetPath());
    // Neither failed save has left an entry; "Good" is still the one preset listed.
    EXPECT_EQ(1, instance.GetUserPresets().GetCount());
}

// A file that refuses the preset (here one its user made read-only) is named in the save's error,
// which the editor's message carries; a save that succeeds has none.
TEST_F(PresetsManagerTest, AFailedSaveSaysWhatKeptTheFile) {
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    const std::string locked = User("Locked.preset");
    // The file is first saved without trouble, so the failure below is due to the read-only
    // attribute and not to the path.
    ASSERT_TRUE(instance.SavePresetFile(locked.c_str()));
    EXPECT_EQ("", std::string(instance.GetSaveError().GetCString()));
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(instance.SavePresetFile(locked.c_str()));
    EXPECT_NE(std::string::npos, std::string(instance.GetSaveError().GetCString()).find("Locked.preset is read-only"))
        << instance.GetSaveError().GetCString();
    // Clearing the attribute lets the same save succeed, which must also wipe the earlier error
    // text.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(instance.SavePresetFile(locked.c_str()));
    EXPECT_EQ("", std::string(instance.GetSaveError().GetCString()));
}

TEST_F(PresetsManagerTest, UserDefaultIsSavedClearedAndFallsBackToTheFactoryDefault) {
    AddPreset(Factory("Default.preset"), 3.0);
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    // The address is kept to show below that saving and clearing the user default leave the
    // factory list's objects in place; a rebuilt list could return another one.
    const IPreset *factoryDefault = instance.GetDefaultPreset();
    ASSERT_NE(nullptr, factoryDefault);

    instance.params[0] = 6.0;
    ASSERT_TRUE(instance.SaveUserDefaultPreset());
    const std::string userDefault = User("Default.preset");
    EXPECT_TRUE(Wexel::System::FileExists(userDefault.c_str()));
    EXPECT_EQ("Default", instance.Name());
    ASSERT_EQ(1, instance.GetUserPresets().GetCount());
    EXPECT_EQ(&instance.GetUserPresets().GetAt(0), instance.GetDefaultPreset());

    // Overwritten so that the 6 expected next can come only from the saved user default; the
    // factory default would give 3.
    instance.params[0] = 0.0;
    instance.LoadDefaultPreset();
    EXPECT_EQ(6.0, instance.params[0]);
    // F is the number of factory presets, here 1, so the first user preset is program 1.
    EXPECT_EQ(1, instance.GetCurrentProgram()) << "the user default is program F + 0";

    // Deletes the file and lists the user folder again, after which the search for "Default"
    // reaches the factory folder.
    instance.ClearUserDefaultPreset();
    EXPECT_FALSE(Wexel::System::FileExists(userDefault.c_str()));
    EXPECT_EQ(0, instance.GetUserPresets().GetCount());
    EXPECT_EQ(factoryDefault, instance.GetDefaultPreset());

    // Nothing to delete: only a rescan.
    AddPreset(User("Other.preset"));
    // "Other" was written without the instance knowing, so its appearing in the list proves the
    // rescan.
    instance.ClearUserDefaultPreset();
    EXPECT_EQ(1, instance.GetUserPresets().GetCount());
    EXPECT_EQ(factoryDefault, instance.GetDefaultPreset());
}

// A preset another program puts into a presets folder, or takes out of it, while instances are
// made (beside the module, say) is seen by the next instance made: the shared listing of a folder
// changed since its walk is not taken.
TEST_F(PresetsManagerTest, InstancesSeePresetsPutInOrTakenOutSinceTheLastWalk) {
    AddPreset(Factory("F1.preset"));
    AddPreset(User("U1.preset"));
    CFakeInstance first(Factory(""), User(""));
    first.Initialize();
    // The changes come after the first instance has walked both folders, so a shared listing
    // exists that is now out of date.
    AddPreset(Factory("F2.preset"));
    AddPreset(User("U2.preset"));
    // One file in and one out leaves the number of user presets at one, so a check that merely
    // counted files would miss the change.
    ASSERT_TRUE(Wexel::System::DeleteFile(User("U1.preset").c_str()));

    CFakeInstance second(Factory(""), User(""));
    second.Initialize();
    EXPECT_EQ((std::set<std::string>{"F1", "F2"}),
              NamesOf(second.GetFactoryPresetsFolder(), second.GetFactoryPresets()));
    EXPECT_EQ((std::set<std::string>{"U2"}), NamesOf(second.GetUserPresetsFolder(), second.GetUserPresets()));
}

// Sets a folder's last-write time an hour back, as that of a folder nobody wrote to lately.
void AgeFolder(const std::string &path) {
    // Windows opens a folder through CreateFile only with the backup flag, and the right to write
    // attributes is enough for setting its times.
    HANDLE folder =
        CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, folder) << path;
    // File times count steps of 100 nanoseconds, ten million to the second, so an hour is 3600
    // times that.
    const uint64_t hourAgo = Wexel::System::GetSystemFileTime() - 3600ull * 10000000ull;
    FILETIME time;
    // FILETIME keeps the 64-bit time as two halves: the cast drops the upper 32 bits, and the
    // shift below brings them down for the other field.
    time.dwLowDateTime = static_cast<DWORD>(hourAgo);
    time.dwHighDateTime = static_cast<DWORD>(hourAgo >> 32);
    // The two null pointers leave the creation and last-access times alone.
    EXPECT_TRUE(SetFileTime(folder, nullptr, nullptr, &time)) << path;
    CloseHandle(folder);
}

// Instances made one after the other share one walk while the folders walked keep their last-write
// times; a file put in or taken out of any of them, or a folder written to just before the walk
// (whose time could hide a change within its tick), is walked again.
TEST_F(PresetsManagerTest, AListingServesWhileItsFoldersAreUnchanged) {
    MakeFolder(User("Bank"));
    AddPreset(User("U1.preset"));
    AddPreset(User("Bank\\B1.preset"));
    // Ageing has to follow the writing of the presets, since adding a file renews its folder's
    // last-write time.
    AgeFolder(User(""));
    AgeFolder(User("Bank"));
    const std::string folder = User("");
    const auto walked = CPresetsListingCache::Get(folder.c_str());
    ASSERT_EQ(1u, walked->files.size());
    ASSERT_EQ(1u, walked->subFolders.size());
    // The same listing object is expected, not just an equal one, which shows that the folder was
    // not walked a second time.
    EXPECT_EQ(walked, CPresetsListingCache::Get(folder.c_str())) << "nothing changed: the same listing";

    // Renews the time of Bank but not that of the folder above it, so the cache has to check the
    // walked sub-folders too.
    AddPreset(User("Bank\\B2.preset"));
    const auto renewed = CPresetsListingCache::Get(folder.c_str());
    ASSERT_EQ(1u, renewed->subFolders.size());
    EXPECT_EQ(2u, renewed->subFolders[0].files.size()) << "a file put into a sub-folder";
    // Bank's time is now so recent that another change could fall into the same tick, so this
    // listing is not reused and a new object comes back.
    EXPECT_NE(renewed, CPresetsListingCache::Get(folder.c_str())) << "a folder written to just before its walk";
    // The new time differs from the one last seen, which forces one more walk. As it is also old
    // enough, the listing from that walk then serves again.
    AgeFolder(User("Bank"));
    const auto settled = CPresetsListingCache::Get(folder.c_str());
    EXPECT_EQ(settled, CPresetsListingCache::Get(folder.c_str()));

    // Deleting a file renews the folder's last-write time just as adding one does, so the aged
    // listing is dropped.
    ASSERT_TRUE(Wexel::System::DeleteFile(User("U1.preset").c_str()));
    EXPECT_EQ(0u, CPresetsListingCache::Get(folder.c_str())->files.size()) << "a file taken out";
    EXPECT_EQ(0u, CPresetsListingCache::Get(Factory("").c_str())->files.size()) << "one listing per folder";
}

// Whatever folder an instance saves a preset in, or deletes the user default from, the next
// instance made sees it.
TEST_F(PresetsManagerTest, PresetsSavedOrDeletedByAnInstanceAreSeenByTheNext) {
    CFakeInstance saver(Factory(""), User(""));
    saver.Initialize();
    // A save may go to any folder, also the factory one; there the next instance lists it as a
    // factory preset.
    ASSERT_TRUE(saver.SavePresetFile(Factory("Shipped.preset").c_str()));
    ASSERT_TRUE(saver.SavePresetFile(User("Mine.preset").c_str()));
    ASSERT_TRUE(saver.SaveUserDefaultPreset());
    CFakeInstance next(Factory(""), User(""));
    next.Initialize();
    EXPECT_EQ((std::set<std::string>{"Shipped"}), NamesOf(next.GetFactoryPresetsFolder(), next.GetFactoryPresets()));
    EXPECT_EQ((std::set<std::string>{"Default", "Mine"}), NamesOf(next.GetUserPresetsFolder(), next.GetUserPresets()));
    ASSERT_NE(nullptr, next.GetDefaultPreset());

    saver.ClearUserDefaultPreset();
    CFakeInstance last(Factory(""), User(""));
    last.Initialize();
    EXPECT_EQ((std::set<std::string>{"Mine"}), NamesOf(last.GetUserPresetsFolder(), last.GetUserPresets()));
    // With the user default deleted and no "Default" among the factory presets, no default preset
    // is left.
    EXPECT_EQ(nullptr, last.GetDefaultPreset());
}

// Instances made at once on several threads all find every preset.
TEST_F(PresetsManagerTest, InstancesMadeAtOnceOnSeveralThreadsFindEveryPreset) {
    // The fixture has emptied the cache and nobody has walked the folder, so all eight threads can
    // meet an unlisted folder at the same moment.
    for (int i = 0; i < 20; ++i)
        AddPreset(User("P" + std::to_string(i) + ".preset"));
    std::vector<std::unique_ptr<CFakeInstance>> instances;
    // The instances are made on this thread; what runs at once is Initialize. The vector is full
    // before the threads take references to its elements, so it cannot move them.
    for (int i = 0; i < 8; ++i)
        instances.push_back(std::make_unique<CFakeInstance>(Factory(""), User("")));
    std::vector<std::thread> threads;
    for (auto &instance : instances)
        threads.emplace_back([&instance] { instance->Initialize(); });
    // All threads are joined before the first check, so the lists are read when nobody is filling
    // them.
    for (std::thread &thread : threads)
        thread.join();
    for (auto &instance : instances)
        EXPECT_EQ(20, instance->GetUserPresets().GetCount());
}

TEST_F(PresetsManagerTest, SelectedProgramSetsTheNameAndBank) {
    AddPreset(Factory("F0.preset"));
    MakeFolder(User("Bank"));
    AddPreset(User("Bank\\B0.preset"));
    AddPreset(User("Bank\\B1.preset"));
    AddPreset(User("Top.preset"));
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();
    // F0 is program 0, the two presets of Bank are 1 and 2, and Top is 3, so the user banks start
    // at 1 and 3.
    ASSERT_EQ((std::vector<int>{1, 3}), instance.GetBankMap());

    struct SCase {
        int index;
        int bank;
        const char *name;
    };
    // A program's bank is the number of bank starts not above it: 0 is below both and gives 0, 2
    // gives 1, 3 gives 2. Number 7 is past the last preset but is accepted; it falls into the last
    // bank and keeps the name "Top" from the case before. A null name marks programs inside Bank,
    // whose order is not assumed.
    const SCase cases[] = {{0, 0, "F0"}, {2, 1, nullptr}, {3, 2, "Top"}, {7, 2, "Top"}, {1, 1, nullptr}};
    for (const SCase &c : cases) {
        const int changes = instance.changes;
        instance.SelectProgram(c.index);
        EXPECT_EQ(c.index, instance.GetCurrentProgram());
        EXPECT_EQ(c.bank, instance.GetCurrentBank()) << c.index;
        if (c.name)
            EXPECT_EQ(c.name, instance.Name()) << c.index;
        else
            EXPECT_STREQ(instance.GetUserPresets().GetAt(c.index - 1).GetName(), instance.Name().c_str());
        // One notification per selection, also for number 7, which names no preset.
        EXPECT_EQ(changes + 1, instance.changes);
    }
}

// The first argument is the bank and the second the program within it, counted from zero. F0 and
// F1 are bank 0, B0 is program 2 in bank 1, and Top is program 3 in bank 2.
TEST_F(PresetsManagerTest, ProgramChangeLoadsTheProgramOfTheBank) {
    AddPreset(Factory("F0.preset"), 1);
    AddPreset(Factory("F1.preset"), 2);
    MakeFolder(User("Bank"));
    AddPreset(User("Bank\\B0.preset"), 3);
    AddPreset(User("Top.preset"), 4);
    CFakeInstance instance(Factory(""), User(""));
    instance.Initialize();

    instance.ProgramChange(0, 1);
    EXPECT_EQ(1, instance.GetCurrentProgram());
    EXPECT_EQ(instance.GetFactoryPresets().GetAt(1).GetName(), instance.Name());
    instance.ProgramChange(1, 0);
    EXPECT_EQ("B0", instance.Name());
    EXPECT_EQ(1, instance.GetCurrentBank());
    instance.ProgramChange(2, 0);
    EXPECT_EQ("Top", instance.Name());
    EXPECT_EQ(2, instance.GetCurrentBank());

    const int reads = instance.reads;
    // Adding the offset to the bank's start is not enough: (0, 2) would reach B0 and (1, 1) would
    // reach Top, both in the next bank. The other pairs name a bank that does not exist or use a
    // negative number.
    for (const auto &change : {std::make_pair(0, 2), std::make_pair(1, 1), std::make_pair(3, 0), std::make_pair(-1, 0),
                               std::make_pair(0, -1)})
        instance.ProgramChange(change.first, change.second);
    EXPECT_EQ(reads, instance.reads) << "programs beyond their bank and unknown banks load nothing";
    // The refused changes also leave the current program at 3, where the last good one put it.
    EXPECT_EQ(3, instance.GetCurrentProgram());
}

// When an instance has legacy presets, they form the factory list in place of the files in the
// factory folder.
TEST_F(PresetsManagerTest, LegacyPresetsMakeTheFactoryList) {
    class CLegacyInstance : public CFakeInstance {
    public:
        CLegacyInstance(const std::string &factory, const std::string &user) : CFakeInstance(factory, user) {
            const double values[1] = {0.0};
            const Wexel::Audio::DSP::CLegacyPreset presets[] = {
                {Wexel::Audio::DSP::kStandardLegacyPreset, Wexel::Audio::DSP::CParamsValues(1, values), "One"},
                {Wexel::Audio::DSP::kStandardLegacyPreset, Wexel::Audio::DSP::CParamsValues(1, values), "Two"},
            };
            // Made here so that it exists before Initialize asks for it; GetLegacyPresets
            // dereferences the pointer without a check.
            m_presets = std::make_unique<Wexel::Audio::DSP::CLegacyPresets>(2, presets);
        }
        const Wexel::Audio::DSP::ILegacyPresets &GetLegacyPresets() const override { return *m_presets; }

    private:
        std::unique_ptr<Wexel::Audio::DSP::CLegacyPresets> m_presets;
    };
    // This file is on disk when the lists are built, so a count of 2 instead of 3 shows that the
    // folder was passed over.
    AddPreset(Factory("Ignored.preset"));
    CLegacyInstance instance(Factory(""), User(""));
    instance.Initialize();
    ASSERT_EQ(2, instance.GetFactoryPresets().GetCount());
    EXPECT_STREQ("Two", instance.GetFactoryPresets().GetAt(1).GetName());
    // The folder tree is filled for legacy presets as well: its root holds their indices in order,
    // without sub-folders being needed.
    const auto &items = instance.GetFactoryPresetsFolder().GetItems();
    ASSERT_EQ(2, items.GetCount());
    EXPECT_EQ(0, items.GetAt(0));
    EXPECT_EQ(1, items.GetAt(1));
}

} // namespace

} // namespace PresetsManagerTest
