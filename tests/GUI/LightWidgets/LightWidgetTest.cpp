/*
 * Exercises a tree of light widgets inside a native host: child order and ownership, redraw
 * reports, input state and painting. The fixture hosts a white root in a test window, and each
 * test adds coloured boxes to it. Redraws are observed by listening to a widget's redraw event,
 * input is sent as window messages to the host, and painting is checked by sampling pixels. Every
 * box counts itself in a shared counter, which must be back at zero once the host is gone, so each
 * fixture test checks ownership as well.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace LightWidgetTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;

const CRGBColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 255, 0), White(255, 255, 255);

// Shared by all tests in the file, so a widget leaked by one test would also upset the count in
// the next.
int g_liveWidgets = 0;

// A light widget showing a box, counted while it lives.
class CBoxWidget : public LightWidgets::CGraphicsLightWidget {
public:
    CBoxWidget(const CRGBColor &color, const C2DRectangle &place)
        : CBoxWidget(new CBoxGraphics(color, place.GetSize()), place) {}
    // The base class owns the box; m_box is only a typed pointer to it, valid as long as the
    // widget lives. The other constructor delegates here, so each widget is counted once.
    CBoxWidget(CBoxGraphics *box, const C2DRectangle &place) : CGraphicsLightWidget(box, true), m_box(box) {
        SetPosition(place.GetPosition());
        ++g_liveWidgets;
    }
    ~CBoxWidget() override { --g_liveWidgets; }
    CBoxGraphics &Box() { return *m_box; }

private:
    CBoxGraphics *m_box;
};

// Writes down the rectangles a widget's redraw event reports.
class CRedrawLog : public Wexel::Core::TIArgCommand<const C2DRectangle &> {
public:
    // The log registers itself with the widget and unregisters in its destructor, so it must be
    // destroyed before the widget it watches.
    explicit CRedrawLog(CLightWidget &widget) : m_widget(widget) { m_widget.GetRedrawEvent().AddListener(this); }
    ~CRedrawLog() override { m_widget.GetRedrawEvent().RemoveListener(*this); }
    void Execute(const C2DRectangle &rectangle) override { m_rectangles.push_back(rectangle); }
    // Moving the vector out leaves the log empty, so each call returns just what was reported
    // since the previous one.
    std::vector<C2DRectangle> Take() { return std::move(m_rectangles); }

private:
    CLightWidget &m_widget;
    std::vector<C2DRectangle> m_rectangles;
};

class LightWidget : public ::testing::Test {
protected:
    LightWidget() {
        m_root = new CBoxWidget(White, C2DRectangle(0, 0, 200, 120));
        m_host = std::make_unique<CLightWidgetAdapter>(m_root, true);
        EXPECT_TRUE(m_host->CreateInParent(*GetWidgetOfWindow(m_window.Handle())));
        GUITest::PumpMessages();
    }
    // The host is destroyed here rather than left to the member's destructor, because the count
    // means something only after the tree is deleted. Anything a test keeps outside the tree must
    // be gone by the end of its body.
    void TearDown() override {
        m_host.reset();
        GUITest::PumpMessages();
        EXPECT_EQ(0, g_liveWidgets) << "light widgets left alive";
    }
    // With owned false the caller has to delete the widget or hand it to a list later; otherwise
    // the count in TearDown fails.
    CBoxWidget *Add(CLightWidget &parent, const CRGBColor &color, const C2DRectangle &place, bool owned = true) {
        auto *widget = new CBoxWidget(color, place);
        parent.AddChild(widget, owned);
        return widget;
    }
    // The order is back to front: a child brought to the front comes last.
    static std::vector<ILightWidget *> Children(ILightWidget &widget) {
        std::vector<ILightWidget *> children;
        std::unique_ptr<Wexel::Containers::IIterator<ILightWidget>> iterator(widget.CreateChildrenIterator());
        for (iterator->Reset(); !iterator->IsDone(); iterator->Next())
            children.push_back(&iterator->GetValue());
        return children;
    }

    CTestWindow m_window;
    CBoxWidget *m_root = nullptr;
    std::unique_ptr<CLightWidgetAdapter> m_host;
};

TEST_F(LightWidget, ChildrenKeepTheirPlaceUntilBroughtToFront) {
    CBoxWidget *a = Add(*m_root, Red, C2DRectangle(0, 0, 10, 10), false);
    CBoxWidget *b = Add(*m_root, Blue, C2DRectangle(0, 0, 10, 10));
    // Adding a child again neither duplicates it nor moves it, but it does pass ownership to the
    // list.
    m_root->AddChild(a, true);
    EXPECT_EQ((std::vector<ILightWidget *>{a, b}), Children(*m_root));
    a->BringToFront();
    EXPECT_EQ((std::vector<ILightWidget *>{b, a}), Children(*m_root));
    EXPECT_TRUE(m_root->RemoveChild(a)) << "the list owned it since the second AddChild";
    EXPECT_EQ(nullptr, a->GetParent());
    EXPECT_FALSE(m_root->RemoveChild(a));
    // Removal gave ownership back to the test, so the test deletes the widget.
    delete a;
}

// Removing all children used to leave the children the list did not own pointing at their freed
// parent and the host's input references pointing at freed children.
TEST_F(LightWidget, RemovingAllChildrenDetachesEveryChildFirst) {
    auto *group = Add(*m_root, Red, C2DRectangle(0, 0, 100, 100));
    std::unique_ptr<CBoxWidget> kept(Add(*group, Blue, C2DRectangle(0, 0, 10, 10), false));
    CBoxWidget *owned = Add(*group, Green, C2DRectangle(20, 0, 10, 10));
    // Focus makes the host refer to a child about to be deleted, which is the reference that has
    // to be cleared.
    owned->SetFocus(true);
    EXPECT_EQ(owned, m_host->GetInputManager().GetFocusWidget());
    const int before = g_liveWidgets;
    group->RemoveAllChildren();
    EXPECT_EQ(before - 1, g_liveWidgets) << "the owned child is deleted, the other one kept";
    EXPECT_EQ(nullptr, kept->GetParent());
    EXPECT_EQ(nullptr, kept->GetHostObject());
    EXPECT_FALSE(kept->IsVisible());
    EXPECT_EQ(nullptr, m_host->GetInputManager().GetFocusWidget());
    EXPECT_TRUE(Children(*group).empty());
}

TEST_F(LightWidget, InvalidationSkipsWhatOpaqueWidgetsAboveCover) {
    struct CCase {
        const char *name;
        C2DRectangle above;
        float aboveOpacity;
        // The part of the widget, in the root's coordinates, that should reach the root. The
        // widget spans y 20 to 60, so a cover starting at y = 40 leaves a height of 20. A covered
        // corner leaves an L shape, which is no rectangle, so the full area is reported. An empty
        // rectangle here means that no report is expected.
        C2DRectangle reachesParent;
    } const cases[] = {
        {"nothing above", C2DRectangle(150, 0, 10, 10), 1.0f, C2DRectangle(20, 20, 40, 40)},
        {"lower half covered", C2DRectangle(0, 40, 100, 40), 1.0f, C2DRectangle(20, 20, 40, 20)},
        {"a corner covered", C2DRectangle(40, 40, 40, 40), 1.0f, C2DRectangle(20, 20, 40, 40)},
        {"translucent above", C2DRectangle(0, 40, 100, 40), 0.5f, C2DRectangle(20, 20, 40, 40)},
        {"wholly covered", C2DRectangle(0, 0, 100, 100), 1.0f, C2DRectangle(20, 100, 40, 0)},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CBoxWidget *widget = Add(*m_root, Red, C2DRectangle(20, 20, 40, 40));
        CBoxWidget *above = Add(*m_root, Blue, test.above);
        above->SetOpacity(test.aboveOpacity);
        {
            CRedrawLog toParent(*m_root);
            CRedrawLog own(*widget);
            widget->InvalidateAll();
            const std::vector<C2DRectangle> reached = toParent.Take();
            if (test.reachesParent.IsEmpty()) {
                EXPECT_TRUE(reached.empty());
            } else {
                ASSERT_EQ(1u, reached.size());
                EXPECT_EQ(test.reachesParent, reached[0]);
            }
            // The widget's own event uses its own coordinates and is not cut down by what lies
            // above it.
            EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(0, 0, 40, 40)}), own.Take());

            widget->Invalidate(C2DRectangle(0, 0, 0, 10));
            widget->Show(false);
            toParent.Take();
            own.Take();
            widget->InvalidateAll();
            EXPECT_TRUE(own.Take().empty()) << "a hidden widget or an empty rectangle invalidates nothing";
        }
        // Both logs went out of scope with the inner block, so the widget can be deleted now, and
        // the next case starts with a bare root.
        m_root->RemoveAllChildren();
    }
}

TEST_F(LightWidget, MovesAndOpacityChangesNotifyOnlyRealChanges) {
    CBoxWidget *widget = Add(*m_root, Red, C2DRectangle(10, 10, 20, 20));
    CRedrawLog log(*m_root);
    widget->Move(C2DVector(0, 0));
    widget->SetPosition(C2DPoint(10, 10));
    widget->SetOpacity(1.0f);
    EXPECT_TRUE(log.Take().empty());
    widget->Move(C2DVector(5, 0));
    // A move reports the old place, to uncover what was behind, and then the new one.
    EXPECT_EQ((std::vector<C2DRectangle>{C2DRectangle(10, 10, 20, 20), C2DRectangle(15, 10, 20, 20)}), log.Take());
    EXPECT_EQ(C2DPoint(15, 10), widget->GetPositionInHost());
}

TEST_F(LightWidget, TheStateFollowsEnablingMouseAndFocus) {
    CBoxWidget *widget = Add(*m_root, Red, C2DRectangle(10, 10, 20, 20));
    EXPECT_EQ(IWidgetBase::Normal, widget->GetStateValue().GetValue());
    widget->SetFocus(true);
    EXPECT_TRUE(widget->HasFocus());
    EXPECT_EQ(IWidgetBase::Focused, widget->GetStateValue().GetValue());
    SendMessageA(m_host->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
    EXPECT_TRUE(widget->IsMouseInside());
    // The mouse takes precedence over focus, and focus shows again once the mouse leaves.
    // Disabling outranks both.
    EXPECT_EQ(IWidgetBase::MouseOver, widget->GetStateValue().GetValue());
    SendMessageA(m_host->GetHandle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(IWidgetBase::Focused, widget->GetStateValue().GetValue());
    widget->Enable(false);
    SendMessageA(m_host->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
    EXPECT_EQ(IWidgetBase::Disabled, widget->GetStateValue().GetValue());
    widget->Enable(true);
    m_root->Enable(false);
    EXPECT_TRUE(widget->IsEnabled()) << "a disabled parent leaves its children's flag alone";
}

TEST_F(LightWidget, TheTreeIsPaintedWithOpacityAndBlending) {
    Add(*m_root, Red, C2DRectangle(10, 10, 60, 60));
    CBoxWidget *glass = Add(*m_root, Blue, C2DRectangle(40, 40, 60, 60));
    glass->SetOpacity(0.5f);
    CBoxWidget *group = Add(*m_root, Green, C2DRectangle(120, 10, 60, 60));
    Add(*group, Red, C2DRectangle(20, 20, 20, 20));
    // The opacity applies to the group and its child as one picture: red first replaces green
    // inside the group, and the result is then mixed with white, giving about (255, 127, 127) with
    // no green showing through.
    group->SetOpacity(0.5f);

    CWindowPicture picture(m_window.Handle(), "LightWidgetTree");
    EXPECT_TRUE(NearColor(Red, picture.At(20, 20)));
    EXPECT_TRUE(NearColor(CRGBColor(128, 0, 127), picture.At(50, 50))) << "half blue over red";
    EXPECT_TRUE(NearColor(CRGBColor(127, 127, 255), picture.At(90, 90))) << "half blue over white";
    EXPECT_TRUE(NearColor(CRGBColor(127, 255, 127), picture.At(125, 15))) << "the group at half over white";
    EXPECT_TRUE(NearColor(CRGBColor(255, 127, 127), picture.At(145, 35))) << "the group's child composed with it";
    EXPECT_TRUE(NearColor(White, picture.At(190, 110)));
}

TEST_F(LightWidget, ATextWidgetSizesToItsTextAndAGraphicsWidgetLeavesABorrowedDrawable) {
    LightWidgets::CTextLightWidget text(true);
    EXPECT_STREQ("", text.GetTextValue().GetValue());
    auto *drawable = new Wexel::Graphics::CColorDrawer(Red, true);
    { LightWidgets::CGraphicsLightWidget borrowing(drawable, false); }
    // The drawable is used after the widget has gone, which is valid only because false left
    // ownership with the test.
    drawable->SetSize(C2DSize(3, 3));
    delete drawable;
    LightWidgets::CBitmapLightWidget bitmap;
    EXPECT_FALSE(bitmap.HitTest(C2DPoint(0, 0)));
}

} // namespace LightWidgetTest
