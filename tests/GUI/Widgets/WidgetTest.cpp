/*
 * Drives widgets through real windows: each test makes them inside a test window, sends Windows
 * messages or calls GDI, and judges the result by pixels, draw counts, logged calls or window
 * state. CBoxWidget is the probe; its box reports how often it was drawn, and once Record is
 * called its mouse target logs what arrives. MakeBox in the fixture sizes, places and creates such
 * a probe inside a parent. Tests hold their probes in locals, because TearDown expects the global
 * count of live ones to be back at zero.
 */
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/IsolationWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetDrawer.h"
#include "Wexel/GUI/Widgets/WidgetIterator.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/Events/Event.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace WidgetTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;

const CRGBColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 255, 0), White(255, 255, 255);

// Nothing resets this between tests, so a widget leaked by one test also fails the TearDown of the
// tests that follow it in the same process.
int g_liveWidgets = 0;

// A custom widget that shows a box and writes down what its mouse target receives.
class CBoxWidget : public CCustomWidget {
public:
    // The recorder merely stores the pointer to the widget here and follows it once a mouse call
    // arrives. The size goes to both the box and the widget; this class does not pass a later
    // SetSize of the widget on to the box.
    CBoxWidget(const CRGBColor &color, const C2DSize &size, bool doubleClicks = false)
        : CCustomWidget(doubleClicks), m_box(color, size), m_recorder(this) {
        SetSize(size);
        ++g_liveWidgets;
    }
    ~CBoxWidget() override { --g_liveWidgets; }

    // After DropContent this returns null, which stands for a widget that has nothing of its own
    // to paint.
    Wexel::Graphics::I2DGraphics *GetContentGraphics() override { return m_hasContent ? &m_box : nullptr; }
    // Until Record is called the base class's target answers, so tests that do not look at the
    // mouse keep the ordinary behaviour.
    IMouseTarget &GetMouseTarget() override { return m_recording ? m_recorder : CCustomWidget::GetMouseTarget(); }

    CBoxGraphics &Box() { return m_box; }
    void Record() { m_recording = true; }
    void DropContent() { m_hasContent = false; }
    // Moves the log out, so what is recorded afterwards starts from an empty list.
    std::vector<std::string> TakeLog() { return std::move(m_log); }

private:
    // Stands in for the widget's normal mouse target. Calls it does not override leave no entry in
    // the log.
    class CRecorder : public CMouseTarget {
    public:
        explicit CRecorder(CBoxWidget *owner) : CMouseTarget(nullptr), m_owner(owner) {}
        void LeftDown(const IMouseEvent &) override { m_owner->m_log.push_back("LeftDown"); }
        void LeftUp(const IMouseEvent &) override { m_owner->m_log.push_back("LeftUp"); }
        void LeftClick(const IMouseEvent &) override { m_owner->m_log.push_back("LeftClick"); }
        void LeftDoubleClick(const IMouseEvent &) override { m_owner->m_log.push_back("LeftDoubleClick"); }
        void RightUp(const IMouseEvent &) override { m_owner->m_log.push_back("RightUp"); }
        void Enter(const IMouseEvent &) override { m_owner->m_log.push_back("Enter"); }
        // Writes the x coordinate alone: a move to (5, 5) is logged as "Move 5".
        void Move(const IMouseEvent &event) override {
            m_owner->m_log.push_back("Move " + std::to_string(event.GetPosition().x));
        }
        void Drag(const IMouseEvent &) override { m_owner->m_log.push_back("Drag"); }

    private:
        CBoxWidget *m_owner;
    };

    CBoxGraphics m_box;
    CRecorder m_recorder;
    bool m_recording = false;
    bool m_hasContent = true;
    std::vector<std::string> m_log;
};

