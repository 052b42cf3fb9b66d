/*
 * Exercises tooltips on real windows: a tip is created for a tool widget, and the tests then
 * either ask its native window what it holds or record the messages that reach it. The fixture
 * supplies a visible chain of parent window, parent widget and tool, so a test only adds the tip.
 * Recorders listen on the tip's native event, which shows what the tip was told in reaction to
 * messages sent to the tool. Such listeners have to be attached after the tip exists and removed
 * before it goes. The last test repeats this with a light widget, where the tool is the window
 * that hosts it.
 */
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/GUI/Controls/Tooltip.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace TooltipTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using GUITest::PumpMessages;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;
using namespace Wexel::GUI::Widgets;

// Writes down what a tooltip is told about its tool: activations and relayed mouse moves.
class CTipRecorder {
public:
    // Keeps a reference to the tip and registers a listener bound to this object, so the recorder
    // must be destroyed before the tip. The tests get this by declaring it after the tip.
    explicit CTipRecorder(CTooltipBase &tip) : m_tip(tip), m_listener(this, &CTipRecorder::Note) {
        tip.GetNativeEvent().AddListener(m_listener);
    }
    ~CTipRecorder() { m_tip.GetNativeEvent().RemoveListener(m_listener); }
    // The move leaves the log empty, so a call returns just what was noted since the call before
    // it.
    std::vector<std::string> Take() { return std::move(m_log); }

private:
    // Other messages, such as the queries sent by TipText, leave no entry. A relayed move reads
    // "relay 512", as WM_MOUSEMOVE is 0x0200. The number is copied out at once because the MSG
    // belongs to the sender.
    void Note(const IEvent &event) {
        const INativeEvent &native = event.GetNativeEvent();
        if (native.GetMessageId() == TTM_ACTIVATE)
            m_log.push_back(native.GetWParam() ? "activate" : "deactivate");
        if (native.GetMessageId() == TTM_RELAYEVENT)
            m_log.push_back("relay " + std::to_string(reinterpret_cast<const MSG *>(native.GetLParam())->message));
    }

    CTooltipBase &m_tip;
    Wexel::Core::TArgCommand<CTipRecorder, const IEvent &> m_listener;
    std::vector<std::string> m_log;
};

