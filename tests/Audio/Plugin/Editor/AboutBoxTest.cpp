// The editor's about box: the about skin beside the plug-in ("About\about.xml" in its data folder)
// in a window of its own, and the text box the editor shows when there is no about skin.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "GUI/Support/DialogDriver.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace AboutBoxTest {

using namespace EditorTest;
using GUITest::CDialogDriver;

// The name and version return in the expected texts below: "Test Plug" and "1.2" become "Test Plug
// (v1.2)".
const Wexel::Audio::DSP::CFilterProductInfo Product("Vorlin Audio", "Test Plug", "1.2", "", "", 13, "");

// Adds the two window searches that the tests run from the driver's callback while ShowAbout is
// being called. They are static and take what they need as arguments, so they touch no fixture
// state from that thread.
class AboutBox : public EditorFixture {
protected:
    // A visible top-level window of this thread whose title starts with "About ", as the driver's
    // thread finds it.
    static HWND FindAbout(DWORD thread) {
        // EnumThreadWindows takes a plain function pointer, so its lambda can't capture; the
        // result travels through the LPARAM as a pointer to this struct.
        struct SSearch {
            HWND found;
        } search = {nullptr};
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM data) -> BOOL {
                // rfind with position 0 can match at the start only, so "About Test Plug" gives 0
                // and is taken, while a title with "About " further in gives npos and is skipped.
                // Returning TRUE goes on to the next window.
                if (!IsWindowVisible(window) || CDialogDriver::TextOf(window).rfind("About ", 0) != 0)
                    return TRUE;
                // FALSE ends the enumeration, so the first match is the one returned; with no
                // match, found stays null.
                reinterpret_cast<SSearch *>(data)->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // The box's message: the text of its control that holds the given words.
    static std::string ControlTextWith(HWND box, const std::string &words) {
        // The words go in and the text comes out through one struct, for the same reason as in
        // FindAbout. The result is empty when no control holds the words.
        struct SSearch {
            std::string words, text;
        } search = {words, ""};
        EnumChildWindows(
            box,
            [](HWND child, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<SSearch *>(data);
                const std::string text = CDialogDriver::TextOf(child);
                if (text.find(search->words) == std::string::npos)
                    return TRUE;
                search->text = text;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.text;
    }
};

// The skin is a plain red area of 160 by 90, so one pixel from its middle tells whether it was
// drawn.
TEST_F(AboutBox, ShowsTheAboutSkinBesideThePlugin) {
    CreateDirectoryA((m_folders->DataFolder() + "About").c_str(), nullptr);
    PluginTest::WriteFile(m_folders->GetAboutFilePath(), ColorSkin("#C00000", 160, 90));
    m_connections.productInfo = &Product;
    Connect();
    ASSERT_TRUE(OpenEditor());
    std::string title;
    bool red = false;
    // Taken here because the callback runs on the driver's thread, where GetCurrentThreadId would
    // name the wrong thread to search.
    const DWORD thread = GetCurrentThreadId();
    CDialogDriver driver([&](CDialogDriver &) {
        HWND about = nullptr;
        // After 20 seconds without a window the callback gives up; title stays empty and red stays
        // false, so the expectations below fail.
        if (!CDialogDriver::WaitUntil([&] { return (about = FindAbout(thread)) != nullptr; }, 20000))
            return;
        title = CDialogDriver::TextOf(about);
        GUITest::CWindowPicture picture(about, "about-box-skin");
        red = GUITest::NearColor(Wexel::Graphics::CRGBColor(0xC0, 0, 0), picture.At(80, 45));
        // Closes the window from the driver's side, posted so that the driver doesn't wait for the
        // window's thread to handle it.
        PostMessageA(about, WM_CLOSE, 0, 0);
    });
    m_editor->ShowAbout();
    // Finish comes before title and red are checked, since the callback fills them on the other
    // thread.
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("About Test Plug", title);
    EXPECT_TRUE(red);
    m_editor->Close();
}

// Without an about skin: the product, the maker and the skin in a box, in this order.
TEST_F(AboutBox, WithoutAnAboutSkinATextBoxTellsTheProductAndTheSkin) {
    m_settings->SetSkinFile(UserSkin("Named.xml",
                                     "<SKIN name='Green' author='Ann' background_color='#00A000'><WIDGET width='90' "
                                     "height='60'/></SKIN>")
                                .c_str());
    // Without product info only the title and the first line change, to "This Plug-in" with no
    // version. The maker, the web address and the skin lines are the same in both cases, so they
    // don't depend on the product info.
    const struct {
        const Wexel::Audio::DSP::IConstFilterProductInfo *product;
        const char *title;
        const char *text;
    } cases[] = {
        {&Product, "About Test Plug",
         "Test Plug (v1.2)\n\nPowered by Vorlin Audio\nhttps://vorlin.example/\n\nSkin: Green\nSkin design: "
         "Ann\nWEXML engine version: 2.3"},
        {nullptr, "About This Plug-in",
         "This Plug-in\n\nPowered by Vorlin Audio\nhttps://vorlin.example/\n\nSkin: Green\nSkin design: "
         "Ann\nWEXML engine version: 2.3"},
    };
    for (const auto &c : cases) {
        // Set before Connect, so that the editor is connected with this case's product.
        m_connections.productInfo = c.product;
        Connect();
        m_editor->SetMakerWebAddress("https://vorlin.example/");
        ASSERT_TRUE(OpenEditor());
        std::string title, text;
        CDialogDriver driver([&](CDialogDriver &driver) {
            HWND box = driver.WaitForDialog();
            if (!box)
                return;
            title = CDialogDriver::TextOf(box);
            text = ControlTextWith(box, "Powered by");
            // One picture is enough, so only the case with a product saves it.
            if (c.product)
                GUITest::CWindowPicture(box, "about-box-text");
            CDialogDriver::Press(box, IDOK);
            // Waits for the box to go after OK, so that the callback doesn't end while it is still
            // up.
            driver.WaitUntilGone(box);
        });
        m_editor->ShowAbout();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.title, title);
        EXPECT_EQ(c.text, text);
        m_editor->Close();
    }
}

} // namespace AboutBoxTest
