// The presets menu as the editor pops it up over a real plug-in instance, read through Win32: the
// factory and user presets by folder, their bank and program numbers while MIDI program change is
// on, the program-change channel, which is stored in the global settings at once, and the preset
// commands.
#include "Audio/Plugin/Editor/EditedPluginSupport.h"
#include "Audio/Plugin/Editor/EditorMenus.h"

#include "Wexel/Audio/Plugin/PresetsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace PresetsMenuTest {

using namespace EditorTest;
namespace Plugin = Wexel::Audio::Plugin;

// A package of this test's own, so that no preset another test copies enables "Paste".
const Plugin::CPackageInfo Package("Maker", "Menus", "Sub");

// The lines below the channel submenu, as both full comparisons expect them. Neither of those
// tests loads or copies a preset in the instance it opens, which goes with "Save" and "Paste"
// being grayed here.
const std::vector<std::string> Commands = {
    "Load...", "Save (grayed)",        "Save As...",         "---", "Copy", "Paste (grayed)",
    "---",     "Save As User Default", "Clear User Default",
};

class PresetsMenu : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        MakePresetFolders();
    }

    // Preset files, each under its path relative to the factory or the user presets folder.
    void WritePresets(const std::vector<std::string> &factory, const std::vector<std::string> &user) {
        // A separate instance writes the files and is gone when the method returns, so the
        // instance under test has neither saved nor loaded any of them.
        CEditedPlugin writer(*m_folders, &Package);
        for (const auto *list : {&factory, &user}) {
            // The address of the list tells which folder it belongs to. Names are appended
            // directly, so both folder paths have to end with a backslash.
            const std::string root =
                list == &factory ? m_folders->GetFactoryPresetsFolder() : m_folders->GetUserPresetsFolder();
            for (const std::string &name : *list) {
                const std::string path = root + name;
                // CreateDirectoryA makes one level only: "Bass\C.preset" gets its "Bass", but a
                // deeper folder needs its parent made beforehand. For "A.preset" the path is cut
                // back to the root itself. A folder that already exists makes the call fail, which
                // is why its result is ignored.
                CreateDirectoryA(path.substr(0, path.rfind('\\')).c_str(), nullptr);
                // A failed ASSERT leaves only this method; the calling test goes on and fails on
                // its menu lines as well.
                ASSERT_TRUE(writer.internals->SavePresetFile(path.c_str())) << path;
            }
        }
    }

    void Open(CEditedPlugin &plugin) {
        ASSERT_TRUE(plugin.editor->Open(m_pane->Handle()));
        GUITest::PumpMessages();
    }

    // The head is taken by value, so the shared lists stay unchanged, and calls can be nested to
    // join presets, channels and commands.
    static std::vector<std::string> Lines(std::vector<std::string> head, const std::vector<std::string> &tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    // The expected channel submenu, where -1 is "Disabled" and 0 is "All Channels". Entries are
    // indented by two blanks per menu level, and the mark comes before the label: Channels(5)
    // contains "  [x] Channel 5".
    static std::vector<std::string> Channels(int checked) {
        std::vector<std::string> lines = {"MIDI Program Change >"};
        for (int channel = -1; channel <= 16; ++channel) {
            const std::string label = channel < 0    ? "Disabled"
                                      : channel == 0 ? "All Channels"
                                                     : "Channel " + std::to_string(channel);
            lines.push_back(std::string("  ") + (channel == checked ? "[x] " : "") + label);
        }
        lines.push_back("---");
        return lines;
    }
};

TEST_F(PresetsMenu, ListsThePresetsByFolderWithTheirBankAndProgramNumbers) {
    CreateDirectoryA((std::string(m_folders->GetFactoryPresetsFolder()) + "Bass").c_str(), nullptr);
    // WritePresets makes folders only for files, so the empty one is made by hand, after its
    // parent.
    CreateDirectoryA((std::string(m_folders->GetFactoryPresetsFolder()) + "Bass\\Empty").c_str(), nullptr);
    WritePresets({"Bass\\C.preset", "A.preset"}, {"Mine\\D.preset", "E.preset"});
    CEditedPlugin plugin(*m_folders, &Package);
    Open(plugin);
    plugin.staticSettings.GetDefaultSettings().SetProgramChangeChannel(0);
    const CShownMenu numbered = CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); }, {}, "presets-menu");
    // "#32768" is the window class Windows itself gives to popup menus.
    EXPECT_EQ("#32768", numbered.windowClass);
    // Folders come before the presets beside them. The whole factory tree is bank 000, and its
    // programs are counted through the subfolders: C in "Bass" is 000/000, then A is 000/001.
    // "Empty" uses up no program number. Each user folder starts a new bank at program 000, and E,
    // loose in the user folder, gets the bank after the last folder, 002/000.
    const std::vector<std::string> presets = {
        "000 - Factory Presets >", "  000 - Bass >", "    000 - Empty >", "      (None) (grayed)", "    000/000 - C",
        "  000/001 - A",           "001 - Mine >",   "  001/000 - D",     "002/000 - E",           "---",
    };
    EXPECT_EQ(Lines(Lines(presets, Channels(0)), Commands), numbered.lines);

    // Program change off: no numbers, and "Disabled" is checked.
    plugin.staticSettings.GetDefaultSettings().SetProgramChangeChannel(-1);
    // The same instance is used again, so the numbers have to follow the setting at each opening.
    const CShownMenu plain = CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); });
    const std::vector<std::string> plainPresets = {
        "Factory Presets >",
        "  Bass >",
        "    Empty >",
        "      (None) (grayed)",
        "    C",
        "  A",
        "Mine >",
        "  D",
        "E",
        "---",
    };
    EXPECT_EQ(Lines(Lines(plainPresets, Channels(-1)), Commands), plain.lines);
}

