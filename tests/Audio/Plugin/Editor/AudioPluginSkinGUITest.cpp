// The editor opened in a host's window: the skin it picks, the container at the skin's size, a
// second window, closing and opening again, and its state through a new editor.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "Support/LambdaCommand.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <gtest/gtest.h>

namespace AudioPluginSkinGUITest {

using namespace EditorTest;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Graphics::CRGBColor;

// Green is the colour expected of the default skin, and Blue is the #0000C0 that the preset's skin
// below is written with.
const CRGBColor Green(0, 0xA0, 0), Blue(0, 0, 0xC0);

using AudioPluginSkinGUI = EditorFixture;

// The size of 120 by 80 must agree in three places: the container's client area, GetSize, and the
// rectangle then set as a host would set it. The pixel at (60, 40) is the middle of that area.
TEST_F(AudioPluginSkinGUI, OpensTheGlobalSkinInTheHostsWindowAtTheSkinsSize) {
    Connect();
    EXPECT_TRUE(m_editor->UsesGlobalSkin());
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), std::string(m_editor->GetSkinFilePath()));
    ASSERT_TRUE(OpenEditor());
    ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    HWND container = Container();
    ASSERT_NE(nullptr, container);
    EXPECT_EQ(GetParent(m_editor->GetSkinWidget().GetHandle()), container);
    RECT client = {};
    GetClientRect(container, &client);
    EXPECT_EQ(120, client.right);
    EXPECT_EQ(80, client.bottom);
    int width = 0, height = 0;
    m_editor->GetSize(width, height);
    EXPECT_EQ(120, width);
    EXPECT_EQ(80, height);
    m_editor->SetRect(0, 0, 120, 80);
    m_editor->Show(true);
    GUITest::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(container));
    CWindowPicture picture(container, "editor-default-skin");
    EXPECT_TRUE(NearColor(Green, picture.At(60, 40)));
    EXPECT_STREQ("", m_editor->GetTitle());
}

// Opening again without a Close must carry the loaded skin over to the new parent, while Close
// must drop the skin and its window.
TEST_F(AudioPluginSkinGUI, ASecondOpenMovesTheOpenEditorWithoutLoadingTheSkinAgain) {
    Connect();
    int loads = 0;
    // The event reports a change in either direction, so the command counts only when the skin is
    // loaded at that moment; an unload adds 0.
    WexelTest::CLambdaCommand counter([&] { loads += m_editor->GetSkinWidget().IsLoaded() ? 1 : 0; });
    m_editor->GetSkinWidget().GetLoadedChangedEvent().AddListener(counter);
    ASSERT_TRUE(OpenEditor());
    GUITest::CTestWindow other(200, 120);
    ASSERT_TRUE(m_editor->Open(other.Handle()));
    EXPECT_EQ(1, loads);
    // The first window has lost its container, and the second has a child instead: the editor was
    // moved, not opened twice.
    EXPECT_EQ(nullptr, Container());
    EXPECT_NE(nullptr, GetWindow(other.Handle(), GW_CHILD));
    m_editor->Close();
    EXPECT_EQ(nullptr, GetWindow(other.Handle(), GW_CHILD));
    EXPECT_FALSE(m_editor->GetSkinWidget().IsCreated());
    // Closed, the editor loads its skin again at the next Open.
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(2, loads);
    m_editor->Close();
    // The counter is a local and the editor belongs to the fixture, so the listener has to go
    // before the test returns, or the editor would keep a reference to a destroyed command.
    m_editor->GetSkinWidget().GetLoadedChangedEvent().RemoveListener(counter);
    // Without a parent window this editor refuses to open.
    EXPECT_FALSE(m_editor->Open(nullptr));
}

// Goes the whole way round: load a skin in one editor, write the state, check its raw values, then
// read it into a second editor and look at the pixels.
TEST_F(AudioPluginSkinGUI, APresetsOwnSkinIsKeptInTheStateAndOpensInANewEditor) {
    Connect();
    const std::string blue = FactorySkin("Blue\\Blue.xml", ColorSkin("#0000C0", 90, 60));
    ASSERT_TRUE(OpenEditor());
    ASSERT_TRUE(m_editor->LoadSkinFile(blue.c_str()));
    EXPECT_FALSE(m_editor->UsesGlobalSkin());
    Wexel::Serialization::CMemDataObject state;
    ASSERT_TRUE(m_editor->SerializeTo(state));
    int version = 0;
    // Starts at the opposite of the expected value, so the check below can't pass on a value that
    // was never read.
    bool useDefault = true;
    char *skinFile = nullptr;
    EXPECT_TRUE(state.ReadInt("version", &version));
    EXPECT_EQ(1, version);
    EXPECT_TRUE(state.ReadBool("useDefault", &useDefault));
    EXPECT_FALSE(useDefault);
    ASSERT_TRUE(state.ReadString("skinFile", &skinFile));
    EXPECT_STREQ("%FACTORY_SKINS_PATH%/Blue/Blue.xml", skinFile);
    // ReadString hands over an array that the caller has to free with delete[].
    delete[] skinFile;
    m_editor->Close();

    // A new editor with the same connections, so the skin path can only have come from the state.
    // It resolves the marker back to the full path that the first editor loaded.
    CAudioPluginSkinGUI restored;
    restored.Connect(&m_connections);
    ASSERT_TRUE(restored.DeSerializeFrom(state));
    EXPECT_EQ(blue, restored.GetSkinFilePath());
    ASSERT_TRUE(restored.Open(m_pane->Handle()));
    restored.Show(true);
    GUITest::PumpMessages();
    CWindowPicture picture(GetWindow(m_pane->Handle(), GW_CHILD), "editor-preset-skin");
    EXPECT_TRUE(NearColor(Blue, picture.At(45, 30)));
    restored.Close();
}

