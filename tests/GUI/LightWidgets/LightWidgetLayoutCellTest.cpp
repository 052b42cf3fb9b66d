/*
 * Checks that layout cells place and size light widgets through a real native host. The fixture
 * builds one tree of widgets and a matching tree of cells: a 200 by 120 root with a row of two
 * boxes. Each test changes a cell and reads the effect back from the widgets' positions, shown
 * flags and graphics sizes. Two of the tests also sample pixels of the window, so the painted
 * result must agree with the numbers.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace LightWidgetLayoutCellTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using GUITest::CWindowPicture;
using GUITest::NearColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;
using Wexel::Graphics::CRGBColor;
using Wexel::Layout::CLayoutOptions;
using Wexel::Layout::kHorizontal;
using namespace Wexel::GUI;

const CRGBColor Red(255, 0, 0), Blue(0, 0, 255), White(255, 255, 255);

// A light widget showing a box of one colour, of the box's size.
class CLayoutBox : public LightWidgets::CGraphicsLightWidget {
public:
    CLayoutBox(const CRGBColor &color, const C2DSize &size) : CGraphicsLightWidget(new CBoxGraphics(color, size), true) {}
    // Asks the graphics object rather than the widget, so a test sees the size the cell passed
    // down to what is drawn.
    C2DSize Size() {
        C2DSize size;
        GetGraphics().GetSize(size);
        return size;
    }
};

// A white light widget hosted in a native pane, with a red and a blue box inside, laid out by a
// row of light-widget cells.
class LightWidgetLayoutCell : public ::testing::Test {
protected:
    LightWidgetLayoutCell() {
        m_root = new CLayoutBox(White, C2DSize(200, 120));
        m_host = std::make_unique<CLightWidgetAdapter>(m_root, true);
        EXPECT_TRUE(m_host->CreateInParent(*GetWidgetOfWindow(m_window.Handle())));
        m_red = new CLayoutBox(Red, C2DSize(30, 20));
        m_blue = new CLayoutBox(Blue, C2DSize(40, 20));
        m_root->AddChild(m_red, true);
        m_root->AddChild(m_blue, true);
        // With these numbers red starts at x = 5 and, being 30 wide, ends at 35; the gap of 10
        // puts blue at 45. Both boxes are 20 high and centred in 120, hence y = (120 - 20) / 2 =
        // 50.
        m_rootCell = std::make_unique<CLightWidgetLayoutCell>(m_root, 5, 5, 10, kHorizontal);
        m_redCell = new CLightWidgetLayoutCell(m_red, 0, 0, 0, kHorizontal);
        m_rootCell->AddCell(m_redCell, CLayoutOptions(), 1);
        m_rootCell->AddCell(new CLightWidgetLayoutCell(m_blue, 0, 0, 0, kHorizontal), CLayoutOptions(), 1);
        m_rootCell->SetAutoLayout(true);
        GUITest::PumpMessages();
    }
    // The cells hold pointers to widgets of the host's tree, so they go first, while those widgets
    // are still alive.
    ~LightWidgetLayoutCell() override {
        m_rootCell.reset();
        m_host.reset();
        GUITest::PumpMessages();
    }

    CTestWindow m_window;
    CLayoutBox *m_root = nullptr;
    CLayoutBox *m_red = nullptr;
    CLayoutBox *m_blue = nullptr;
    std::unique_ptr<CLightWidgetAdapter> m_host;
    std::unique_ptr<CLightWidgetLayoutCell> m_rootCell;
    CLightWidgetLayoutCell *m_redCell = nullptr;
};

TEST_F(LightWidgetLayoutCell, PlacesTheWidgetsRelativeToTheirParentWidget) {
    C2DSize size;
    m_rootCell->GetSize(size);
    EXPECT_EQ(C2DSize(200, 120), size);
    EXPECT_EQ(C2DPoint(5, 50), m_red->GetPosition());
    EXPECT_EQ(C2DPoint(45, 50), m_blue->GetPosition());

    CWindowPicture picture(m_window.Handle(), "LightWidgetLayoutCellRow");
    // Red covers x 5 to 35 and blue 45 to 85, both from y 50 to 70, so the two white samples fall
    // in the gap and above the row.
    EXPECT_TRUE(NearColor(Red, picture.At(20, 60)));
    EXPECT_TRUE(NearColor(White, picture.At(40, 60)));
    EXPECT_TRUE(NearColor(Blue, picture.At(65, 60)));
    EXPECT_TRUE(NearColor(White, picture.At(65, 45)));

    // The offset moves the widget; its children stay where they are within it.
    m_rootCell->SetOffset(C2DVector(7, 0));
    EXPECT_EQ(C2DPoint(7, 0), m_root->GetPosition());
    EXPECT_EQ(C2DPoint(5, 50), m_red->GetPosition());
}

TEST_F(LightWidgetLayoutCell, TheCellSizesTheWidgetsGraphics) {
    m_redCell->SetAutoWidth(true);
    m_redCell->SetAutoHeight(true);
    m_redCell->SetHMargin(6);
    // The red cell has no child cells, so its automatic size is the margins alone: 6 + 6 wide and
    // 0 high.
    EXPECT_EQ(C2DSize(12, 0), m_red->Size());
    m_redCell->SetAutoSize(false);
    m_redCell->SetExplicitSize(C2DSize(50, 25));
    EXPECT_EQ(C2DSize(50, 25), m_red->Size());
    // The neighbour follows the new width: 5 + 50 + 10 = 65.
    EXPECT_EQ(C2DPoint(65, 50), m_blue->GetPosition());
    m_redCell->SetFixedSize(C2DSize(-4, -4));
    // A negative size is clamped to zero before it reaches the graphics.
    EXPECT_EQ(C2DSize(0, 0), m_red->Size());
}

TEST_F(LightWidgetLayoutCell, HidingTheWidgetKeepsItsPlaceWhileHidingTheCellFreesIt) {
    m_redCell->SetWidgetShown(false);
    EXPECT_FALSE(m_red->IsShown());
    EXPECT_EQ(C2DPoint(45, 50), m_blue->GetPosition());
    m_redCell->SetWidgetShown(true);
    EXPECT_TRUE(m_red->IsShown());
    m_redCell->SetDisplay(false);
    EXPECT_FALSE(m_red->IsShown());
    // With red out of the layout its width and the gap after it both vanish, so blue starts at the
    // margin and covers x 5 to 45.
    EXPECT_EQ(C2DPoint(5, 50), m_blue->GetPosition());

    CWindowPicture picture(m_window.Handle(), "LightWidgetLayoutCellHidden");
    EXPECT_TRUE(NearColor(Blue, picture.At(20, 60)));
    EXPECT_TRUE(NearColor(White, picture.At(50, 60)));
}

} // namespace LightWidgetLayoutCellTest