TEST_F(PresetsMenu, WithoutPresetsItStartsWithADisabledNone) {
    CEditedPlugin plugin(*m_folders, &Package);
    Open(plugin);
    const CShownMenu shown = CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); });
    // One grayed line takes the place of the whole preset tree. With no channel stored before,
    // "Disabled" is the one checked.
    EXPECT_EQ(Lines(Lines({"(None) (grayed)", "---"}, Channels(-1)), Commands), shown.lines);
}

// A program change reaches 128 presets of a bank: later ones show their plain names.
TEST_F(PresetsMenu, PresetsBeyondTheProgramRangeShowNoNumber) {
    WritePresets({}, {"Big\\First.preset"});
    const std::string big = std::string(m_folders->GetUserPresetsFolder()) + "Big\\";
    // With "First" this makes 130 presets, two more than the 128 programs of a bank.
    for (int i = 0; i < 129; ++i)
        CopyFileA((big + "First.preset").c_str(), (big + "P" + std::to_string(i) + ".preset").c_str(), FALSE);
    CEditedPlugin plugin(*m_folders, &Package);
    Open(plugin);
    plugin.staticSettings.GetDefaultSettings().SetProgramChangeChannel(3);
    const CShownMenu shown = CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); });
    // The loop below reads up to lines[130], so a shorter menu must stop the test here.
    ASSERT_GT(shown.lines.size(), 131u);
    EXPECT_EQ("001 - Big >", shown.lines[0]);
    for (int i = 0; i < 130; ++i) {
        const std::string &line = shown.lines[i + 1];
        const bool numbered = line.rfind("  001/", 0) == 0;
        EXPECT_EQ(i < 128, numbered) << line;
        if (numbered) {
            char program[8];
            std::snprintf(program, sizeof program, "%.3d", i);
            EXPECT_EQ(program, line.substr(6, 3)) << line;
        }
    }
}

TEST_F(PresetsMenu, ChoosingAChannelStoresItInTheGlobalSettingsAtOnce) {
    CEditedPlugin plugin(*m_folders, &Package);
    Open(plugin);
    CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); }, {"MIDI Program Change", "Channel 5"});
    // A second settings object loads what was stored, so the plug-in's own copy in memory cannot
    // satisfy the check.
    Plugin::CAudioPluginDefaultSettings stored(*m_folders);
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(5, stored.GetProgramChangeChannel());
    const CShownMenu again = CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); });
    EXPECT_NE(again.lines.end(), std::find(again.lines.begin(), again.lines.end(), "  [x] Channel 5"));
}

TEST_F(PresetsMenu, APresetChosenIsLoadedAndAFileAddedMeanwhileIsListedAtTheNextOpening) {
    WritePresets({"A.preset"}, {});
    CEditedPlugin plugin(*m_folders, &Package);
    Open(plugin);
    // Set beforehand so that the check below can see the loading clear it.
    plugin.editor->SetChangedSincePresetLoaded(true);
    CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); }, {"Factory Presets", "A"});
    EXPECT_STREQ("A", plugin.internals->GetCurrentPresetName().GetCString());
    EXPECT_FALSE(plugin.editor->IsChangedSincePresetLoaded());

    // The menu has been shown once by now, so a list kept from the first opening would lack this
    // preset.
    WritePresets({}, {"Added.preset"});
    const CShownMenu shown = CMenuUser::Use([&] { plugin.editor->ShowPresetsMenu(); });
    EXPECT_NE(shown.lines.end(), std::find(shown.lines.begin(), shown.lines.end(), "Added"));
}

} // namespace PresetsMenuTest
