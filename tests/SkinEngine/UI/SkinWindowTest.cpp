// Skin windows (WINDOW): made on first show, with the frame their style attributes ask, centred on
// their owner along the axes given no position, hidden rather than destroyed by their close box,
// modal ones disabling their owner, and their properties reached by name.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace SkinWindowTest {

using namespace SkinUITest;

// What became of a window's focus while it lives: whether the window was given it, and whether it
// lost it to another program (at the loss, the foreground window is none of this program's).
class CFocusRecord {
public:
    // The hook procedure gets no pointer to its owner, so the record lives in statics that each
    // construction resets: two records alive at once would overwrite each other's window and
    // flags. The hook covers the calling thread alone, so the watched window must belong to the
    // thread that makes the record.
    explicit CFocusRecord(HWND window) {
        s_window = window;
        s_given = false;
        s_lostToAnotherProgram = false;
        // WH_CALLWNDPROC sees messages that are sent, before the window procedure gets them; focus
        // changes are sent, so pumping the queue would miss them. The module is null because the
        // procedure lies in this process and the hook is bound to one of its threads.
        m_hook = SetWindowsHookExA(WH_CALLWNDPROC, Record, nullptr, GetCurrentThreadId());
        EXPECT_NE(nullptr, m_hook);
    }
    // A copy would hold the same hook handle, and the second destructor would unhook it again.
    CFocusRecord(const CFocusRecord &) = delete;
    CFocusRecord &operator=(const CFocusRecord &) = delete;
    ~CFocusRecord() {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
    }
    bool Given() const { return s_given; }
    bool LostToAnotherProgram() const { return s_lostToAnotherProgram; }

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
        const auto *message = reinterpret_cast<const CWPSTRUCT *>(lParam);
        // The code is tested first: lParam is known to point to a CWPSTRUCT for HC_ACTION, and the
        // short circuit keeps it from being read otherwise.
        if (code == HC_ACTION && message->hwnd == s_window) {
            if (message->message == WM_SETFOCUS)
                s_given = true;
            if (message->message == WM_KILLFOCUS) {
                // With no foreground window at all the call leaves this 0, which is not this
                // process's id, so such a loss counts as one to another program.
                DWORD process = 0;
                GetWindowThreadProcessId(GetForegroundWindow(), &process);
                // Once true it stays true: a later loss to a window of this program does not clear
                // it.
                s_lostToAnotherProgram = s_lostToAnotherProgram || process != GetCurrentProcessId();
            }
        }
        // Passed on whatever the message was, so that other hooks on the thread still see it; the
        // first argument is ignored by Windows.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_window = nullptr;
    static inline bool s_given = false;
    static inline bool s_lostToAnotherProgram = false;
    HHOOK m_hook;
};

class SkinWindow : public ::testing::Test, public CSkinFixture {
protected:
    // The pictures are on disk before a test body opens a skin that names them. Their sizes
    // matter: the window without a width or height takes 160 by 60 from the second one.
    SkinWindow() {
        WritePicture("blue-40.png", C2DSize(40, 40), CRGBColor(0, 0, 255));
        WritePicture("blue-160.png", C2DSize(160, 60), CRGBColor(0, 0, 255));
    }

    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    // A missing parameter is recorded as a failure but does not stop the test, so callers check
    // for null before they use the result.
    Wexel::DataModel::Objects::ICaptureParam *Param(const char *id) {
        auto *param = Objects().GetParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return param;
    }
    // The skin window with the title, shown or not; null when none was made.
    static HWND Find(const char *title) { return FindWindowA(nullptr, title); }
    HWND Owner() const { return GetAncestor(Pane(), GA_ROOT); }
    static RECT RectOf(HWND window) {
        RECT rectangle = {};
        GetWindowRect(window, &rectangle);
        return rectangle;
    }
};

