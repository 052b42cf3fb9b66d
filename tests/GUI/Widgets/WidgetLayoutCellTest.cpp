/*
 * Checks that a layout cell built around a widget moves, sizes, shows and hides the widget's real
 * child window. The tests make child widgets in the fixture's top window, wrap them in cells,
 * alone or inside a group cell, and read position, size, visibility or pixels back from the widget
 * or its window. With automatic layout switched on, a change to a cell takes effect without a call
 * to Layout. Cells get bare pointers to widgets the test owns, and the fixture checks that no box
 * outlives its test. Visibility is read only after messages are pumped.
 */
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace WidgetLayoutCellTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using GUITest::CTestWidget;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;
using Wexel::Graphics::CRGBColor;
using Wexel::Layout::CGroupLayoutCell;
using Wexel::Layout::CLayoutOptions;
using Wexel::Layout::kHorizontal;
using Wexel::Layout::kVertical;
using namespace Wexel::GUI;

const CRGBColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), White(255, 255, 255);

int g_liveLayoutBoxes = 0;

// A native child widget showing a box of one colour.
class CLayoutBoxWidget : public CCustomWidget {
public:
    CLayoutBoxWidget(const CRGBColor &color, const C2DSize &size) : CCustomWidget(false), m_box(color, size) {
        SetSize(size);
        ++g_liveLayoutBoxes;
    }
    ~CLayoutBoxWidget() override { --g_liveLayoutBoxes; }
    Wexel::Graphics::I2DGraphics *GetContentGraphics() override { return &m_box; }

private:
    CBoxGraphics m_box;
};

class WidgetLayoutCell : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs after the test body's locals are gone but before m_window is destroyed, so a box
        // still counted below was kept alive by something other than the test.
        GUITest::PumpMessages();
        EXPECT_EQ(0, g_liveLayoutBoxes) << "widgets left alive";
    }

    std::unique_ptr<CLayoutBoxWidget> MakeBox(const CRGBColor &color, const C2DSize &size) {
        auto widget = std::make_unique<CLayoutBoxWidget>(color, size);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(widget->CreateInParent(m_top));
        return widget;
    }
    // The widget shows and hides its window asynchronously, through its thread invoker.
    static bool Visible(IWidget &widget) {
        GUITest::PumpMessages();
        return IsWindowVisible(widget.GetHandle()) == TRUE;
    }
    static C2DSize SizeOf(IWidget &widget) {
        C2DSize size;
        widget.GetSize(size);
        return size;
    }

    CTestWindow m_window;
    IWidget &m_top = *GetWidgetOfWindow(m_window.Handle());
};

TEST_F(WidgetLayoutCell, KeepsItsWidgetsSizeAndPlacesItAtItsOriginPlusOffset) {
    auto box = MakeBox(Red, C2DSize(120, 30));
    CWidgetLayoutCell cell(box.get(), 0, 0, 0, kHorizontal);
    cell.SetAutoLayout(true);
    C2DSize size;
    cell.GetSize(size);
    EXPECT_EQ(C2DSize(120, 30), size);
    // Moves the widget at once, from an origin that is still (0, 0); the Layout below then gives
    // 10 + 3 and 20 + 4.
    cell.SetOffset(C2DVector(3, 4));
    EXPECT_EQ(C2DPoint(3, 4), box->GetPositionInParent());
    cell.Layout(C2DPoint(10, 20));
    EXPECT_EQ(C2DPoint(13, 24), box->GetPositionInParent());
    EXPECT_EQ(C2DSize(120, 30), SizeOf(*box));
    EXPECT_TRUE(Visible(*box));
}

TEST_F(WidgetLayoutCell, AnAutomaticWidthAddsTheWindowsFrameToWhatTheChildrenNeed) {
    // A vertical scroll bar: the window is wider than its client area, which starts at its left.
    CTestWidget framed;
    framed.Attach(GUITest::CreateChild(m_window.Handle(), 0, 0, 60, 50, WS_VISIBLE | WS_VSCROLL));
    const C2DRectangle client = framed.GetClientRectangle();
    // What the window has beyond its client area. With a scroll bar 17 wide, say, the client is 43
    // wide and the frame 60 - 43 = 17.
    const int frame = 60 - (client.x + client.width);
    ASSERT_EQ(0, client.x);
    ASSERT_GT(frame, 0);

    CWidgetLayoutCell cell(&framed, 0, 0, 0, kHorizontal);
    auto *content = new CGroupLayoutCell(100, 20, 0, 0, 0, kHorizontal);
    // Keeps the content at 100 by 20 although it has no cells to take a size from.
    content->SetAutoSize(false);
    cell.AddCell(content, CLayoutOptions(), 1);
    cell.SetAutoWidth(true);
    cell.SetAutoLayout(true);
    C2DSize size;
    cell.GetSize(size);
    EXPECT_EQ(C2DSize(100 + frame, 50), size);
    EXPECT_EQ(C2DSize(100 + frame, 50), SizeOf(framed));
    EXPECT_EQ(100, framed.GetClientRectangle().width);
    // A second pass must start from the content again; adding the frame to the current width would
    // give 100 + 2 * frame.
    cell.UpdateSize();
    cell.GetSize(size);
    EXPECT_EQ(C2DSize(100 + frame, 50), size);
}

