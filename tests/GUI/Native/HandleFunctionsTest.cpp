/*
 * Checks the free functions that take a bare window handle. Given the handle of a toolkit widget
 * or window, they must act through its object, so that the object's own state follows; given any
 * other handle, they act on the native window. Most tests therefore make the same call on one
 * handle of each kind and compare. The last test covers the numbered system cursors and colours.
 */
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Windows/Window.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace HandleFunctionsTest {

using GUITest::CTestWindow;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;
using namespace Wexel::GUI;

// Supplies the base class's argument, so that the fixture can hold a widget as a plain member.
class CPlainWidget : public CCustomWidget {
public:
    CPlainWidget() : CCustomWidget(false) {}
};

// A widget of the toolkit and a child window of nobody's, side by side in a pane.
class HandleFunctions : public ::testing::Test {
protected:
    // The widget starts at the pane's origin and the foreign child at x = 100, so the two, each 40
    // wide, do not overlap.
    HandleFunctions() {
        m_widget.SetSize(C2DSize(40, 30));
        EXPECT_TRUE(m_widget.CreateInParent(*GetWidgetOfWindow(m_pane.Handle())));
        m_foreign = GUITest::CreateChild(m_pane.Handle(), 100, 0, 40, 30);
    }
    // The first test has already destroyed this window; the second call then merely fails. In the
    // other test it comes before the members go, while the parent windows still exist.
    ~HandleFunctions() override { DestroyWindow(m_foreign); }

    // Declared first, so the pane is destroyed after the widget inside it.
    CTestWindow m_pane;
    CPlainWidget m_widget;
    HWND m_foreign = nullptr;
};

TEST_F(HandleFunctions, AWidgetsHandleActsThroughTheWidgetAndAnyOtherOnTheWindow) {
    ShowWidget(m_widget.GetHandle(), false);
    EXPECT_FALSE(m_widget.IsShown()) << "the widget's own flag changes at once";
    EXPECT_TRUE(IsWindowVisible(m_widget.GetHandle())) << "its window only from the message loop";
    GUITest::PumpMessages();
    EXPECT_FALSE(IsWidgetVisible(m_widget.GetHandle()));
    ShowWidget(m_foreign, false);
    EXPECT_FALSE(IsWindowVisible(m_foreign));
    EXPECT_FALSE(IsWidgetVisible(m_foreign));

    SetWidgetSize(m_widget.GetHandle(), C2DSize(25, 15));
    EXPECT_EQ(C2DSize(25, 15), GetWidgetSize(m_widget.GetHandle()));
    SetWidgetSize(m_foreign, C2DSize(35, 12));
    EXPECT_EQ(C2DSize(35, 12), GetWidgetClientSize(m_foreign));

    MoveWidgetBy(m_widget.GetHandle(), C2DVector(5, 6));
    EXPECT_EQ(C2DPoint(5, 6), GetWidgetPositionInParent(m_widget.GetHandle()));
    // The child started at (100, 0), so moving it by (-10, 4) puts it at (90, 4).
    MoveWidgetBy(m_foreign, C2DVector(-10, 4));
    EXPECT_EQ(C2DPoint(90, 4), GetWidgetPositionInParent(m_foreign));

    m_widget.SetOpacity(0.5f);
    EXPECT_FALSE(IsWidgetOpaque(m_widget.GetHandle()));
    EXPECT_TRUE(IsWidgetOpaque(m_foreign));
    // The owner is the top-level window above the pane, not the pane, which is the direct parent
    // of both.
    EXPECT_EQ(GUITest::SharedTopLevel(), GetWidgetOwnerHandle(m_widget.GetHandle()));
    EXPECT_EQ(GUITest::SharedTopLevel(), GetWidgetOwnerHandle(m_foreign));

    EnableWidget(m_widget.GetHandle(), false);
    EXPECT_FALSE(m_widget.IsEnabled());
    // Destruction comes last, since the handles are of no use to the calls above afterwards.
    DestroyWidget(m_widget.GetHandle());
    EXPECT_FALSE(m_widget.IsCreated()) << "the widget forgets its window at once";
    DestroyWidget(m_foreign);
    EXPECT_FALSE(IsWindow(m_foreign));
}

TEST_F(HandleFunctions, AParentIsSetThroughTheWidgetsOnlyWhenBothAreWidgets) {
    CPlainWidget other;
    ASSERT_TRUE(other.CreateInParent(*GetWidgetOfWindow(m_pane.Handle())));
    SetWidgetParent(other.GetHandle(), m_widget.GetHandle());
    EXPECT_EQ(m_widget.GetHandle(), GetParentHandle(other.GetHandle()));
    // Only one of the two is a widget here, so the native parent has to change instead, and it is
    // read back with GetParent.
    SetWidgetParent(m_foreign, m_widget.GetHandle());
    EXPECT_EQ(m_widget.GetHandle(), GetParent(m_foreign));
}

TEST(HandleFunctionsOfWindows, AWindowsHandleActsThroughTheWindowObject) {
    CFrameWindow window;
    window.Show(false);
    window.SetTitle("framed");
    ASSERT_TRUE(window.Create(nullptr));
    SetWindowOpacity(window.GetHandle(), 0.5f);
    EXPECT_EQ(0.5f, window.GetOpacity());
    EXPECT_FALSE(IsWindowOpaque(window.GetHandle()));
    Wexel::Core::CString title;
    GetWindowTitle(window.GetHandle(), title);
    EXPECT_STREQ("framed", title.GetCString());
    SetWindowPosition(window.GetHandle(), C2DPoint(33, 44));
    EXPECT_EQ(C2DPoint(33, 44), window.GetPosition());

    // This window has no object behind it, so opacity, title and owner must be set and read on the
    // native window itself.
    HWND plain = GUITest::CreateTopLevel(100, 80, WS_OVERLAPPEDWINDOW);
    SetWindowOpacity(plain, 0.5f);
    EXPECT_FALSE(IsWindowOpaque(plain));
    GetWindowTitle(plain, title);
    EXPECT_STREQ("test", title.GetCString());
    SetWindowOwner(plain, window.GetHandle());
    EXPECT_EQ(window.GetHandle(), GetWindowOwner(plain));
    // Windows destroys owned windows with their owner, so this one is destroyed while its owner
    // still exists.
    DestroyWindow(plain);
}

TEST(HandleFunctionsOfTheSystem, CursorsAndColoursAreTheSystemsOwn) {
    // The functions take the toolkit's own numbers, not the system's constants: 0 is the arrow and
    // 12 the text cursor.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetSystemCursor(0));
    EXPECT_EQ(LoadCursor(nullptr, IDC_IBEAM), GetSystemCursor(12));
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(Wexel::Graphics::CRGBColor(GetRValue(text), GetGValue(text), GetBValue(text)), GetSystemColor(0));
    // Compares the two functions only with each other: whatever cursor 1 is, the one set must be
    // the one read back.
    SetCursorHandle(GetSystemCursor(1));
    EXPECT_EQ(GetSystemCursor(1), GetCursorHandle());
}

} // namespace HandleFunctionsTest
