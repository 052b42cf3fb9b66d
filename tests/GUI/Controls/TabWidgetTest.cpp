/*
 * Runs the tab widget against the native tab control in a test window, reading results both
 * through the widget's getters and through TCM_ messages to its handle. Each page writes its shows
 * and hides into a log held by the fixture, so the order of a page change can be compared as text.
 * A page's window is made only once its tab is the selected one, and the states string makes that
 * visible beside the log. The fixture sizes the widget but leaves its creation to the tests, since
 * tabs can be added before or after it.
 */
#include "Wexel/GUI/Controls/TabWidget.h"
#include "Wexel/Graphics/Images/Image.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TabWidgetTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using Wexel::GUI::Widgets::CTabWidget;
using namespace Wexel::GUI;

int g_livePages = 0;

// A page that shows a box of its colour and writes its shows and hides into a shared log.
class CPage : public CCustomWidget {
public:
    CPage(int number, std::vector<std::string> &log, const CRGBColor &color = CRGBColor(200, 200, 200))
        : CCustomWidget(false), m_number(number), m_log(log), m_box(color, C2DSize(150, 90)) {
        SetSize(C2DSize(150, 90));
        SetPosition(C2DPoint(10, 30));
        ++g_livePages;
    }
    ~CPage() override { --g_livePages; }
    // Only shows and hides of a page that has a window are logged, so "show 1" also proves that
    // page 1 was created before it was shown.
    void Show(bool show) override {
        if (IsCreated())
            m_log.push_back((show ? "show " : "hide ") + std::to_string(m_number));
        CCustomWidget::Show(show);
    }
    Wexel::Graphics::I2DGraphics *GetContentGraphics() override { return &m_box; }

private:
    int m_number;
    std::vector<std::string> &m_log;
    CBoxGraphics m_box;
};

class TabWidget : public ::testing::Test {
protected:
    TabWidget() { m_tabs.SetSize(C2DSize(200, 140)); }
    // Removes the pages while the log still exists: m_log is declared after m_tabs and so is
    // destroyed before it, and each page holds a reference to it.
    void TearDown() override {
        m_tabs.RemoveAllTabs();
        GUITest::PumpMessages();
        EXPECT_EQ(0, g_livePages) << "pages left alive";
    }