// Asks the native window for the tool's text. The tip finds a tool by the pair of hwnd and uId,
// and here both are the tool's own handle, so they must match how the tip registered it. The
// zeroed buffer gives an empty string when nothing is copied, and has room for 127 characters and
// the ending zero.
std::string TipText(CTooltipBase &tip, HWND tool) {
    char text[128] = {};
    TOOLINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageA(tip.GetHandle(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    return text;
}

class Tooltip : public ::testing::Test {
protected:
    void SetUp() override {
        m_tool.SetSize(C2DSize(60, 30));
        m_tool.SetPosition(C2DPoint(10, 10));
        // A failed assertion here keeps the test's body from running without a tool window.
        ASSERT_TRUE(m_tool.CreateInParent(m_parent));
        // Switched off so that the first test can see the creation of a tip switch it on.
        m_tool.SetFocusOnClick(false);
    }

    CTestWindow m_window;
    // Initialised from m_window, so it has to stay declared after it.
    IWidget &m_parent = *GetWidgetOfWindow(m_window.Handle());
    CCustomWidget m_tool{false};
};

// The text is set before the window exists, so creation itself has to hand it over. Style 1 is the
// balloon form, style 0 the plain one.
TEST_F(Tooltip, TheTipIsMadeHiddenForTheWholeToolWithTheValuesText) {
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style);
        CTooltip tip(style);
        tip.SetText("Drive");
        ASSERT_TRUE(tip.CreateInParent(m_tool));
        HWND window = tip.GetHandle();
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        EXPECT_STREQ(TOOLTIPS_CLASSA, className);
        const LONG styles = TTS_ALWAYSTIP | TTS_NOPREFIX | (style == 1 ? TTS_BALLOON : 0);
        // The mask includes TTS_BALLOON for both styles; with style 0 a balloon bit set by mistake
        // would therefore show up as a difference.
        EXPECT_EQ(styles, GetWindowLongA(window, GWL_STYLE) & (styles | TTS_BALLOON));
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_FALSE(tip.IsShown());
        EXPECT_EQ(1, SendMessageA(window, TTM_GETTOOLCOUNT, 0, 0));
        TOOLINFOA info = {};
        info.cbSize = sizeof info;
        ASSERT_TRUE(SendMessageA(window, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(m_tool.GetHandle(), info.hwnd);
        EXPECT_EQ(reinterpret_cast<UINT_PTR>(m_tool.GetHandle()), info.uId);
        // TTF_IDISHWND makes uId a window handle, which is why the tip covers the whole tool and
        // needs no rectangle.
        EXPECT_EQ(static_cast<UINT>(TTF_IDISHWND | TTF_TRANSPARENT), info.uFlags & (TTF_IDISHWND | TTF_TRANSPARENT));
        EXPECT_EQ("Drive", TipText(tip, m_tool.GetHandle()));
        // Once a maximum width is set, the native tip can break its text into several lines.
        EXPECT_EQ(4096, SendMessageA(window, TTM_GETMAXTIPWIDTH, 0, 0));
        EXPECT_EQ(&m_tool, tip.GetToolWidget());
        EXPECT_TRUE(m_tool.IsFocusOnClick());
    }
}

// Here the text changes after creation, the reverse of the test above. The second tip is bound to
// a text object: setting that object's value must reach the window without any call on the tip.
TEST_F(Tooltip, TheTipFollowsItsText) {
    CTooltip tip(0);
    ASSERT_TRUE(tip.CreateInParent(m_tool));
    EXPECT_EQ("", TipText(tip, m_tool.GetHandle()));
    tip.SetText("Threshold: -12 dB");
    EXPECT_EQ("Threshold: -12 dB", TipText(tip, m_tool.GetHandle()));

    Wexel::DataModel::CCaptureText text("Mix");
    CTooltipBase bound(text, 0);
    ASSERT_TRUE(bound.CreateInParent(m_tool));
    EXPECT_EQ("Mix", TipText(bound, m_tool.GetHandle()));
    text.SetValue("Mix 50 %");
    EXPECT_EQ("Mix 50 %", TipText(bound, m_tool.GetHandle()));
}

// The delays go to the tip in their low 16 bits; -1 sends 0xFFFF, which asks for the system's own
// delay. The initial delay is also the delay before the tip shows again.
TEST_F(Tooltip, DelaysReachTheTip) {
    CTooltip tip(0);
    ASSERT_TRUE(tip.CreateInParent(m_tool));
    // One row is two settings and the three messages they must cause, in order. 0x10000 + 300 is
    // 65836; dropping the upper half leaves 300.
    struct CCase {
        int initialDelay;
        int showTime;
        std::vector<std::string> sent;
    } const cases[] = {
        {250, 4000, {"initial 250", "reshow 250", "autopop 4000"}},
        {0, 100, {"initial 0", "reshow 0", "autopop 100"}},
        {0x10000 + 300, 0x10000 + 700, {"initial 300", "reshow 300", "autopop 700"}},
        {-1, -1, {"initial 65535", "reshow 65535", "autopop 65535"}},
    };
    std::vector<std::string> sent;
    // A local class cannot use the function's local variables, hence the pointer to the log.
    struct CDelayRecorder : Wexel::Core::TIArgCommand<const IEvent &> {
        std::vector<std::string> *sent;
        void Execute(const IEvent &event) override {
            const INativeEvent &native = event.GetNativeEvent();
            if (native.GetMessageId() != TTM_SETDELAYTIME)
                return;
            // Whatever is neither the initial nor the reshow delay is written down as "autopop".
            const char *which = native.GetWParam() == TTDT_INITIAL  ? "initial "
                                : native.GetWParam() == TTDT_RESHOW ? "reshow "
                                                                    : "autopop ";
            sent->push_back(which + std::to_string(native.GetLParam()));
        }
    } recorder;
    // Set before the listener is added, because Execute follows the pointer without a check.
    recorder.sent = &sent;
    tip.GetNativeEvent().AddListener(recorder);
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.initialDelay);
        tip.SetInitialDelay(test.initialDelay);
        tip.SetShowTime(test.showTime);
        EXPECT_EQ(test.sent, sent);
        sent.clear();
    }
    // The recorder is destroyed before the tip, so it must not stay registered.
    tip.GetNativeEvent().RemoveListener(recorder);
    // The last case left the system's own delays in the window, so known values are set again
    // before reading back.
    tip.SetInitialDelay(250);
    tip.SetShowTime(4000);
    EXPECT_EQ(250, SendMessageA(tip.GetHandle(), TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    EXPECT_EQ(250, SendMessageA(tip.GetHandle(), TTM_GETDELAYTIME, TTDT_RESHOW, 0));
    EXPECT_EQ(4000, SendMessageA(tip.GetHandle(), TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
}

// A COLORREF keeps red in its lowest byte, so RGB(10, 20, 30) is 0x1E140A. Red and blue differ in
// both colours, which would expose a swap of the two.
TEST_F(Tooltip, ColoursReachTheTip) {
    CTooltip tip(1);
    ASSERT_TRUE(tip.CreateInParent(m_tool));
    tip.SetBackgroundColor(CRGBColor(255, 255, 200));
    tip.SetTextColor(CRGBColor(10, 20, 30));
    EXPECT_EQ(RGB(255, 255, 200), static_cast<COLORREF>(SendMessageA(tip.GetHandle(), TTM_GETTIPBKCOLOR, 0, 0)));
    EXPECT_EQ(RGB(10, 20, 30), static_cast<COLORREF>(SendMessageA(tip.GetHandle(), TTM_GETTIPTEXTCOLOR, 0, 0)));
}

// A press hides the tip until the button is released, unless the tip shows on click; leaving the
// tool always hides it and re-arms it.
TEST_F(Tooltip, TheToolsMouseMessagesDriveTheTip) {
    const std::string relay = "relay " + std::to_string(WM_MOUSEMOVE);
    struct CCase {
        const char *name;
        bool showOnClick;
        UINT message;
        // The exact messages in order; an empty list means that the tip must hear nothing. When
        // showing on click, the press is relayed as a mouse move, not as the button message.
        std::vector<std::string> told;
    } const cases[] = {
        {"move", false, WM_MOUSEMOVE, {relay}},
        {"left press", false, WM_LBUTTONDOWN, {"deactivate"}},
        {"right press", false, WM_RBUTTONDOWN, {"deactivate"}},
        {"middle press", false, WM_MBUTTONDOWN, {"deactivate"}},
        {"left press, showing on click", true, WM_LBUTTONDOWN, {"activate", relay}},
        {"middle press, showing on click", true, WM_MBUTTONDOWN, {"activate", relay}},
        {"left release", false, WM_LBUTTONUP, {"activate"}},
        {"right release", false, WM_RBUTTONUP, {"activate"}},
        {"middle release", false, WM_MBUTTONUP, {"activate"}},
        {"leave", false, WM_MOUSELEAVE, {"deactivate", "activate"}},
        {"anything else", false, WM_KEYDOWN, {}},
    };
    CTooltip tip(0);
    ASSERT_TRUE(tip.CreateInParent(m_tool));
    CTipRecorder recorder(tip);
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Set for each case, since one tip serves them all.
        tip.SetShowOnClick(test.showOnClick);
        SendMessageA(m_tool.GetHandle(), test.message, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(test.told, recorder.Take());
        // A press may leave the mouse captured by the tool. Whatever the release causes is thrown
        // away below, so that it does not count towards the next case.
        ReleaseCapture();
        recorder.Take();
    }
}

TEST_F(Tooltip, ADestroyedTipNoLongerListensToItsTool) {
    CTooltip tip(0);
    ASSERT_TRUE(tip.CreateInParent(m_tool));
    CTipRecorder recorder(tip);
    tip.Destroy();
    SendMessageA(m_tool.GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    ReleaseCapture();
    // Covers the destruction as well as the press, as the log was not emptied in between.
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(nullptr, tip.GetToolWidget());
    ASSERT_TRUE(tip.CreateInParent(m_tool));
    SendMessageA(m_tool.GetHandle(), WM_MOUSELEAVE, 0, 0);
    // The recorder was added before the tip was destroyed and still hears the second window.
    // Exactly one pair also shows that the tip listens to its tool once, not twice.
    EXPECT_EQ((std::vector<std::string>{"deactivate", "activate"}), recorder.Take());
}

// A light widget's tip hides when the mouse leaves the light widget, though it stays in the host.
TEST_F(Tooltip, ALightWidgetsTipHidesWhenTheMouseLeavesIt) {
    auto *root =
        new LightWidgets::CGraphicsLightWidget(new CBoxGraphics(CRGBColor(200, 200, 200), C2DSize(200, 100)), true);
    auto *knob = new LightWidgets::CGraphicsLightWidget(new CBoxGraphics(CRGBColor(90, 90, 90), C2DSize(40, 40)), true);
    knob->SetPosition(C2DPoint(10, 10));
    root->AddChild(knob, true);
    // The knob has no host window yet, so creation must fail and leave no tip window behind.
    CTooltip unhosted(0);
    EXPECT_FALSE(unhosted.CreateInLightWidgetHost(*knob));
    EXPECT_FALSE(unhosted.IsCreated());

    CLightWidgetAdapter host(root, true);
    ASSERT_TRUE(host.CreateInParent(m_parent));
    {
        CTooltip tip(0);
        tip.SetText("Drive");
        ASSERT_TRUE(tip.CreateInLightWidgetHost(*knob));
        EXPECT_EQ(&host, tip.GetToolWidget());
        CTipRecorder recorder(tip);
        // The light widget passes on each event it gets: entering, then moving.
        const std::string relay = "relay " + std::to_string(WM_MOUSEMOVE);
        // The knob covers 10 to 50 both ways, so (20, 20) is on it. This single message is relayed
        // twice.
        SendMessageA(host.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
        EXPECT_EQ((std::vector<std::string>{relay, relay}), recorder.Take());
        // (150, 80) is off the knob but within the 200 by 100 root. No WM_MOUSELEAVE is sent here;
        // the plain move alone must hide and re-arm the tip.
        SendMessageA(host.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 80));
        EXPECT_EQ((std::vector<std::string>{relay, "deactivate", "activate"}), recorder.Take());
    }
}

} // namespace TooltipTest
