/*
 * Shows a tree of 3D objects in a viewer and checks when changes ask for a repaint, how the
 * objects are drawn and that the tree is deleted with the viewer. The fixture puts a red and a
 * blue square in a group under the root and gives the root to the viewer. Repaint requests are
 * read from the window's update region, and colours from the frame copied before the swap. A
 * global counter, raised and lowered by the test objects, must be zero once the viewer is gone.
 */
#include "Wexel/Graphics/OpenGL/3DObject.h"
#include "Wexel/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/GLViews.h"
#include "GUI/Support/WindowPictures.h"
#include "Support/EventCounter.h"

#include <GL/glew.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace GUI3DObjectViewerTest {

using GUITest::CGLFrame;
using GUITest::CTestWindow;
using GUITest::NearGLColor;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;
using namespace Wexel::GUI::OpenGL;

// Counts squares and groups together; a leaked object leaves it above zero and one deleted twice
// would take it below.
int g_liveObjects = 0;

// A unit square of one colour drawn with the object's opacity; counts its draws.
class CSquare : public C3DObjectBase {
public:
    // The colour is kept without alpha, because the opacity can change later and is asked for at
    // each draw.
    CSquare(float r, float g, float b) : m_color{r, g, b} { ++g_liveObjects; }
    ~CSquare() override { --g_liveObjects; }
    int draws = 0;

protected:
    void DrawContent() override {
        ++draws;
        // The opacity goes in as alpha, so blending mixes the square with what was drawn before
        // it.
        glColor4f(m_color[0], m_color[1], m_color[2], GetOpacity());
        glBegin(GL_QUADS);
        glVertex3f(-0.5f, -0.5f, 0);
        glVertex3f(0.5f, -0.5f, 0);
        glVertex3f(0.5f, 0.5f, 0);
        glVertex3f(-0.5f, 0.5f, 0);
        glEnd();
    }

private:
    float m_color[3];
};

// Adds nothing but the count, so that the groups' deletion is checked along with that of the
// squares.
class CCountedGroup : public C3DCompositeObject {
public:
    CCountedGroup() { ++g_liveObjects; }
    ~CCountedGroup() override { --g_liveObjects; }
};

// The viewer with its frame read back before the swap.
class CReadViewer : public CGUI3DObjectViewer {
public:
    // Two units back, the unit square covers the middle of the 120 x 120 view, where Centre reads
    // its pixel.
    explicit CReadViewer(I3DObject *root) : CGUI3DObjectViewer(root) {
        SetSize(C2DSize(120, 120));
        SetTranslationZ(-2);
    }
    CGLFrame frame;

protected:
    void PaintOverlay(const Wexel::Core::C2DRectangle &client) override { frame.Read(client.width, client.height); }
};

// The raw pointers reach into the tree that the viewer owns; once m_viewer is reset they must not
// be used.
class ObjectViewer : public ::testing::Test {
protected:
    ObjectViewer() {
        m_root = new CCountedGroup;
        m_group = new CCountedGroup;
        m_red = new CSquare(1, 0, 0);
        m_blue = new CSquare(0, 0, 1);
        m_root->AddChild(m_group);
        m_group->AddChild(m_red);
        m_group->AddChild(m_blue);
        m_viewer = std::make_unique<CReadViewer>(m_root);
    }
    void TearDown() override {
        m_viewer.reset();
        EXPECT_EQ(0, g_liveObjects) << "the view's tree was not deleted once";
    }