class Widget : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone but before the fixture's members are, so m_window
    // still exists while the remaining messages are handled.
    void TearDown() override {
        GUITest::PumpMessages();
        EXPECT_EQ(0, g_liveWidgets) << "widgets left alive";
    }

    // A widget of the box's size at the position inside the parent, made and shown.
    static std::unique_ptr<CBoxWidget> MakeBox(IWidget &parent, const CRGBColor &color, const C2DRectangle &place) {
        // Size and position are set before the window is created. A failed creation is reported
        // with EXPECT, since ASSERT cannot be used in a function that returns a value. The parent
        // must outlive the result, so tests declare parents first and children after them.
        auto widget = std::make_unique<CBoxWidget>(color, place.GetSize());
        widget->SetPosition(place.GetPosition());
        EXPECT_TRUE(widget->CreateInParent(parent));
        return widget;
    }

    // Must stay declared before m_top, whose initializer needs this window's handle.
    CTestWindow m_window;
    IWidget &m_top = *GetWidgetOfWindow(m_window.Handle());
};

TEST_F(Widget, ChildWindowsHaveTheStylesAndClassesOfTheirKind) {
    struct CCase {
        const char *name;
        bool doubleClicks;
        bool shown;
        bool enabled;
        // Compared for equality with the whole style, so an unexpected extra bit fails the case
        // just as a missing one does.
        LONG style;
        const char *classSuffix;
    } const cases[] = {
        {"plain", false, true, true, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE,
         "::_Wexel_GUI_ChildWindowClass64_"},
        {"double clicks", true, true, true, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE,
         "::_Wexel_GUI_DoubleClickChildWindowClass64_"},
        {"hidden", false, false, true, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
         "::_Wexel_GUI_ChildWindowClass64_"},
        {"disabled", false, true, false, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE | WS_DISABLED,
         "::_Wexel_GUI_ChildWindowClass64_"},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CBoxWidget widget(Red, C2DSize(20, 20), test.doubleClicks);
        // Both states are set while there is no window yet: the object has to remember them and
        // turn them into WS_VISIBLE and WS_DISABLED when it creates one.
        widget.Show(test.shown);
        widget.Enable(test.enabled);
        ASSERT_TRUE(widget.CreateInParent(m_top));
        HWND window = widget.GetHandle();
        EXPECT_EQ(test.style, GetWindowLongA(window, GWL_STYLE));
        EXPECT_EQ(0, GetWindowLongA(window, GWL_EXSTYLE));
        char className[128] = {};
        GetClassNameA(window, className, sizeof className);
        char expected[128];
        // The class name starts with the module handle as %p prints it, so the expected text is
        // built at run time instead of being a constant.
        snprintf(expected, sizeof expected, "%p%s", static_cast<void *>(GetModuleHandleA(nullptr)), test.classSuffix);
        EXPECT_STREQ(expected, className);
        // Windows sends double-click messages only to classes with CS_DBLCLKS. That is a property
        // of the class and not of a single window, hence the two class names in the table.
        EXPECT_EQ(test.doubleClicks, (GetClassLongA(window, GCL_STYLE) & CS_DBLCLKS) != 0);
        EXPECT_EQ(&widget, GetWidgetOfWindow(window));
    }

    // The isolation widget is created straight from a window handle, and its expected style
    // differs from the table's in lacking WS_CLIPCHILDREN.
    CIsolationWidget isolation;
    ASSERT_TRUE(isolation.Create(m_window.Handle()));
    EXPECT_EQ(WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, GetWindowLongA(isolation.GetHandle(), GWL_STYLE));
    EXPECT_EQ(m_window.Handle(), GetParent(isolation.GetHandle()));
}

