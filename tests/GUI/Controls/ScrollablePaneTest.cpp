/*
 * Drives a real scrollable pane in a test window and compares what it reports in separate places:
 * the native bar's SCROLLINFO, the content's position and, in one test, painted pixels. Scroll
 * requests go as window messages to the pane's handle, and the content has to end up at the
 * negative of the bar's position. The contents count their live instances in a global, which shows
 * whether the pane deletes what it was told to own. A content is created as a child of the pane
 * first and handed to SetContent afterwards.
 */
#include "Wexel/GUI/Controls/ScrollablePane.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ScrollablePaneTest {

using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using Wexel::GUI::Widgets::CScrollablePane;
using namespace Wexel::GUI;

const CRGBColor StripeColors[] = {CRGBColor(255, 0, 0), CRGBColor(0, 160, 0), CRGBColor(0, 0, 255)};
constexpr int StripeHeight = 50;

// Horizontal stripes of 50 pixels in red, green and blue, over and over.
class CStripes : public Wexel::Graphics::C2DGraphicsBase {
public:
    void Draw(Wexel::Graphics::IDrawSurface &surface) override {
        for (int top = 0, index = 0; top < Size().height; top += StripeHeight, ++index) {
            Wexel::Graphics::SetSourceColor(surface, StripeColors[index % 3], 1.0);
            Wexel::Graphics::FillRectangle(surface,
                                           C2DRectangle(C2DPoint(0, top), C2DSize(Size().width, StripeHeight)));
        }
    }
    bool HitTest(const C2DPoint &) override { return true; }
    bool SetOpacity(double) override { return false; }
    bool IsTransparent() override { return false; }
};

int g_liveContents = 0;

class CContent : public CCustomWidget {
public:
    explicit CContent(const C2DSize &size) : CCustomWidget(false) {
        SetSize(size);
        ++g_liveContents;
    }
    ~CContent() override { --g_liveContents; }
    // Keeps the drawn area equal to the widget's; the stripes go first, so whatever the base call
    // sets off already finds them resized.
    void SetSize(const C2DSize &size) override {
        m_stripes.SetSize(size);
        CCustomWidget::SetSize(size);
    }
    Wexel::Graphics::I2DGraphics *GetContentGraphics() override { return &m_stripes; }

private:
    CStripes m_stripes;
};

// A pane 120 x 100 with a vertical bar, whose client is 100 pixels high, in a window of the test.
class ScrollablePane : public ::testing::Test {
protected:
    ScrollablePane() {
        m_pane.SetSize(C2DSize(120, 100));
        m_pane.SetVerticalScrollBar(true);
        EXPECT_TRUE(m_pane.CreateInParent(m_top));
    }
    // Taking the content away makes the pane delete an owned one; pumping lets posted messages run
    // before the count is read.
    void TearDown() override {
        m_pane.SetContent(nullptr, false);
        GUITest::PumpMessages();
        EXPECT_EQ(0, g_liveContents) << "contents left alive";
    }

    // Content of the size, made in the pane and set as its owned content.
    CContent &SetContent(const C2DSize &size) {
        auto *content = new CContent(size);
        EXPECT_TRUE(content->CreateInParent(m_pane));
        // With true the pane becomes the owner and deletes the content it owned before, so a
        // reference returned by an earlier call is dead after this.
        m_pane.SetContent(content, true);
        return *content;
    }
    SCROLLINFO Bar(int bar) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(m_pane.GetHandle(), bar, &info);
        return info;
    }
    C2DPoint ContentPosition() { return m_pane.GetContent()->GetPosition(); }
    // The high word, where a thumb position would travel, is always 0, and lParam 0 marks the
    // pane's own standard bar.
    void SendScroll(UINT message, int request) { SendMessageA(m_pane.GetHandle(), message, MAKEWPARAM(request, 0), 0); }

    // Declared before the pane, so it is constructed first and destroyed last; m_top and the
    // pane's window depend on it.
    CTestWindow m_window{240, 160};
    IWidget &m_top = *GetWidgetOfWindow(m_window.Handle());
    CScrollablePane m_pane;
};