TEST_F(SkinWindow, TheStyleAttributesChooseTheFrame) {
    struct SCase {
        const char *attribute;
        // Bits that must all be present, while those of styleClear must all be absent; 0 in either
        // asks nothing.
        DWORD styleSet;
        DWORD styleClear;
        // Compared with the WS_EX_TOOLWINDOW bit alone, so 0 here does demand something: that the
        // window is no tool window.
        DWORD extended;
        bool closeBox;
    };
    // The rows with 'False' and 'yes' expect what an absent attribute gives: the close box and the
    // border stay, as the values count only when spelt exactly 'false' or 'true'.
    const SCase cases[] = {
        {"", WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER, WS_POPUP | WS_THICKFRAME, 0, true},
        {"enable_close='false'", WS_SYSMENU, 0, 0, false},
        {"enable_close='False'", WS_SYSMENU, 0, 0, true},
        {"enable_minimize='false'", WS_MAXIMIZEBOX, WS_MINIMIZEBOX, 0, true},
        {"enable_maximize='false'", WS_MINIMIZEBOX, WS_MAXIMIZEBOX, 0, true},
        {"borderless='true' enable_titlebar='false'", WS_POPUP, WS_BORDER, 0, true},
        {"borderless='yes'", WS_BORDER, 0, 0, true},
        {"enable_titlebar='false'", WS_POPUP, 0, 0, true},
        {"floating='true'", 0, 0, WS_EX_TOOLWINDOW, true},
        {"enable_resize='true'", WS_THICKFRAME, 0, 0, true},
    };
    for (const SCase &c : cases) {
        ASSERT_TRUE(Open("style", std::string("<SKIN><WINDOW title='Styled' visible='true' width='60' height='40' ") +
                                      c.attribute + "/></SKIN>"))
            << c.attribute;
        // Looked up among top-level windows by title alone, which is why each test here gives its
        // window a title of its own.
        const HWND window = Find("Styled");
        ASSERT_NE(nullptr, window) << c.attribute;
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        // For enable_resize the mask is WS_THICKFRAME and the masked style must equal it; for
        // floating it is 0, so 0 equals 0 and the extended style decides.
        EXPECT_EQ(c.styleSet, style & c.styleSet) << c.attribute;
        EXPECT_EQ(0u, style & c.styleClear) << c.attribute;
        EXPECT_EQ(c.extended, static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW)
            << c.attribute;
        // A disabled close box shows in the window's class, as CS_NOCLOSE, and not in its style:
        // WS_SYSMENU is expected in that row too.
        EXPECT_EQ(c.closeBox, (GetClassLongA(window, GCL_STYLE) & CS_NOCLOSE) == 0) << c.attribute;
        EXPECT_TRUE(IsWindowVisible(window)) << c.attribute;
        EXPECT_EQ(Owner(), GetWindow(window, GW_OWNER)) << c.attribute;
    }
    Widget().Destroy();
    GUITest::PumpMessages();
    EXPECT_EQ(nullptr, Find("Styled")) << "the skin's windows go with it";
}

// Centred on the owner along each axis without a position; a given coordinate is kept.
TEST_F(SkinWindow, AWindowIsCentredOnItsOwnerAlongTheAxesWithoutAPosition) {
    struct SCase {
        const char *position;
        bool centreX;
        bool centreY;
    };
    // The last row has the attribute but leaves it empty, which must count as no position and not
    // as coordinate 0.
    const SCase cases[] = {{"", true, true},
                           {"h_position='30'", false, true},
                           {"v_position='40'", true, false},
                           {"h_position='30' v_position='40'", false, false},
                           {"h_position=''", true, true}};
    const RECT owner = RectOf(Owner());
    for (const SCase &c : cases) {
        ASSERT_TRUE(Open("centre", std::string("<SKIN><WINDOW title='Centred' visible='true' width='80' "
                                               "height='50' ") +
                                       c.position + "/></SKIN>"));
        const HWND window = Find("Centred");
        ASSERT_NE(nullptr, window) << c.position;
        const RECT rectangle = RectOf(window);
        // Halving in integers drops a half, hence the tolerance of 1: an owner from 0 to 301 has
        // its middle at 150, and a window 80 wide at 110 or 111 has its own at 150 or 151.
        if (c.centreX)
            EXPECT_NEAR((owner.left + owner.right) / 2, (rectangle.left + rectangle.right) / 2, 1) << c.position;
        else
            EXPECT_EQ(30, rectangle.left) << c.position;
        if (c.centreY)
            EXPECT_NEAR((owner.top + owner.bottom) / 2, (rectangle.top + rectangle.bottom) / 2, 1) << c.position;
        else
            EXPECT_EQ(40, rectangle.top) << c.position;
    }
}

// A modal window stays hidden at load whatever "visible" says; shown through its property it is
// made, disables its owner, and hiding it gives the owner back.
TEST_F(SkinWindow, AModalWindowIsHiddenAtLoadAndDisablesItsOwnerWhileShown) {
    ASSERT_TRUE(Open("modal", "<SKIN><EXPOSED_OBJECTS object_ids='dialog.visible;dialog.modal'/>"
                              "<WINDOW id='dialog' title='Modal' modal='true' visible='true' width='80' height='50'>"
                              "<IMAGE image='blue-40.png'/></WINDOW></SKIN>"));
    EXPECT_EQ(nullptr, Find("Modal")) << "made on first show only";
    auto *visible = Param("dialog.visible");
    auto *modal = Param("dialog.modal");
    ASSERT_TRUE(visible && modal);
    EXPECT_EQ(0, visible->GetValue());
    EXPECT_EQ(1, modal->GetValue());
    visible->SetValue(1);
    GUITest::PumpMessages();
    const HWND window = Find("Modal");
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowEnabled(Owner()));
    EXPECT_EQ(1, visible->GetValue());
    // Point (40, 25) is the middle of the 80 by 50 asked for; blue there shows that the content
    // was made and painted with the window.
    CWindowPicture picture(window, "SkinModalWindow");
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(40, 25)));
    // Changing "modal" while the window is shown acts on the owner at once, without messages being
    // pumped in between.
    modal->SetValue(0);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
    modal->SetValue(1);
    EXPECT_FALSE(IsWindowEnabled(Owner()));
    // "modal" is back at 1 by now, so the owner can be enabled below only because the window was
    // hidden.
    visible->SetValue(0);
    GUITest::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