    // Three owned pages, numbered 0 to 2.
    std::vector<CPage *> AddPages(int count = 3) {
        std::vector<CPage *> pages;
        for (int number = 0; number < count; ++number) {
            // The true passes ownership to the tab widget; the returned pointers are good only
            // until the tabs are removed.
            pages.push_back(new CPage(number, m_log));
            m_tabs.AddTab(*pages.back(), ("Tab " + std::to_string(number)).c_str(), true);
        }
        return pages;
    }
    // The pages that are created and the one of them that is shown, as "c.s" per page: c created,
    // s shown, - neither.
    std::string States(const std::vector<CPage *> &pages) {
        std::string states;
        for (CPage *page : pages)
            states +=
                std::string(page->IsCreated() ? "c" : "-") + (page->IsCreated() && page->IsShown() ? "s" : "-") + " ";
        return states;
    }
    // Empties the log as it reads it, so each call returns just what happened since the one
    // before.
    std::string TakeLog() {
        std::string text;
        for (const std::string &entry : m_log)
            text += entry + ", ";
        m_log.clear();
        return text;
    }
    // Clicks the tab's header as the user does.
    void ClickTab(int index) {
        // The header's rectangle and the mouse position are both in the control's client
        // coordinates, so the middle needs no conversion.
        RECT header = {};
        SendMessageA(m_tabs.GetHandle(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&header));
        const LPARAM where = MAKELPARAM((header.left + header.right) / 2, (header.top + header.bottom) / 2);
        SendMessageA(m_tabs.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageA(m_tabs.GetHandle(), WM_LBUTTONUP, 0, where);
        GUITest::PumpMessages();
    }

    CTestWindow m_window{240, 160};
    IWidget &m_top = *GetWidgetOfWindow(m_window.Handle());
    CTabWidget m_tabs;
    std::vector<std::string> m_log;
};

TEST_F(TabWidget, TheFirstTabsPageIsMadeAndShownAtOnceTheOthersWaitForTheirTurn) {
    ASSERT_TRUE(m_tabs.CreateInParent(m_top));
    const LONG style = WS_CHILD | WS_TABSTOP | WS_VISIBLE;
    EXPECT_EQ(style, GetWindowLongA(m_tabs.GetHandle(), GWL_STYLE) & style);
    const std::vector<CPage *> pages = AddPages();
    EXPECT_EQ(0, m_tabs.GetCurSel());
    EXPECT_EQ("cs -- -- ", States(pages));
    EXPECT_EQ(3, SendMessageA(m_tabs.GetHandle(), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(m_tabs.GetHandle(), GetParent(pages[0]->GetHandle())) << "pages are the tab widget's children";
}

// Each step changes the selection one way; the page shown follows, the one before is hidden first.
TEST_F(TabWidget, TheSelectedTabsPageIsTheOneShown) {
    ASSERT_TRUE(m_tabs.CreateInParent(m_top));
    const std::vector<CPage *> pages = AddPages();
    struct SStep {
        const char *name;
        std::function<void()> act;
        int selected;
        const char *states;
        const char *log;
    };
    // The rows build on each other and cannot be reordered: the left arrow reaches tab 1 only from
    // tab 2. A page once made stays created, so its state falls back from "cs" to "c-". Selecting
    // the current tab again still hides and shows its page.
    const SStep steps[] = {
        {"click the second tab", [this] { ClickTab(1); }, 1, "c- cs -- ", "hide 0, show 1, "},
        {"click the third tab", [this] { ClickTab(2); }, 2, "c- c- cs ", "hide 1, show 2, "},
        {"left arrow on the control",
         [this] {
             SendMessageA(m_tabs.GetHandle(), WM_KEYDOWN, VK_LEFT, 1);
             GUITest::PumpMessages();
         },
         1, "c- cs c- ", "hide 2, show 1, "},
        {"select the first", [this] { m_tabs.SetCurSel(0); }, 0, "cs c- c- ", "hide 1, show 0, "},
        {"select the first again", [this] { m_tabs.SetCurSel(0); }, 0, "cs c- c- ", "hide 0, show 0, "},
    };
    // Drops what adding the pages logged, so the first row sees only its own click.
    TakeLog();
    for (const SStep &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(step.selected, m_tabs.GetCurSel());
        EXPECT_EQ(step.states, States(pages));
        EXPECT_EQ(step.log, TakeLog());
    }
}

TEST_F(TabWidget, TabsAndSelectionGivenBeforeCreationAreAppliedWhenTheWindowIsMade) {
    const std::vector<CPage *> pages = AddPages();
    m_tabs.SetCurSel(2);
    EXPECT_EQ(2, m_tabs.GetCurSel());
    EXPECT_EQ("-- -- -- ", States(pages));
    ASSERT_TRUE(m_tabs.CreateInParent(m_top));
    EXPECT_EQ(3, SendMessageA(m_tabs.GetHandle(), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(2, SendMessageA(m_tabs.GetHandle(), TCM_GETCURSEL, 0, 0));
    // Only the selected page gets a window; the first tab's page is not made on the way.
    EXPECT_EQ("-- -- cs ", States(pages));
    char title[32] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    SendMessageA(m_tabs.GetHandle(), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ("Tab 1", title);
}

TEST_F(TabWidget, RemovingTheTabsDeletesExactlyTheOwnedPages) {
    ASSERT_TRUE(m_tabs.CreateInParent(m_top));
    AddPages(2);
    CPage kept(7, m_log);
    m_tabs.AddTab(kept, "Kept", false);
    // Selecting the kept page, at index 2 after the two owned ones, gives it a window that has to
    // survive the removal.
    m_tabs.SetCurSel(2);
    ASSERT_EQ(3, g_livePages);
    m_tabs.RemoveAllTabs();
    EXPECT_EQ(1, g_livePages);
    EXPECT_EQ(0, m_tabs.GetTabCount());
    EXPECT_EQ(0, SendMessageA(m_tabs.GetHandle(), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(-1, m_tabs.GetCurSel());
    EXPECT_TRUE(kept.IsCreated() && kept.IsShown()) << "a page the caller keeps is left as it was";
    kept.Destroy();
}

TEST_F(TabWidget, MultiLineIsAStyleOfTheControl) {
    ASSERT_TRUE(m_tabs.CreateInParent(m_top));
    EXPECT_FALSE(m_tabs.IsMultiLine());
    m_tabs.SetMultiLine(true);
    EXPECT_TRUE(m_tabs.IsMultiLine());
    EXPECT_TRUE(GetWindowLongA(m_tabs.GetHandle(), GWL_STYLE) & TCS_MULTILINE);
    m_tabs.SetMultiLine(false);
    EXPECT_FALSE(m_tabs.IsMultiLine());
}

// A 16 x 16 image of one colour.
std::unique_ptr<Wexel::Graphics::CSharedImage> MakeImage(COLORREF color) {
    HDC screen = GetDC(nullptr);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and
    // one compatible with it would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all = {0, 0, 16, 16};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // A bitmap can be selected into only one device context at a time, so it is released here
    // before the image gets it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return std::make_unique<Wexel::Graphics::CSharedImage>(bitmap);
}

// Every tab image is in the image list the control draws from, at the index its tab names.
TEST_F(TabWidget, TabImagesAreShownFromTheAttachedImageList) {
    const auto red = MakeImage(RGB(255, 0, 0));
    const auto blue = MakeImage(RGB(0, 0, 255));
    std::vector<CPage *> pages{new CPage(0, m_log, CRGBColor(255, 255, 0)), new CPage(1, m_log), new CPage(2, m_log)};
    m_tabs.SetSize(C2DSize(236, 140));
    // The first image comes before the window exists and the other after it, so both ways into the
    // image list are used.
    m_tabs.AddTab(*pages[0], "General", true, red.get());
    ASSERT_TRUE(m_tabs.CreateInParent(m_top));
    m_tabs.AddTab(*pages[1], "MIDI", true);
    m_tabs.AddTab(*pages[2], "About", true, blue.get());
    EXPECT_NE(0, SendMessageA(m_tabs.GetHandle(), TCM_GETIMAGELIST, 0, 0)) << "the image list is attached";
    // Indexes count images, not tabs: red is 0, the tab without an image has -1, and blue on the
    // third tab is 1.
    const int images[] = {0, -1, 1};
    for (int index = 0; index < 3; ++index) {
        TCITEMA item = {};
        item.mask = TCIF_IMAGE;
        SendMessageA(m_tabs.GetHandle(), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(images[index], item.iImage) << index;
    }

    CWindowPicture picture(m_window.Handle(), "TabWidget");
    const C2DPoint tabs = m_tabs.GetPosition();
    for (int index : {0, 2}) {
        RECT header = {};
        SendMessageA(m_tabs.GetHandle(), TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&header));
        // The image sits at the header's left, after a small margin, centred on its height.
        bool found = false;
        const CRGBColor expected = index == 0 ? CRGBColor(255, 0, 0) : CRGBColor(0, 0, 255);
        // The margin's width is not assumed: the first 24 pixels at mid-height are searched until
        // one matches. Header rectangles are relative to the control, so its position is added.
        for (int x = header.left; x < header.left + 24 && !found; ++x)
            found = NearColor(expected, picture.At(tabs.x + x, tabs.y + (header.top + header.bottom) / 2));
        EXPECT_TRUE(found) << "tab " << index << " shows its image";
    }
    // The page covers x 10 to 159 and y 30 to 119 of the tab widget, so (60, 60) is well inside
    // it.
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 0), picture.At(tabs.x + 60, tabs.y + 60))) << "the first page shows";
}

} // namespace TabWidgetTest