// The bar counts pixels from 0, so nMax is the height less one and the last position is nMax -
// nPage + 1: for 300 it is 299 - 100 + 1 = 200, for 101 it is 1, and for 40, where the page
// shrinks to 40, it is 0.
TEST_F(ScrollablePane, RangesEndWhereTheContentsLastPixelMeetsTheClientsEdge) {
    struct SCase {
        int contentHeight;
        int maxValue;
        int lastPosition;
    };
    for (const SCase c : {SCase{300, 299, 200}, SCase{101, 100, 1}, SCase{100, 99, 0}, SCase{40, 39, 0}}) {
        SCOPED_TRACE(c.contentHeight);
        SetContent(C2DSize(60, c.contentHeight));
        ASSERT_EQ(100, m_pane.GetClientSize().height);
        const SCROLLINFO bar = Bar(SB_VERT);
        EXPECT_EQ(0, bar.nMin);
        EXPECT_EQ(c.maxValue, bar.nMax);
        EXPECT_EQ(UINT(std::min(100, c.contentHeight)), bar.nPage) << "a page is never more than the range";
        SendScroll(WM_VSCROLL, SB_BOTTOM);
        EXPECT_EQ(c.lastPosition, Bar(SB_VERT).nPos);
        EXPECT_EQ(C2DPoint(0, -c.lastPosition), ContentPosition());
        EXPECT_TRUE(m_pane.HasVerticalScrollBar()) << "a bar that is not needed stays, disabled";
    }
}

TEST_F(ScrollablePane, BarRequestsMoveTheContentByLinesPagesAndToTheEnds) {
    struct SCase {
        const char *name;
        UINT message;
        int start;
        int request;
        // Content offset after the request; -1 stands for one client width and -2 for the
        // rightmost position, both known only at run time.
        int position;
    };
    // With 300 rows of content in a client of 100, positions run from 0 to 200: a page down from
    // 160 would be 260 and is held at 200. The thumb position row sends 0 in the message yet
    // expects 60, so the position has to come from the bar itself.
    const SCase cases[] = {
        {"line down", WM_VSCROLL, 0, SB_LINEDOWN, 20},
        {"line up", WM_VSCROLL, 40, SB_LINEUP, 20},
        {"line up at the top", WM_VSCROLL, 0, SB_LINEUP, 0},
        {"page down", WM_VSCROLL, 40, SB_PAGEDOWN, 140},
        {"page up", WM_VSCROLL, 160, SB_PAGEUP, 60},
        {"page down near the end", WM_VSCROLL, 160, SB_PAGEDOWN, 200},
        {"thumb position", WM_VSCROLL, 60, SB_THUMBPOSITION, 60},
        {"end of scroll", WM_VSCROLL, 60, SB_ENDSCROLL, 60},
        {"top", WM_VSCROLL, 60, SB_TOP, 0},
        {"bottom", WM_VSCROLL, 60, SB_BOTTOM, 200},
        {"line right", WM_HSCROLL, 0, SB_LINERIGHT, 5},
        {"line left", WM_HSCROLL, 10, SB_LINELEFT, 5},
        {"page right", WM_HSCROLL, 0, SB_PAGERIGHT, -1},
        {"right end", WM_HSCROLL, 0, SB_RIGHT, -2},
        {"left end", WM_HSCROLL, 40, SB_LEFT, 0},
    };
    m_pane.SetHorizontalScrollBar(true);
    // The horizontal bar takes its height from the client, so the pane grows by that much to keep
    // 100 rows.
    m_pane.SetSize(C2DSize(120, 100 + GetSystemMetrics(SM_CYHSCROLL)));
    m_pane.SetVerticalLineStep(20);
    m_pane.SetHorizontalLineStep(5);
    SetContent(C2DSize(400, 300));
    const int clientWidth = m_pane.GetClientSize().width;
    ASSERT_EQ(100, m_pane.GetClientSize().height);
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        const bool vertical = c.message == WM_VSCROLL;
        const int bar = vertical ? SB_VERT : SB_HORZ;
        SendScroll(c.message, SB_TOP);
        // The scroll methods count lines, so each start is a multiple of its step: 40 / 20 is 2
        // lines down, 10 / 5 is 2 lines right.
        if (vertical)
            m_pane.ScrollVertically(c.start / 20);
        else
            m_pane.ScrollHorizontally(c.start / 5);
        ASSERT_EQ(c.start, Bar(bar).nPos);
        SendScroll(c.message, c.request);
        const int expected = c.position == -1 ? clientWidth : c.position == -2 ? 400 - clientWidth : c.position;
        EXPECT_EQ(expected, Bar(bar).nPos);
        EXPECT_EQ(expected, vertical ? -ContentPosition().y : -ContentPosition().x);
        SendScroll(c.message, SB_TOP);
    }
}