// The skin file's stored form: the plug-in's two skins folders as markers, anything else as it is
// with forward slashes.
TEST_F(AudioPluginSkinGUI, TheSkinFileIsStoredAgainstThePluginsSkinsFolders) {
    // For example, Dark\Dark.xml in the factory folder is stored as
    // %FACTORY_SKINS_PATH%/Dark/Dark.xml, and reading it back gives the full path with backslashes
    // again.
    Connect();
    const std::string elsewhere = m_root + "\\Elsewhere\\Mine.xml";
    const struct {
        std::string path;
        std::string stored;
    } cases[] = {
        {std::string(m_folders->GetFactorySkinsFolder()) + "Dark\\Dark.xml", "%FACTORY_SKINS_PATH%/Dark/Dark.xml"},
        {std::string(m_folders->GetUserSkinsFolder()) + "Mine.xml", "%USER_SKINS_PATH%/Mine.xml"},
        {elsewhere,
         [&] {
             // The root folder is known only at run time, so the expected text is made here by
             // turning each backslash into a forward slash.
             std::string forward = elsewhere;
             for (char &c : forward)
                 c = c == '\\' ? '/' : c;
             return forward;
         }()},
    };
    for (const auto &c : cases) {
        // Only the path is set and no editor window is opened, so the files named in the cases
        // needn't exist.
        m_editor->SetPresetSkinFile(c.path.c_str());
        Wexel::Serialization::CMemDataObject state;
        ASSERT_TRUE(m_editor->SerializeTo(state));
        char *stored = nullptr;
        ASSERT_TRUE(state.ReadString("skinFile", &stored)) << c.path;
        EXPECT_EQ(c.stored, stored);
        delete[] stored;
        CAudioPluginSkinGUI other;
        other.Connect(&m_connections);
        other.DeSerializeFrom(state);
        EXPECT_EQ(c.path, other.GetSkinFilePath());
        EXPECT_FALSE(other.UsesGlobalSkin());
        // Setting a preset's skin counts as a change, and the flag travels in the state together
        // with the path.
        EXPECT_TRUE(other.IsChangedSincePresetLoaded());
    }
}

// With the global skin in use the state holds only the flag and no path, so reading it back
// follows the folders' current default skin.
TEST_F(AudioPluginSkinGUI, AStateThatUsesTheGlobalSkinWritesNoSkinFile) {
    Connect();
    Wexel::Serialization::CMemDataObject state;
    ASSERT_TRUE(m_editor->SerializeTo(state));
    char *stored = nullptr;
    EXPECT_FALSE(state.ReadString("skinFile", &stored));
    bool useDefault = false;
    EXPECT_TRUE(state.ReadBool("useDefault", &useDefault));
    EXPECT_TRUE(useDefault);
    // Moves the editor away from the global skin first, so that reading the state has something to
    // undo.
    m_editor->SetPresetSkinFile(UserSkin("Mine.xml", ColorSkin("#0000C0", 90, 60)).c_str());
    ASSERT_TRUE(m_editor->DeSerializeFrom(state));
    EXPECT_TRUE(m_editor->UsesGlobalSkin());
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), std::string(m_editor->GetSkinFilePath()));
}

// A state written before the flag was kept (no version) leaves the flag as it is.
TEST_F(AudioPluginSkinGUI, AStateWithoutVersionKeepsTheChangedFlag) {
    Connect();
    Wexel::Serialization::CMemDataObject old;
    old.WriteBool("useDefault", true);
    // The old state claims true while the editor's flag is false. The flag must still be false
    // afterwards, which shows that the value is ignored when there is no version.
    old.WriteBool("changedSincePresetLoaded", true);
    ASSERT_TRUE(m_editor->DeSerializeFrom(old));
    EXPECT_FALSE(m_editor->IsChangedSincePresetLoaded());
}

} // namespace AudioPluginSkinGUITest