TEST_F(Widget, DestroyingTheObjectDestroysItsWindow) {
    auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 20, 20));
    // The handle is copied because it has to be tested after the object that held it is gone.
    HWND window = widget->GetHandle();
    ASSERT_TRUE(IsWindow(window));
    widget.reset();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Widget, AColourWidgetAndATranslucentChildShowBlendedPixels) {
    auto back = MakeBox(m_top, Red, C2DRectangle(0, 0, 200, 120));
    // This covers x from 100 to 159, and the glass, made later and so above it, covers x from 20
    // to 139. They overlap from 100 to 139, so the sample at x = 120 shows glass over green, x =
    // 150 green alone and x = 40 glass over red.
    auto below = MakeBox(*back, Green, C2DRectangle(100, 20, 60, 60));
    auto glass = MakeBox(*back, Blue, C2DRectangle(20, 20, 120, 60));
    // With a box that does not apply the opacity itself, the widget has to blend it by way of a
    // bitmap of its own, which HasBitmap confirms below.
    glass->Box().SetAppliesOpacity(false);
    glass->SetOpacity(0.5f);
    EXPECT_TRUE(glass->IsTransparent());
    EXPECT_FALSE(below->IsTransparent());

    CWindowPicture picture(m_window.Handle(), "TranslucentChild");
    EXPECT_TRUE(NearColor(Red, picture.At(10, 10)));
    // Half of 255 is 127.5, so a channel may come out as 127 or 128; NearColor is there to accept
    // a small difference.
    EXPECT_TRUE(NearColor(CRGBColor(128, 0, 127), picture.At(40, 40))) << "blue at half over red";
    EXPECT_TRUE(NearColor(CRGBColor(0, 128, 127), picture.At(120, 40))) << "blue at half over the green sibling";
    EXPECT_TRUE(NearColor(Green, picture.At(150, 40)));
    EXPECT_TRUE(NearColor(White, picture.At(220, 140)));
    EXPECT_TRUE(glass->GetDrawer().HasBitmap());
    // Full opacity needs no blending, and the bitmap must be gone at once, without another paint
    // in between.
    glass->SetOpacity(1.0f);
    EXPECT_FALSE(glass->GetDrawer().HasBitmap());
}

TEST_F(Widget, ADrawableThatAppliesTheOpacityDrawsStraightIntoTheWindow) {
    auto back = MakeBox(m_top, Red, C2DRectangle(0, 0, 200, 120));
    auto glass = MakeBox(*back, Blue, C2DRectangle(20, 20, 60, 60));
    // The box is left at its default here, in contrast to the test above, and applies the opacity
    // itself: the blended colour is the same, but no bitmap is made.
    glass->SetOpacity(0.5f);
    CWindowPicture picture(m_window.Handle(), "ContentOpacity");
    EXPECT_TRUE(NearColor(CRGBColor(128, 0, 127), picture.At(40, 40)));
    EXPECT_FALSE(glass->GetDrawer().HasBitmap());
}

TEST_F(Widget, AnInvisibleWidgetDrawsNothing) {
    auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 20, 20));
    // Hidden before any message is pumped, so no paint can have been counted yet and the zero
    // below covers the whole life of the widget.
    widget->Show(false);
    GUITest::PumpMessages();
    // A valid device context makes sure that Draw refuses because the widget is hidden and not for
    // want of a target.
    HDC screen = GetDC(nullptr);
    EXPECT_FALSE(widget->GetDrawer().Draw(screen));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(0, widget->Box().TakeDraws());
}

