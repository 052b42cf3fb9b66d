/*
 * Hosts a small tree of light widgets in an OpenGL child window and checks what it draws, where
 * presses go and what is left after the window goes. Boxes write their presses to a global list,
 * and the host subclass copies each frame before the swap so that pixels can be compared. The
 * fixture builds the tree and the host first; each test then calls Create to make the window. The
 * host can create and destroy its window many times over the same tree, and the overlay count must
 * return to zero each time.
 */
#include "Wexel/Graphics/OpenGL/GLCairoOverlay.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/OpenGL/GLLightWidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/GLViews.h"
#include "GUI/Support/WindowPictures.h"

#include <GL/glew.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GLLightWidgetAdapterTest {

using GUITest::CBoxGraphics;
using GUITest::CGLFrame;
using GUITest::CTestWindow;
using GUITest::NearGLColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CGLCairoOverlay;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;
using namespace Wexel::GUI::OpenGL;

// Presses in the order they arrive, shared by all boxes; the fixture empties it before each test.
std::vector<std::string> g_presses;

// A backdrop that shows its colour but lets the mouse through.
class CBackdropGraphics : public CBoxGraphics {
public:
    using CBoxGraphics::CBoxGraphics;
    bool HitTest(const C2DPoint &) override { return false; }
};

// A box that writes down the presses it receives.
class CPressedBox : public LightWidgets::CGraphicsLightWidget {
public:
    // The graphics get the size alone; the place within the parent is set on the widget.
    CPressedBox(const char *name, const CRGBColor &color, const C2DRectangle &place)
        : CGraphicsLightWidget(new CBoxGraphics(color, place.GetSize()), true), m_mouse(name) {
        SetPosition(place.GetPosition());
    }
    CBoxGraphics &Box() { return dynamic_cast<CBoxGraphics &>(GetGraphics()); }
    IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    class CMouse : public CMouseTarget {
    public:
        explicit CMouse(std::string name) : CMouseTarget(nullptr), m_name(std::move(name)) {}
        // Writes the name and the x within the box, not within the window: a press at 20 on A,
        // which starts at 10, is noted as "A 10".
        void LeftDown(const IMouseEvent &event) override {
            g_presses.push_back(m_name + " " + std::to_string(event.GetPosition().x));
        }
        // Noted under a different text, so a press delivered as a double click would make the
        // comparison of the list fail.
        void LeftDoubleClick(const IMouseEvent &) override { g_presses.push_back(m_name + " double click"); }

    private:
        std::string m_name;
    };
    CMouse m_mouse;
};

// The host with its frames read back before the swap.
class CReadHost : public CGLLightWidgetAdapter {
public:
    using CGLLightWidgetAdapter::CGLLightWidgetAdapter;
    CGLFrame frame;

protected:
    // The base class paints the widgets in this step, so the frame has to be read after it; read
    // before, it would lack them.
    void PaintOverlay(const C2DRectangle &client) override {
        CGLLightWidgetAdapter::PaintOverlay(client);
        frame.Read(client.width, client.height);
    }
};