// The close box hides the window; shown again it is the same window, where it was.
TEST_F(SkinWindow, TheCloseBoxHidesTheWindowWhichShowsAgainUnmoved) {
    ASSERT_TRUE(Open("close", "<SKIN><EXPOSED_OBJECTS object_ids='panel.visible'/>"
                              "<WINDOW id='panel' title='Closable' visible='true' width='80' height='50'/></SKIN>"));
    const HWND window = Find("Closable");
    ASSERT_NE(nullptr, window);
    // The skin gives no position, so the window was centred at first; moved to (12, 14), it would
    // betray a second centring when it is shown again.
    SetWindowPos(window, nullptr, 12, 14, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // This is the command a click on the close box sends, so the window takes the same path as
    // with a user.
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    GUITest::PumpMessages();
    // A destroyed window is not visible either; this check tells hidden from destroyed.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    auto *visible = Param("panel.visible");
    ASSERT_NE(nullptr, visible);
    EXPECT_EQ(0, visible->GetValue());
    visible->SetValue(1);
    GUITest::PumpMessages();
    EXPECT_EQ(window, Find("Closable"));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(12, RectOf(window).left);
    EXPECT_EQ(14, RectOf(window).top);
}

// The window's properties and its content's are apart: the content is "<id>.content".
TEST_F(SkinWindow, TheWindowAndItsContentHaveTheirOwnProperties) {
    ASSERT_TRUE(Open("properties", "<SKIN><EXPOSED_OBJECTS object_ids='w.opacity;w.content.opacity;w.title;"
                                   "w.h_position;w.v_position;w.content.width;w.focus'/>"
                                   "<WINDOW id='w' title='Named' visible='true' h_position='20' v_position='30' "
                                   "opacity='0.5'><IMAGE image='blue-160.png'/></WINDOW></SKIN>"));
    const HWND window = Find("Named");
    ASSERT_NE(nullptr, window);
    EXPECT_DOUBLE_EQ(0.5, Objects().GetConstParam("w.opacity", false)->GetValue());
    EXPECT_DOUBLE_EQ(1, Objects().GetConstParam("w.content.opacity", false)->GetValue());
    EXPECT_EQ(160, Objects().GetConstParam("w.content.width", false)->GetValue());
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(160, client.right) << "the client area follows the content";
    EXPECT_EQ(60, client.bottom) << "the client area follows the content";
    CWindowPicture picture(window, "SkinWindowContent");
    // The point lies near the far corner of the 160 by 60 picture, so the content must reach that
    // far to be blue here.
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(150, 50)));

    auto *x = Param("w.h_position");
    ASSERT_NE(nullptr, x);
    EXPECT_STREQ("H Position", x->GetInfo().GetName());
    // The default is the position written in the skin, 20, and not a fixed number.
    EXPECT_EQ(20, x->GetInfo().GetDefault());
    x->SetValue(55);
    EXPECT_EQ(55, RectOf(window).left);
    EXPECT_EQ(30, RectOf(window).top) << "the other coordinate stays";

    auto *focus = Param("w.focus");
    ASSERT_NE(nullptr, focus);
    // The window may have the focus from being shown, and giving it again would send no
    // WM_SETFOCUS: taking it away first lets the record see it given.
    focus->SetValue(0);
    GUITest::PumpMessages();
    {
        // Another test program's window that comes up on the shared display may take the focus
        // from this one at any time: only such a loss lets the property read 0 after it was given.
        CFocusRecord record(window);
        focus->SetValue(0.5);
        EXPECT_TRUE(record.Given()) << "any value but 0 gives the focus";
        EXPECT_TRUE(focus->GetValue() == 1 || record.LostToAnotherProgram()) << "the focus given reads 1";
        GUITest::PumpMessages();
        // Read again after the queue has run, since a message still waiting could have moved the
        // focus.
        EXPECT_TRUE(focus->GetValue() == 1 || record.LostToAnotherProgram()) << "the window lost its focus itself";
    }
    focus->SetValue(0);
    GUITest::PumpMessages();
    EXPECT_EQ(0, focus->GetValue());

    auto *title = Objects().GetString("w.title", false);
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("Named", title->GetValue());
    std::string text = "Renamed";
    title->SetValue(text.c_str());
    // The caller's buffer changes after the call, so the title must have kept its own copy of the
    // text.
    text = "overwritten";
    EXPECT_STREQ("Renamed", title->GetValue());
    EXPECT_EQ(window, Find("Renamed"));
}

} // namespace SkinWindowTest