TEST_F(WidgetLayoutCell, HidingTheWidgetKeepsItsPlaceWhileHidingTheCellFreesIt) {
    auto first = MakeBox(Red, C2DSize(30, 20));
    auto second = MakeBox(Blue, C2DSize(40, 20));
    CGroupLayoutCell row(0, 0, 5, 5, 10, kHorizontal);
    auto *firstCell = new CWidgetLayoutCell(first.get(), 0, 0, 0, kHorizontal);
    row.AddCell(firstCell, CLayoutOptions(), 1);
    row.AddCell(new CWidgetLayoutCell(second.get(), 0, 0, 0, kHorizontal), CLayoutOptions(), 1);
    row.SetAutoLayout(true);
    // Padding 5, the first box's 30 and spacing 10 give 45.
    EXPECT_EQ(C2DPoint(45, 5), second->GetPositionInParent());

    firstCell->SetWidgetShown(false);
    EXPECT_FALSE(firstCell->IsWidgetShown());
    EXPECT_FALSE(Visible(*first));
    EXPECT_EQ(C2DPoint(45, 5), second->GetPositionInParent());

    firstCell->SetWidgetShown(true);
    EXPECT_TRUE(Visible(*first));
    // Takes the cell out of the row, its 30 and the spacing of 10 included, so the second box
    // moves from 45 to the padding at 5.
    firstCell->SetDisplay(false);
    EXPECT_FALSE(Visible(*first));
    EXPECT_EQ(C2DPoint(5, 5), second->GetPositionInParent());
    // Shown again only when both say so.
    firstCell->SetWidgetShown(true);
    EXPECT_FALSE(Visible(*first));
    firstCell->SetDisplay(true);
    EXPECT_TRUE(Visible(*first));
    EXPECT_EQ(C2DPoint(45, 5), second->GetPositionInParent());
}

TEST_F(WidgetLayoutCell, APositionReferenceAddsTheEnclosingWidgetsPlaceInTheHost) {
    auto enclosing = MakeBox(Green, C2DSize(10, 10));
    enclosing->SetPosition(C2DPoint(30, 40));
    auto box = MakeBox(Red, C2DSize(20, 20));
    CWidgetLayoutCell cell(box.get(), 0, 0, 0, kHorizontal);
    cell.SetPositionReference(enclosing.get());
    cell.SetAutoLayout(true);
    cell.Layout(C2DPoint(7, 9));
    // Both boxes are children of the same window, so the cell's (7, 9) is added to the enclosing
    // box's (30, 40).
    EXPECT_EQ(C2DPoint(37, 49), box->GetPositionInParent());
}

TEST_F(WidgetLayoutCell, NegativeSizesReachTheWidgetAsZero) {
    auto box = MakeBox(Red, C2DSize(20, 20));
    CWidgetLayoutCell cell(box.get(), 0, 0, 0, kHorizontal);
    cell.SetAutoLayout(true);
    cell.SetFixedSize(C2DSize(-5, -8));
    EXPECT_EQ(C2DSize(0, 0), SizeOf(*box));
}

TEST_F(WidgetLayoutCell, AColumnOfWidgetsShowsWhereTheLayoutPutThem) {
    auto red = MakeBox(Red, C2DSize(60, 20));
    auto green = MakeBox(Green, C2DSize(60, 20));
    auto blue = MakeBox(Blue, C2DSize(40, 20));
    CGroupLayoutCell column(0, 0, 10, 10, 5, kVertical);
    CLayoutOptions left;
    left.SetHAlign(0);
    column.AddCell(new CWidgetLayoutCell(red.get(), 0, 0, 0, kHorizontal), left, 1);
    column.AddCell(new CWidgetLayoutCell(green.get(), 0, 0, 0, kHorizontal), left, 1);
    CLayoutOptions stretched = left;
    stretched.SetWidthFraction(1.0f);
    column.AddCell(new CWidgetLayoutCell(blue.get(), 0, 0, 0, kHorizontal), stretched, 1);
    column.SetAutoLayout(true);
    // The column starts at (20, 20), has padding 10 and spacing 5, and its widest widgets are 60.
    // So x runs from 30 to 90, red covers y 30 to 50, green 55 to 75 and blue 80 to 100; the
    // points below lie inside these, in a gap or right of the column's content.
    column.Layout(C2DPoint(20, 20));

    CWindowPicture picture(m_window.Handle(), "WidgetLayoutCellColumn");
    EXPECT_TRUE(NearColor(Red, picture.At(40, 40)));
    EXPECT_TRUE(NearColor(White, picture.At(40, 52)));
    EXPECT_TRUE(NearColor(Green, picture.At(40, 65)));
    EXPECT_TRUE(NearColor(Blue, picture.At(40, 90)));
    EXPECT_TRUE(NearColor(White, picture.At(95, 40)));
    // The last one stretched by its width fraction from 40 to the column's inner 60.
    EXPECT_TRUE(NearColor(Blue, picture.At(85, 90)));
    EXPECT_TRUE(NearColor(White, picture.At(95, 90)));
}

} // namespace WidgetLayoutCellTest
