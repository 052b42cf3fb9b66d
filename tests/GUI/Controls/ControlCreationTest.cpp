/*
 * Creates edit boxes, push buttons, check boxes and drop-down lists as native controls and
 * compares the resulting windows with a table of expected classes, styles and default sizes. Each
 * table row carries a factory, so one loop can run all rows through each mix of shown and enabled.
 * Both settings are made before the window exists, so creation has to apply them. The last test
 * fills a small pane, takes a picture of it and samples two points.
 */
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/DropDownList.h"
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>

namespace ControlCreationTest {

using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;
using namespace Wexel::GUI::Widgets;

// Acts as its own handler and ignores clicks, for tests that look only at the window.
class CPlainCheckBox : public CCheckBoxBase, public IButtonEventsHandler {
public:
    IButtonEventsHandler &GetEventsHandler() override { return *this; }
    void OnClick() override {}
};

// One expected control. The bits in style must all be present, though the window may have others;
// of the extended style only WS_EX_CLIENTEDGE is compared.
struct CControlKind {
    const char *name;
    // A factory rather than an object, so that each combination starts with a control that has
    // never had a window.
    std::function<std::unique_ptr<CWidget>()> make;
    const char *className;
    LONG extendedStyle;
    LONG style;
    C2DSize defaultSize;
};

const CControlKind ControlKinds[] = {
    {"edit box", [] { return std::make_unique<CTextEditBox>(); }, "Edit", WS_EX_CLIENTEDGE,
     WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, C2DSize(75, 23)},
    {"push button", [] { return std::make_unique<CButton>(); }, "Button", 0, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON,
     C2DSize(75, 23)},
    {"check box", [] { return std::make_unique<CPlainCheckBox>(); }, "Button", 0,
     WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, C2DSize(13, 13)},
    // Asked for WS_EX_CLIENTEDGE, the system's combo box draws an edge of its own and drops it.
    {"drop-down list", [] { return std::make_unique<CDropDownList>(); }, "ComboBox", 0,
     WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST, C2DSize(75, 23)},
};

// Each control, shown or hidden, enabled or disabled, made twice: the class, the styles, the stock
// GUI font and the default size. A hidden control, the edit box too, is made without WS_VISIBLE.
TEST(ControlCreation, ControlsHaveTheirClassStylesFontAndSize) {
    CTestWindow window;
    IWidget &parent = *GetWidgetOfWindow(window.Handle());
    for (const CControlKind &kind : ControlKinds) {
        for (const bool shown : {true, false}) {
            for (const bool enabled : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + (shown ? " shown" : " hidden") +
                             (enabled ? " enabled" : " disabled"));
                std::unique_ptr<CWidget> control = kind.make();
                C2DSize size;
                // Asked before anything sets a size or creates a window, so this is the control's
                // own default.
                control->GetSize(size);
                EXPECT_EQ(kind.defaultSize, size);
                control->Show(shown);
                control->Enable(enabled);
                // Nothing destroys the control between the rounds: the second CreateInParent is
                // called on a control that already has a window, and must succeed and leave one
                // with the same properties.
                for (int round = 0; round < 2; ++round) {
                    ASSERT_TRUE(control->CreateInParent(parent));
                    HWND handle = control->GetHandle();
                    char className[64] = {};
                    GetClassNameA(handle, className, sizeof className);
                    EXPECT_STREQ(kind.className, className);
                    const LONG style = GetWindowLongA(handle, GWL_STYLE);
                    EXPECT_EQ(kind.style, style & kind.style);
                    EXPECT_EQ(shown, (style & WS_VISIBLE) != 0);
                    EXPECT_EQ(!enabled, (style & WS_DISABLED) != 0);
                    EXPECT_EQ(kind.extendedStyle, GetWindowLongA(handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
                    // GetStockObject returns the same handle each time, so comparing handles is
                    // enough. A control that was never given a font would answer null here.
                    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT),
                              reinterpret_cast<HGDIOBJ>(SendMessageA(handle, WM_GETFONT, 0, 0)));
                    EXPECT_EQ(shown, control->IsShown());
                    EXPECT_EQ(GetParent(handle), window.Handle());
                }
            }
        }
    }
}

TEST(ControlCreation, AnEditBoxWithoutBorderHasNoClientEdge) {
    CTestWindow window;
    CTextEditBox box;
    // The table above expects the client edge on an edit box by default; the border is turned off
    // before creation, so the window is made without it.
    box.SetBorder(false);
    ASSERT_TRUE(box.CreateInParent(*GetWidgetOfWindow(window.Handle())));
    EXPECT_EQ(0, GetWindowLongA(box.GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// The controls as a settings pane shows them, left as GUI/Controls.png: the edit box paints its
// background in the colour it was given.
TEST(ControlCreation, APaneOfControlsShowsThem) {
    CTestWindow window(300, 160);
    IWidget &parent = *GetWidgetOfWindow(window.Handle());
    CButton apply;
    apply.SetText("Apply");
    apply.SetDefault(true);
    apply.SetPosition(C2DPoint(10, 10));
    CPlainCheckBox oversample;
    oversample.SetSize(C2DSize(120, 20));
    oversample.SetPosition(C2DPoint(100, 12));
    CTextEditBox gain;
    gain.SetSize(C2DSize(120, 23));
    gain.SetPosition(C2DPoint(10, 50));
    gain.GetHeld().SetValue("-12 dB");
    gain.SetBackgroundColor(CRGBColor(255, 255, 0));
    gain.SetTextBackgroundColor(CRGBColor(255, 255, 0));
    CDropDownList shape;
    shape.SetSize(C2DSize(120, 23));
    shape.SetPosition(C2DPoint(150, 50));
    ASSERT_TRUE(apply.CreateInParent(parent));
    ASSERT_TRUE(oversample.CreateInParent(parent));
    ASSERT_TRUE(gain.CreateInParent(parent));
    ASSERT_TRUE(shape.CreateInParent(parent));
    // The check and the list items are kept by the windows themselves, so they are set only after
    // creation, unlike the caption of the push button.
    oversample.SetText("Oversample");
    oversample.SetChecked(true);
    for (const char *item : {"Soft", "Hard", "Fold"})
        shape.AddString(item);
    // Indices start at 0, so the pane shows "Hard".
    shape.SetCurSel(1);

    CWindowPicture picture(window.Handle(), "Controls");
    // The edit box covers x from 10 to 129 and y from 50 to 72. The point (120, 61) is near its
    // right end at half height, clear of the short text on the left and of the edge.
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 0), picture.At(120, 61))) << "right of the edit box's text";
    // All the controls start at x = 10 or further right and end above y = 73, so (5, 150) shows
    // bare pane.
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 255), picture.At(5, 150))) << "the pane";
}

} // namespace ControlCreationTest
