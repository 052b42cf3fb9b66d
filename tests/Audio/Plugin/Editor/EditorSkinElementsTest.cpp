// The editor's skins get every widget library's elements: a script canvas that draws and saves a
// picture into the skin's data folder under the plug-in's user data folder, and a 3-D view, in the
// factory default skin.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace EditorSkinElementsTest {

using namespace EditorTest;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Graphics::CRGBColor;

using EditorSkinElements = EditorFixture;

bool HasOpenGLView(HWND window) {
    bool found = false;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            if (!dynamic_cast<Wexel::GUI::OpenGL::COpenGLWidgetBase *>(Wexel::GUI::GetWidgetOfWindow(child)))
                return TRUE;
            *reinterpret_cast<bool *>(data) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(EditorSkinElements, ItsSkinsDrawOnCanvasesThatSaveIntoTheSkinsDataFolderAndIn3DViews) {
    const std::string saved = Wexel::AppEngine::CSkinWriteAccess::DataFolderOf(m_folders->GetUserDataFolder(),
                                                                               m_folders->GetDefaultSkinFilePath()) +
                              "canvas.png";
    const std::string script = "Wx::Graphics::Context@ c = Wx::Graphics::GetCurrentContext();"
                               "c.source.SetRGB(0, 0, 1); c.Paint();"
                               "Wx::Graphics::SaveImageFile(Wx::Graphics::CreateBitmap(2, 2), \"canvas\");";
    PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(),
                          "<SKIN background_color='#FFFFFF'><ROW><CANVAS width='40' height='30' render_script='" +
                              script + "'/><VIEW_3D width='40' height='30'/></ROW></SKIN>");
    Connect();
    ASSERT_TRUE(OpenEditor());
    ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    m_editor->SetRect(0, 0, 80, 30);
    m_editor->Show(true);
    GUITest::PumpMessages();
    CWindowPicture picture(Container(), "editor-canvas-and-3d");
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(20, 15)));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(saved.c_str())) << saved;
    EXPECT_TRUE(HasOpenGLView(Container()));
    m_editor->Close();
}

// A skin that names no background is drawn black in the editor, as anywhere: one without a size
// too, over the 20 x 20 pixels it gets. A skin's colour also fills an editor made larger than it.
TEST_F(EditorSkinElements, ASkinWithoutBackgroundIsBlack) {
    Connect();
    const struct {
        const char *skin;
        int right, bottom;
    } cases[] = {{"<SKIN width='60' height='40'/>", 60, 40},
                 {"<SKIN><ROW><WIDGET width='60' height='40'/></ROW></SKIN>", 60, 40},
                 {"<SKIN/>", 20, 20}};
    for (const auto &[skin, right, bottom] : cases) {
        SCOPED_TRACE(skin);
        PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(), skin);
        ASSERT_TRUE(OpenEditor());
        ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
        m_editor->Show(true);
        GUITest::PumpMessages();
        CWindowPicture picture(Container(), "editor-no-background");
        EXPECT_TRUE(NearColor(CRGBColor(0, 0, 0), picture.At(right / 2, bottom / 2)));
        EXPECT_TRUE(NearColor(CRGBColor(0, 0, 0), picture.At(right - 2, bottom - 2)));
        m_editor->Close();
    }
    // An editor made larger than its skin shows the skin's colour beyond it.
    PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(),
                          "<SKIN background_color='#00A000' width='60' height='40'/>");
    ASSERT_TRUE(OpenEditor());
    m_editor->SetRect(0, 0, 120, 90);
    m_editor->Show(true);
    GUITest::PumpMessages();
    CWindowPicture picture(Container(), "editor-larger-than-its-skin");
    EXPECT_TRUE(NearColor(CRGBColor(0, 160, 0), picture.At(30, 20)));
    EXPECT_TRUE(NearColor(CRGBColor(0, 160, 0), picture.At(110, 80)));
    m_editor->Close();
}

} // namespace EditorSkinElementsTest
