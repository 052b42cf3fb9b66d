// The slot in the editor's undo history, and the modules a document may not load, through the test
// effect's editor on its property page: undo and redo give back the plug-ins the user loaded from
// outside the plug-in folders, which a document naming them still does not load, and a module a
// document may not load is told once, however often the editor opens.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

#include <shlobj.h>

#include <regex>

namespace PluginSlotDXEditorHistoryTest {

using namespace PluginSlotDX;

// The test VST 2 plug-in copied outside the VST plug-ins folder (the tests' folder).
std::string OutsideVST2Module() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "PluginSlotDXEditorTests\\VST2TestPluginCopy.dll";
}

class PluginSlotDXEditorHistory : public CSlotEditorTest {
protected:
    static void SetUpTestSuite() {
        CSlotEditorTest::SetUpTestSuite();
        const std::string module = OutsideVST2Module();
        SHCreateDirectoryExA(nullptr, module.substr(0, module.rfind('\\')).c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(VST2Module().c_str(), module.c_str(), FALSE));
    }

    // The test VST3 module, which lies outside the VST3 folder, or the VST 2 plug-in's copy.
    std::string LoadOutside(bool vst3) {
        return vst3 ? LoadVST3() : LoadThroughMenu("Load VST...", OutsideVST2Module());
    }

    // What the slot holds: "empty", or the kind of value the host would keep and whether its
    // plug-in runs ("VST3 loaded", "VST 2 missing").
    std::string Slot() {
        const std::string kept = StateText(SaveState(filter));
        const char *kind = !SlotContent(kept, VST3ValueClassID).empty()   ? "VST3"
                           : !SlotContent(kept, VST2ValueClassID).empty() ? "VST 2"
                                                                          : nullptr;
        const std::string name = SlotName();
        if (!kind)
            return name == "No Plug-in" ? "empty" : "no value, named " + name;
        return std::string(kind) + (name == "Wexel Test Gain"    ? " loaded"
                                    : name == "Plug-In Missing!" ? " missing"
                                                                 : ", named " + name);
    }

    // A kept state of an instance whose slot held the plug-in the user loaded from outside the
    // plug-in folders.
    std::vector<char> KeptStateWithOutsideModule(bool vst3) {
        EXPECT_TRUE(Open());
        EXPECT_EQ("", LoadOutside(vst3));
        const std::vector<char> kept = SaveState(filter);
        Close();
        return kept;
    }
};

// The history keeps the user's own choices: a plug-in the user loaded from outside the plug-in
// folders, in the history's step when the editor opened again, comes back loaded when the user
// undoes the host's restore of a project that emptied the slot. (The history was read back as a
// document is, and the plug-in came back missing.)
TEST_F(PluginSlotDXEditorHistory, UndoAndRedoGiveBackAPluginTheUserLoadedFromOutsideThePluginFolders) {
    for (bool vst3 : {false, true}) {
        const std::string loaded = vst3 ? "VST3 loaded" : "VST 2 loaded";
        SCOPED_TRACE(loaded);
        ASSERT_TRUE(Open());
        const std::vector<char> emptySlot = SaveState(filter);
        ASSERT_EQ("", LoadOutside(vst3));
        ASSERT_TRUE(ShowPage());
        ASSERT_EQ(loaded, Slot());
        ASSERT_EQ(S_OK, LoadState(filter, emptySlot));
        host->PumpFor(300);
        ASSERT_EQ("empty", Slot());
        const struct {
            const char *button;
            std::string slot;
        } steps[] = {{"Undo", loaded}, {"Redo", "empty"}, {"Undo", loaded}};
        int step = 0;
        for (const auto &s : steps) {
            SCOPED_TRACE(std::to_string(++step) + ": " + s.button);
            ASSERT_TRUE(Click(s.button));
            EXPECT_EQ(s.slot, Slot());
        }
        EXPECT_NE("More Info", TopItems().front());
    }
}

// The history's note of the user's choice is the history's only: a host's project that names the
// module the user chose outside the plug-in folders, even with that note forged into it, loads
// nothing and says why.
TEST_F(PluginSlotDXEditorHistory, ADocumentNamingTheUsersModuleStillDoesNotLoadIt) {
    for (bool vst3 : {false, true}) {
        SCOPED_TRACE(vst3 ? "VST3" : "VST 2");
        const std::vector<char> kept = KeptStateWithOutsideModule(vst3);
        const std::string text = StateText(kept);
        EXPECT_EQ(std::string::npos, text.find("userModule")) << "a host's project holds no note of the user's choice";
        std::smatch path;
        ASSERT_TRUE(std::regex_search(text, path, std::regex("path=\"([^\"]*)\""))) << text;
        EXPECT_NE(std::string::npos, path[1].str().find(':')) << "stored by its full path: " << path[1];
        const std::string forged = std::regex_replace(text, std::regex("path=\"[^\"]*\""),
                                                      path.str() + " userModule=\"" + path[1].str() + "\"");
        std::vector<std::string> dialogs;
        ASSERT_TRUE(Open(WithStateText(kept, forged), &dialogs));
        EXPECT_EQ(vst3 ? "VST3 missing" : "VST 2 missing", Slot());
        ASSERT_EQ(1u, dialogs.size());
        EXPECT_NE(std::string::npos, dialogs[0].find("lies outside the plug-ins folder")) << dialogs[0];
    }
}

// A module a document may not load is told at the first opening of the editor that shows it,
// whether the host restored the document before the editor opened or while it was open, and not
// at the openings after it, while the slot still shows the plug-in missing. (Every opening told it
// again.)
TEST_F(PluginSlotDXEditorHistory, AModuleADocumentMayNotLoadIsToldOnce) {
    const std::vector<char> kept = KeptStateWithOutsideModule(false);
    for (bool whileOpen : {false, true}) {
        SCOPED_TRACE(whileOpen ? "restored while the editor is open" : "restored before the editor opens");
        std::vector<std::string> dialogs;
        if (whileOpen) {
            ASSERT_TRUE(Open());
            DXPluginPageTest::CNoDialogWatch watch;
            ASSERT_EQ(S_OK, LoadState(filter, kept));
            host->PumpFor(300);
            EXPECT_EQ(std::vector<std::string>(), watch.Stop());
            EXPECT_EQ("VST 2 missing", Slot());
            ASSERT_TRUE(ShowPage(&dialogs));
        } else {
            ASSERT_TRUE(Open(kept, &dialogs));
        }
        ASSERT_EQ(1u, dialogs.size());
        EXPECT_NE(std::string::npos, dialogs[0].find("was not loaded")) << dialogs[0];
        for (int again = 1; again <= 2; ++again) {
            SCOPED_TRACE("opened again, " + std::to_string(again));
            ASSERT_TRUE(ShowPage(&dialogs));
            EXPECT_EQ(std::vector<std::string>(), dialogs);
            EXPECT_EQ("VST 2 missing", Slot());
        }
    }
}

} // namespace PluginSlotDXEditorHistoryTest