// A root backdrop (200 x 120, grey) holding A (red, 10, 10, 50, 50) and above it B (blue, 40, 40,
// 50, 50).
class GLLightWidgetHost : public ::testing::Test {
protected:
    GLLightWidgetHost() {
        auto *root = new LightWidgets::CGraphicsLightWidget(
            new CBackdropGraphics(CRGBColor(200, 200, 200), C2DSize(200, 120)), true);
        m_a = new CPressedBox("A", CRGBColor(255, 0, 0), C2DRectangle(10, 10, 50, 50));
        root->AddChild(m_a, true);
        // Added after A, so it lies above it; the two overlap from 40 to 60 in both directions.
        root->AddChild(new CPressedBox("B", CRGBColor(0, 0, 255), C2DRectangle(40, 40, 50, 50)), true);
        m_host = std::make_unique<CReadHost>(root, true);
        g_presses.clear();
    }
    void TearDown() override {
        // The host has to go before the count is read, since a window that still exists keeps its
        // overlay.
        m_host.reset();
        GUITest::PumpMessages();
        EXPECT_EQ(0, CGLCairoOverlay::GetLiveCount());
    }
    bool Create() { return m_host->CreateInParent(*GetWidgetOfWindow(m_window.Handle())); }
    void Paint() {
        // RDW_UPDATENOW paints before the call returns, so a test can look at the frame right
        // after Paint.
        RedrawWindow(m_host->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GUITest::PumpMessages();
    }

    CTestWindow m_window{240, 160};
    // Points into the tree held by the host, so it is valid just as long as m_host is.
    CPressedBox *m_a = nullptr;
    std::unique_ptr<CReadHost> m_host;
};

TEST_F(GLLightWidgetHost, DrawsTheWholeTreeWithCairoOverOpenGL) {
    ASSERT_TRUE(Create());
    ASSERT_NE(nullptr, m_host->GetContext());
    Paint();
    ASSERT_GE(m_host->frame.Reads(), 1);
    m_host->frame.Save("GLLightWidgetHost");
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), m_host->frame.At(20, 20)));
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 255), m_host->frame.At(45, 45))) << "B lies above A";
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 255), m_host->frame.At(85, 85)));
    // Outside both boxes, which end at 60 and 90, the backdrop shows; the next two points are its
    // first and last pixel, (199, 119) in 200 x 120.
    EXPECT_TRUE(NearGLColor(CRGBColor(200, 200, 200), m_host->frame.At(150, 100)));
    EXPECT_TRUE(NearGLColor(CRGBColor(200, 200, 200), m_host->frame.At(0, 0)));
    EXPECT_TRUE(NearGLColor(CRGBColor(200, 200, 200), m_host->frame.At(199, 119)));

    // Every paint draws the tree again, whatever it covers.
    m_a->Box().SetColor(CRGBColor(0, 255, 0));
    Paint();
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 255, 0), m_host->frame.At(20, 20)));
    // A's new colour must not cover B in the overlap: the drawing order is kept when a lower
    // widget changes.
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 255), m_host->frame.At(45, 45)));
}

TEST_F(GLLightWidgetHost, RoutesPressesAndTakesTheMouseOnlyOverItsWidgets) {
    ASSERT_TRUE(Create());
    // Without CS_DBLCLKS Windows sends a quick second press as another WM_LBUTTONDOWN, so none is
    // turned into a double click.
    EXPECT_EQ(0u, GetClassLongA(m_host->GetHandle(), GCL_STYLE) & CS_DBLCLKS) << "the window takes double clicks";
    SendMessageA(m_host->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageA(m_host->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    // The point (50, 50) lies in both boxes, and the one on top gets the press: B starts at 40,
    // hence "B 10", and A hears nothing.
    SendMessageA(m_host->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    SendMessageA(m_host->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    EXPECT_EQ((std::vector<std::string>{"A 10", "B 10"}), g_presses);
    EXPECT_TRUE(m_host->HitTestClient(C2DPoint(20, 20)));
    EXPECT_TRUE(m_host->HitTestClient(C2DPoint(85, 85)));
    EXPECT_FALSE(m_host->HitTestClient(C2DPoint(150, 100))) << "the backdrop lets the mouse through";
}

TEST_F(GLLightWidgetHost, KeepsOneOverlayPerWindowAcrossItsLife) {
    EXPECT_EQ(0, CGLCairoOverlay::GetLiveCount());
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(Create()) << "round " << round;
        EXPECT_EQ(1, CGLCairoOverlay::GetLiveCount()) << "round " << round;
        // Rounds 0, 3, 6 and 9 paint; the others destroy a window whose overlay this loop never
        // asked to draw, and both ways must free it.
        if (round % 3 == 0)
            Paint();
        m_host->Destroy();
        EXPECT_EQ(0, CGLCairoOverlay::GetLiveCount()) << "round " << round;
        // The host was the test window's one child, so no child may remain.
        EXPECT_EQ(nullptr, GetWindow(m_window.Handle(), GW_CHILD));
    }
    // The tree outlives the windows: a last one still draws it.
    ASSERT_TRUE(Create());
    Paint();
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), m_host->frame.At(20, 20)));
}

} // namespace GLLightWidgetAdapterTest