// In buffer mode 2 what other windows uncover is copied from the widget's bitmap; only what the
// widget invalidates itself is drawn again.
// In buffer modes 1 (a device-dependent offscreen) and 2 (a 32-bit bitmap) what other windows
// uncover is copied from the widget's offscreen; only what the widget invalidates itself is drawn
// again.
TEST_F(Widget, ABufferedWidgetUncoversWithoutRedrawing) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const std::string name = "Buffered" + std::to_string(mode);
        auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 200, 120));
        widget->SetBufferMode(mode);
        // The first picture has to come from the widget's own invalidation, as that is what fills
        // the offscreen with red.
        widget->InvalidateAll();
        CWindowPicture first(m_window.Handle(), name + "First");
        EXPECT_TRUE(NearColor(Red, first.At(100, 60)));
        EXPECT_LT(0, widget->Box().TakeDraws());

        // Changes the content without invalidating the widget. The offscreen still holds red while
        // a fresh draw would give blue, so the colour tells a copy from a redraw.
        widget->Box().SetColor(Blue);
        // Called to clear the count, so that the next check sees later draws only.
        widget->Box().TakeDraws();
        RECT uncovered = {10, 10, 190, 110};
        // Invalidating through Windows instead of the widget imitates another window moving away.
        // The rectangle contains the sampled point (100, 60).
        InvalidateRect(widget->GetHandle(), &uncovered, FALSE);
        CWindowPicture copied(m_window.Handle(), name + "Uncovered");
        EXPECT_EQ(0, widget->Box().TakeDraws()) << "uncovering drew the content again";
        EXPECT_TRUE(NearColor(Red, copied.At(100, 60))) << "the offscreen's picture was not copied back";

        widget->InvalidateAll();
        CWindowPicture redrawn(m_window.Handle(), name + "Redrawn");
        EXPECT_LT(0, widget->Box().TakeDraws());
        EXPECT_TRUE(NearColor(Blue, redrawn.At(100, 60)));

        widget->SetSize(C2DSize(180, 100));
        widget->Box().TakeDraws();
        // Invalidation from outside would by itself just copy, as shown above. Draws counted here
        // therefore mean that the offscreen of the old size was not reused.
        InvalidateRect(widget->GetHandle(), nullptr, FALSE);
        CWindowPicture resized(m_window.Handle(), name + "Resized");
        EXPECT_LT(0, widget->Box().TakeDraws()) << "a new size redraws everything";
        EXPECT_TRUE(NearColor(Blue, resized.At(100, 60)));
    }
}

TEST_F(Widget, PrintingTheClientAreaDrawsOnlyIntoAClippedDeviceContext) {
    auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 20, 20));
    Wexel::Graphics::CDIBBitmap bitmap(C2DSize(20, 20), 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
    widget->Box().TakeDraws();
    // A new memory device context has no clip region, and the widget is expected to draw nothing
    // into it.
    SendMessageA(widget->GetHandle(), WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    EXPECT_EQ(0, widget->Box().TakeDraws());
    HRGN clip = CreateRectRgn(0, 0, 20, 20);
    SelectClipRgn(dc, clip);
    // SelectClipRgn works with a copy of the region, so the original can be deleted right away.
    DeleteObject(clip);
    SendMessageA(widget->GetHandle(), WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    EXPECT_EQ(1, widget->Box().TakeDraws());
    // The bitmap has to be deselected before its destructor deletes it at the end of the test.
    SelectObject(dc, previous);
    DeleteDC(dc);
}

TEST_F(Widget, AWidgetWithoutContentLeavesPaintingToTheSystem) {
    auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 100, 100));
    widget->DropContent();
    widget->InvalidateAll();
    GUITest::PumpMessages();
    EXPECT_EQ(0, widget->Box().TakeDraws());
    // An empty update region shows that the paint was completed by the system. Otherwise Windows
    // would keep generating WM_PAINT for this window.
    EXPECT_FALSE(GetUpdateRect(widget->GetHandle(), nullptr, FALSE));
}