    bool Create() { return m_viewer->CreateInParent(*GetWidgetOfWindow(m_window.Handle())); }
    // Whether the view has something to repaint; repaints it.
    bool TakeInvalidated() {
        // The update region has to be asked before the repaint, which empties it. FALSE keeps the
        // question from erasing the background.
        const bool invalidated = GetUpdateRect(m_viewer->GetHandle(), nullptr, FALSE) != 0;
        // Without RDW_INVALIDATE this paints just what is already pending, and so leaves a clean
        // window for the next step.
        RedrawWindow(m_viewer->GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
        GUITest::PumpMessages();
        return invalidated;
    }
    // Unlike TakeInvalidated, forces a repaint, so the colour is current whether or not a change
    // asked for one.
    CRGBColor Centre() {
        RedrawWindow(m_viewer->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GUITest::PumpMessages();
        return m_viewer->frame.At(60, 60);
    }

    CTestWindow m_window{200, 200};
    CCountedGroup *m_root;
    CCountedGroup *m_group;
    CSquare *m_red;
    CSquare *m_blue;
    std::unique_ptr<CReadViewer> m_viewer;
};

TEST_F(ObjectViewer, ChangesReachTheViewThroughVisibleBranchesOnly) {
    ASSERT_TRUE(Create());
    // Takes away the paint that creation left pending; otherwise the first step would seem to
    // cause it.
    TakeInvalidated();
    // The steps build on each other and cannot be reordered. While hidden, blue gets opacity 0.5
    // and depth 0.1, so setting 0.25 and then 0 once it is shown are real changes.
    struct CStep {
        const char *name;
        std::function<void()> change;
        bool redraws;
    } const steps[] = {
        {"hiding a child", [&] { m_blue->SetVisible(false); }, true},
        {"hiding it again", [&] { m_blue->SetVisible(false); }, false},
        {"the opacity of a hidden child", [&] { m_blue->SetOpacity(0.5f); }, false},
        {"the position of a hidden child", [&] { m_blue->SetPosition(0, 0, 0.1f); }, false},
        {"showing it", [&] { m_blue->SetVisible(true); }, true},
        {"the opacity of a visible child", [&] { m_blue->SetOpacity(0.25f); }, true},
        {"the same opacity", [&] { m_blue->SetOpacity(0.25f); }, false},
        {"the position of a visible child", [&] { m_blue->SetPosition(0, 0, 0); }, true},
        {"hiding the group", [&] { m_group->SetVisible(false); }, true},
        {"a child in the hidden group", [&] { m_red->SetOpacity(0.5f); }, false},
        // Adding a child notifies the group's own event, hidden or not, and the root passes it on.
        {"a child added to the hidden group", [&] { m_group->AddChild(new CSquare(0, 1, 0)); }, true},
        {"showing the group", [&] { m_group->SetVisible(true); }, true},
        {"a child added to the visible group", [&] { m_group->AddChild(new CSquare(0, 1, 0)); }, true},
    };
    // Each step ends with a repaint, so what it reports comes from its own change.
    for (const CStep &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(step.redraws, TakeInvalidated());
    }
}

TEST_F(ObjectViewer, DrawsChildrenAfterTheirParentInTheirOrderWithTheirOpacity) {
    ASSERT_TRUE(Create());
    // Both squares lie in the same plane, so it is the order of drawing that puts blue over red.
    m_blue->SetOpacity(0.5f);
    // Blue at half opacity over red: the two blended half and half.
    EXPECT_TRUE(NearGLColor(CRGBColor(128, 0, 128), Centre()));
    m_viewer->frame.Save("ObjectViewerBlend");
    // Centre has just painted, so this count includes that frame; it must not grow once blue is
    // hidden.
    const int blueDrawsShown = m_blue->draws;
    m_blue->SetVisible(false);
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), Centre()));
    EXPECT_EQ(blueDrawsShown, m_blue->draws);
    m_red->SetVisible(false);
    m_blue->SetVisible(true);
    // With red hidden, half of blue falls on the black background: 255 x 0.5 is about 128.
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 128), Centre()));
    // A hidden root draws nothing, and the view still clears its buffers.
    const int redDraws = m_red->draws, blueDraws = m_blue->draws;
    // Hiding the root must stop the draws below it even though blue itself is still visible, which
    // the two counts confirm.
    m_root->SetVisible(false);
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), Centre()));
    EXPECT_EQ(redDraws, m_red->draws);
    EXPECT_EQ(blueDraws, m_blue->draws);
}

TEST_F(ObjectViewer, APositionMovesTheObjectAndItsChildren) {
    ASSERT_TRUE(Create());
    m_blue->SetVisible(false);
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), Centre()));
    // The group moved a unit to the right takes the red square off the centre.
    m_group->SetPosition(1, 0, 0);
    // The red square now spans 0.5 to 1.5 units in x, so the centre shows the background and a
    // point to its right shows red.
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), Centre()));
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), m_viewer->frame.At(110, 60)));
}

TEST_F(ObjectViewer, AViewNeverCreatedStillDeletesItsTree) {
    // The root, the group and the two squares, made by the fixture without any window.
    EXPECT_EQ(4, g_liveObjects);
    // The teardown checks that every object of the tree went once.
}

} // namespace GUI3DObjectViewerTest