TEST_F(ScrollablePane, KeysAndTheWheelScrollOnlyAlongTheBarsThePaneHas) {
    struct SCase {
        const char *name;
        UINT key;
        int repeat;
        bool horizontalBar;
        bool accepted;
        C2DPoint position;
    };
    // Every row starts at 40 down and, with a horizontal bar, 5 right. Down held for three gives
    // 40 + 3 * 20 = 100, page up stops at 0, right held for two gives 5 + 2 * 5 = 15.
    const SCase cases[] = {
        {"down, held for three", VK_DOWN, 3, false, true, C2DPoint(0, 100)},
        {"up", VK_UP, 1, false, true, C2DPoint(0, 20)},
        {"page down", VK_NEXT, 1, false, true, C2DPoint(0, 140)},
        {"page up", VK_PRIOR, 1, false, true, C2DPoint(0, 0)},
        {"right without a horizontal bar", VK_RIGHT, 1, false, false, C2DPoint(0, 40)},
        {"right, held for two", VK_RIGHT, 2, true, true, C2DPoint(15, 40)},
        {"left", VK_LEFT, 1, true, true, C2DPoint(0, 40)},
        {"home", VK_HOME, 1, true, false, C2DPoint(5, 40)},
    };
    m_pane.SetVerticalLineStep(20);
    m_pane.SetHorizontalLineStep(5);
    SetContent(C2DSize(400, 300));
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_pane.SetHorizontalScrollBar(c.horizontalBar);
        SendScroll(WM_VSCROLL, SB_TOP);
        m_pane.ScrollVertically(2);
        if (c.horizontalBar) {
            SendScroll(WM_HSCROLL, SB_LEFT);
            m_pane.ScrollHorizontally(1);
        }
        const C2DPoint before(Bar(SB_HORZ).nPos, Bar(SB_VERT).nPos);
        GUITest::PumpMessages();
        SendMessageA(m_pane.GetHandle(), WM_KEYDOWN, c.key, c.repeat);
        MSG message;
        // Only posted messages can be peeked, so this finds a key the pane posted on to its
        // parent; removing it keeps it out of the next row.
        const bool passedOn = PeekMessageA(&message, m_window.Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) != FALSE;
        EXPECT_EQ(!c.accepted, passedOn) << "a key the pane does not take goes to its parent";
        const C2DPoint expected = c.accepted ? c.position : before;
        EXPECT_EQ(expected, C2DPoint(c.horizontalBar ? Bar(SB_HORZ).nPos : 0, Bar(SB_VERT).nPos));
        EXPECT_EQ(C2DPoint(-expected.x, -expected.y), ContentPosition());
    }

    m_pane.SetHorizontalScrollBar(false);
    EXPECT_EQ(0, ContentPosition().x) << "without its bar the pane keeps no horizontal offset";
    // One notch towards the user scrolls down by one line, one away scrolls up.
    SendScroll(WM_VSCROLL, SB_TOP);
    // The wheel distance is a signed value in the high word; -240 is two notches, so two lines of
    // 20 give 40.
    SendMessageA(m_pane.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(40, Bar(SB_VERT).nPos);
    SendMessageA(m_pane.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(20, Bar(SB_VERT).nPos);
    m_pane.SetVerticalScrollBar(false);
    SendMessageA(m_pane.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(C2DPoint(0, 0), ContentPosition()) << "without its bar the pane neither scrolls nor keeps an offset";
}

// When the range shrinks below the position, the bar's clamp and the content agree again.
TEST_F(ScrollablePane, TheContentMovesBackWhenTheRangeShrinks) {
    struct SCase {
        const char *name;
        C2DSize contentSize;
        C2DSize paneSize;
        int position;
    };
    // The end is content height less client height: 150 - 100 = 50, 300 - 160 = 140, and 80 - 100
    // counts as 0. Content of 600 would allow 500, so the position stays at 200.
    const SCase cases[] = {
        {"content shrinks", C2DSize(60, 150), C2DSize(120, 100), 50},
        {"content shrinks below the pane", C2DSize(60, 80), C2DSize(120, 100), 0},
        {"pane grows", C2DSize(60, 300), C2DSize(120, 160), 140},
        {"content grows", C2DSize(60, 600), C2DSize(120, 100), 200},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have left the pane 160 high, where the bottom would be 140 instead of
        // 200.
        m_pane.SetSize(C2DSize(120, 100));
        CContent &content = SetContent(C2DSize(60, 300));
        SendScroll(WM_VSCROLL, SB_BOTTOM);
        ASSERT_EQ(200, Bar(SB_VERT).nPos);
        content.SetSize(c.contentSize);
        m_pane.SetSize(c.paneSize);
        EXPECT_EQ(c.position, Bar(SB_VERT).nPos);
        EXPECT_EQ(C2DPoint(0, -c.position), ContentPosition());
    }
}

TEST_F(ScrollablePane, NewContentStartsAtTheTopAndOwnedContentIsDeleted) {
    SetContent(C2DSize(60, 300));
    SendScroll(WM_VSCROLL, SB_BOTTOM);
    SetContent(C2DSize(60, 300));
    EXPECT_EQ(1, g_liveContents) << "the owned content replaced is deleted";
    EXPECT_EQ(0, Bar(SB_VERT).nPos);
    EXPECT_EQ(C2DPoint(0, 0), ContentPosition());

    CContent kept(C2DSize(60, 30));
    ASSERT_TRUE(kept.CreateInParent(m_pane));
    m_pane.SetContent(&kept, false);
    EXPECT_EQ(1, g_liveContents);
    EXPECT_EQ(29, Bar(SB_VERT).nMax);
    // Has to happen before the test body ends: kept is a local and is destroyed before TearDown,
    // while the pane still lives.
    m_pane.SetContent(nullptr, false);
    EXPECT_EQ(1, g_liveContents) << "content that is not owned stays the caller's";
}

// Uses a pane of its own because the fixture's already has its vertical bar when created;
// TearDown's clean-up is therefore repeated at the end.
TEST(ScrollablePaneBars, BarsAppearOnlyOnceSwitchedOnAndAreKeptAcrossCreation) {
    CTestWindow window;
    IWidget &top = *GetWidgetOfWindow(window.Handle());
    CScrollablePane pane;
    pane.SetSize(C2DSize(100, 80));
    pane.SetHorizontalScrollBar(true);
    ASSERT_TRUE(pane.CreateInParent(top));
    auto *content = new CContent(C2DSize(300, 300));
    ASSERT_TRUE(content->CreateInParent(pane));
    pane.SetContent(content, true);
    EXPECT_TRUE(pane.HasHorizontalScrollBar());
    EXPECT_FALSE(pane.HasVerticalScrollBar()) << "content larger than the pane does not bring a bar of itself";
    pane.SetVerticalScrollBar(true);
    EXPECT_TRUE(pane.HasVerticalScrollBar());
    pane.SetHorizontalScrollBar(false);
    EXPECT_FALSE(pane.HasHorizontalScrollBar());
    pane.SetContent(nullptr, false);
    GUITest::PumpMessages();
    EXPECT_EQ(0, g_liveContents);
}

TEST_F(ScrollablePane, ShowsTheScrolledContentOverTheWindowColour) {
    m_pane.SetVerticalLineStep(10);
    SetContent(C2DSize(60, 300));
    m_pane.ScrollVertically(7);
    GUITest::PumpMessages();
    CWindowPicture picture(m_window.Handle(), "ScrollablePane");
    // Scrolled by 70 pixels: the client's rows 0..29 show the second stripe, rows 30..79 the third.
    EXPECT_TRUE(NearColor(StripeColors[1], picture.At(10, 5)));
    // Client row y shows content row y + 70: row 29 shows 99, the last of stripe 1, row 30 shows
    // 100, and row 80 shows 150, where the colours begin again with red.
    EXPECT_TRUE(NearColor(StripeColors[1], picture.At(10, 29)));
    EXPECT_TRUE(NearColor(StripeColors[2], picture.At(10, 30)));
    EXPECT_TRUE(NearColor(StripeColors[0], picture.At(10, 80)));
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(NearColor(CRGBColor(GetRValue(window), GetGValue(window), GetBValue(window)), picture.At(80, 50)))
        << "beside the content the pane shows the window colour";
}

} // namespace ScrollablePaneTest