TEST_F(Widget, MouseMessagesReachTheMouseTargetInTheirOrder) {
    struct CCase {
        const char *name;
        // Pairs of message and wParam; the wParam names the buttons held after the event, so a
        // final release carries 0.
        std::vector<std::pair<UINT, WPARAM>> messages;
        std::vector<std::string> calls;
    } const cases[] = {
        {"click", {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}}, {"LeftDown", "LeftUp", "LeftClick"}},
        {"pressed outside, released inside", {{WM_LBUTTONUP, 0}}, {"LeftUp"}},
        {"enter, move, drag",
         {{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_MOUSEMOVE, MK_LBUTTON}, {WM_LBUTTONUP, 0}},
         {"Enter", "Move 5", "LeftDown", "Move 5", "Drag", "LeftUp", "LeftClick"}},
        {"double click", {{WM_LBUTTONDBLCLK, MK_LBUTTON}}, {"LeftDoubleClick"}},
    };
    // A new widget for each case keeps hover and button state from leaking into the next.
    // SendMessage on the same thread calls the window procedure directly, so the log is complete
    // without pumping. A release without a press gives LeftUp but no LeftClick, and a move with
    // the button held gives Move and then Drag.
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 50, 50));
        widget->Record();
        for (const auto &message : test.messages)
            SendMessageA(widget->GetHandle(), message.first, message.second, MAKELPARAM(5, 5));
        EXPECT_EQ(test.calls, widget->TakeLog());
        // Holds for the double click too, although that case sends no release.
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(Widget, TheCaptureLastsUntilTheLastButtonIsReleased) {
    auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 50, 50));
    widget->Record();
    HWND window = widget->GetHandle();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The second press comes while the left button is held, so its wParam names both buttons. The
    // releases below then drop one flag at a time, and the capture may go only when none is left.
    SendMessageA(window, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(window, GetCapture());
    SendMessageA(window, WM_RBUTTONUP, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(window, GetCapture()) << "released while the left button is down";
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(Widget, AWidgetThatTakesNoClicksLetsThemThrough) {
    auto widget = MakeBox(m_top, Red, C2DRectangle(0, 0, 50, 50));
    POINT inside = {10, 10};
    // WM_NCHITTEST carries screen coordinates, unlike the client coordinates of the mouse messages
    // above.
    ClientToScreen(widget->GetHandle(), &inside);
    const LPARAM at = MAKELPARAM(inside.x, inside.y);
    EXPECT_EQ(HTCLIENT, SendMessageA(widget->GetHandle(), WM_NCHITTEST, 0, at));
    widget->SetFocusOnClick(false);
    // HTTRANSPARENT makes Windows offer the click to the windows beneath that belong to the same
    // thread.
    EXPECT_EQ(HTTRANSPARENT, SendMessageA(widget->GetHandle(), WM_NCHITTEST, 0, at));
    EXPECT_FALSE(widget->GetDrawer().HitTest(C2DPoint(inside.x, inside.y)));
}

TEST_F(Widget, TheChildIteratorWalksTheZOrderBothWays) {
    auto parent = MakeBox(m_top, Red, C2DRectangle(0, 0, 200, 120));
    // The caller owns the iterator it gets here. With no children, it must be done right after
    // Reset.
    std::unique_ptr<Wexel::Containers::IIterator<IWidget>> empty(parent->CreateChildrenIterator());
    empty->Reset();
    EXPECT_TRUE(empty->IsDone());

    // A later child is placed above its earlier siblings, so walking with Next gives top and then
    // bottom.
    auto bottom = MakeBox(*parent, Green, C2DRectangle(0, 0, 10, 10));
    auto top = MakeBox(*parent, Blue, C2DRectangle(20, 0, 10, 10));
    CWidgetIterator iterator(*parent);
    std::vector<IWidget *> down;
    for (iterator.Reset(); !iterator.IsDone(); iterator.Next())
        down.push_back(&iterator.GetValue());
    EXPECT_EQ((std::vector<IWidget *>{top.get(), bottom.get()}), down);
    std::vector<IWidget *> up;
    // IsDone marks the end in both directions: past the lowest child with Next, past the highest
    // with Previous.
    for (iterator.Last(); !iterator.IsDone(); iterator.Previous())
        up.push_back(&iterator.GetValue());
    EXPECT_EQ((std::vector<IWidget *>{bottom.get(), top.get()}), up);
}

} // namespace WidgetTest
