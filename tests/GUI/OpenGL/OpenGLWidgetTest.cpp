/*
 * Drives the OpenGL view through its whole life: creation with a real context, painting, camera
 * changes by setter and by mouse, and destruction. A test view draws one red square, copies each
 * frame before the swap and counts live views and contexts. The fixture checks after each test
 * that both counts are zero and that no context was left current. Camera tests often use a view
 * without a window, since the setters, the wheel and the reset work without one. Two further views
 * override the choice of pixel format, to try creation without any format and with multisampling.
 */
#include "Wexel/GUI/OpenGL/OpenGLWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/GLViews.h"
#include "GUI/Support/WindowPictures.h"
#include "Support/EventCounter.h"

#include <GL/glew.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace OpenGLWidgetTest {

using GUITest::CGLFrame;
using GUITest::CHandMouseEvent;
using GUITest::CHandWheelEvent;
using GUITest::CTestWindow;
using GUITest::NearGLColor;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;
using namespace Wexel::GUI::OpenGL;

// Goes up in the constructor and down in the destructor, whether or not the view ever had a
// window.
int g_liveViews = 0;
// Goes up and down with the context notifications, so a context whose end is not announced shows
// as a leftover.
int g_liveContexts = 0;

// A view that draws a red square of side 1 at the origin and reads its frame back before the swap.
// Its window goes in its own teardown, so that the context's end reaches OnContextDestroying.
class CSquareView : public COpenGLWidget {
public:
    CSquareView() {
        ++g_liveViews;
        SetSize(C2DSize(160, 120));
    }
    ~CSquareView() override {
        // Virtual calls made from the base destructor would no longer reach this class, and
        // g_liveContexts would stay up. Destroying here is also fine for a view that never had a
        // window, as several tests have.
        Destroy();
        --g_liveViews;
    }
    CGLFrame frame;
    int scenes = 0;

protected:
    void DrawScene() override {
        ++scenes;
        glColor4f(1, 0, 0, 1);
        glBegin(GL_QUADS);
        glVertex3f(-0.5f, -0.5f, 0);
        glVertex3f(0.5f, -0.5f, 0);
        glVertex3f(0.5f, 0.5f, 0);
        glVertex3f(-0.5f, 0.5f, 0);
        glEnd();
    }
    // Called after the scene is drawn and before the swap, while the frame can still be read.
    void PaintOverlay(const Wexel::Core::C2DRectangle &client) override { frame.Read(client.width, client.height); }
    void OnContextCreated() override { ++g_liveContexts; }
    void OnContextDestroying() override { --g_liveContexts; }
};

class OpenGLView : public ::testing::Test {
protected:
    // Runs after the test's own variables are gone, so views held there must already have been
    // destroyed.
    void TearDown() override {
        GUITest::PumpMessages();
        EXPECT_EQ(0, g_liveViews) << "views left alive";
        EXPECT_EQ(0, g_liveContexts) << "rendering contexts left";
        EXPECT_EQ(nullptr, wglGetCurrentContext()) << "a context left current";
    }

    // A view made at the square's default viewpoint, two units away.
    std::unique_ptr<CSquareView> MakeView() {
        auto view = std::make_unique<CSquareView>();
        view->SetTranslationZ(-2);
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT;
        // callers that need the context check it themselves.
        EXPECT_TRUE(view->CreateInParent(m_top));
        return view;
    }

    static void Paint(CSquareView &view) {
        // Invalidates the whole window and paints it at once, so the frame is ready when Paint
        // returns.
        RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GUITest::PumpMessages();
    }

    CTestWindow m_window{320, 240};
    // Taken from m_window's handle while the members are initialised, so it has to be declared
    // after it.
    IWidget &m_top = *GetWidgetOfWindow(m_window.Handle());
};

TEST_F(OpenGLView, RendersThroughARealContextAndReadsBack) {
    auto view = MakeView();
    ASSERT_NE(nullptr, view->GetContext()) << "no rendering context: the display offers no GLX";
    EXPECT_STRNE("", view->GetVendor());
    EXPECT_STRNE("", view->GetRenderer());
    EXPECT_STRNE("", view->GetVersion());
    // The context is made current just for the work at hand: creation gives it up again, and so
    // does the painting below.
    EXPECT_EQ(nullptr, wglGetCurrentContext());

    Paint(*view);
    ASSERT_GE(view->frame.Reads(), 1);
    EXPECT_EQ(nullptr, wglGetCurrentContext());
    view->frame.Save("OpenGLView");
    // The square, two units away under a 45 degree field, covers the middle of the view; the
    // cleared buffer is black around it.
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), view->frame.At(80, 60)));
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), view->frame.At(5, 5)));
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), view->frame.At(154, 114)));

    // Farther away, the square shrinks away from a point it covered near its edge (its edge lies at
    // 0.5 / (2 tan 22.5 degrees x 4 / 3) of the half width, 36 pixels from the centre).
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), view->frame.At(80 + 30, 60)));
    view->SetTranslationZ(-6);
    Paint(*view);
    // At six units the edge is 36 / 3 = 12 pixels from the centre, so the point 30 pixels out is
    // now black while the centre stays red.
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), view->frame.At(80 + 30, 60)));
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), view->frame.At(80, 60)));
}

// The view has no window here: the camera is at its defaults, and the vendor is an empty string
// rather than null.
TEST_F(OpenGLView, StartsAtTheDefaultCamera) {
    CSquareView view;
    EXPECT_EQ(0.0f, view.GetTranslationX());
    EXPECT_EQ(0.0f, view.GetTranslationY());
    EXPECT_EQ(0.0f, view.GetTranslationZ());
    EXPECT_EQ(0.0f, view.GetRotationX());
    EXPECT_EQ(0.0f, view.GetRotationY());
    EXPECT_EQ(0.0f, view.GetRotationZ());
    EXPECT_EQ(1.0f, view.GetXRatio());
    EXPECT_EQ(1.0f, view.GetYRatio());
    EXPECT_EQ(1.0f, view.GetZRatio());
    EXPECT_STREQ("", view.GetVendor());
    EXPECT_EQ(nullptr, view.GetContext());
}

TEST_F(OpenGLView, RotationsAreSetInDegreesAndKeptInRadians) {
    CSquareView view;
    WexelTest::CEventCounter changes(view.GetRotationXChangedEvent());
    view.SetRotationX(90);
    EXPECT_EQ(1, changes.Count());
    EXPECT_FLOAT_EQ(90.0f, view.GetRotationX());
    // The angle went from degrees to radians and back, and setting that result must still count as
    // no change.
    view.SetRotationX(view.GetRotationX());
    EXPECT_EQ(1, changes.Count()) << "the same angle again changed the rotation";
    view.SetRotationY(-45);
    EXPECT_FLOAT_EQ(-45.0f, view.GetRotationY());
    // Still one, since turning about Y must not notify the X event.
    EXPECT_EQ(1, changes.Count());
}

TEST_F(OpenGLView, WheelZoomsBetweenItsLimits) {
    // A step moves the view by 0.3, or by 0.03 with shift, and a positive step moves it away: -2
    // becomes -2.3 or -2.03, and three steps back give -1.1. The range is -10 to 0: 34 steps would
    // reach -10.2 and stop at -10.
    struct CCase {
        const char *name;
        float start;
        int steps;
        bool shift;
        int repeats;
        float expected;
    } const cases[] = {
        {"toward the user stops at 0", 0, -1, false, 10, 0},
        {"away stops at -10", 0, 1, false, 34, -10},
        {"one step", -2, 1, false, 1, -2.3f},
        {"one fine step", -2, 1, true, 1, -2.03f},
        {"several steps at once", -2, -3, false, 1, -1.1f},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CSquareView view;
        view.SetTranslationZ(test.start);
        WexelTest::CEventCounter captures(view.GetCapture().GetCaptureEvent());
        WexelTest::CEventCounter releases(view.GetCapture().GetReleaseEvent());
        for (int i = 0; i < test.repeats; ++i)
            view.GetMouseTarget().Wheel(CHandWheelEvent(test.steps, test.shift));
        EXPECT_NEAR(test.expected, view.GetTranslationZ(), 1e-5);
        // Each wheel event takes the mouse and gives it back, even when the zoom is at its limit:
        // the first case stays at 0 and still counts ten.
        EXPECT_EQ(test.repeats, captures.Count());
        EXPECT_EQ(test.repeats, releases.Count());
        EXPECT_FALSE(view.GetCapture().IsCaptured());
    }
}

TEST_F(OpenGLView, RightPressResetsTheViewAndNotifiesEveryCameraEvent) {
    CSquareView view;
    // X translation and X rotation get no default of their own and go back to 0; the two values
    // set here are where the reset must bring Z and the Y rotation.
    view.SetDefaultTranslationZ(-2);
    view.SetDefaultRotationY(30);
    view.SetTranslationX(1);
    view.SetRotationX(10);
    // The counters start after the camera has been set up, so they see the resets alone. Being
    // declared after the view, they also go before its events do.
    std::vector<std::unique_ptr<WexelTest::CEventCounter>> counters;
    for (Wexel::Core::IEventProvider *event :
         {&view.GetTranslationXChangedEvent(), &view.GetTranslationYChangedEvent(), &view.GetTranslationZChangedEvent(),
          &view.GetRotationXChangedEvent(), &view.GetRotationYChangedEvent(), &view.GetRotationZChangedEvent()})
        counters.push_back(std::make_unique<WexelTest::CEventCounter>(*event));
    WexelTest::CEventCounter captures(view.GetCapture().GetCaptureEvent());

    // Each press notifies all six events once, also for values that did not change, such as the Z
    // rotation, and again on the second press when nothing changes at all.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press == 1 ? "away from the defaults" : "already at the defaults");
        view.GetMouseTarget().RightDown(CHandMouseEvent(10, 10));
        for (auto &counter : counters)
            EXPECT_EQ(press, counter->Count());
        EXPECT_EQ(press, captures.Count());
        EXPECT_FALSE(view.GetCapture().IsCaptured());
        EXPECT_EQ(0.0f, view.GetTranslationX());
        EXPECT_EQ(-2.0f, view.GetTranslationZ());
        EXPECT_EQ(0.0f, view.GetRotationX());
        EXPECT_FLOAT_EQ(30.0f, view.GetRotationY());
    }
}

TEST_F(OpenGLView, ControlDragPansAndLeavesTheRotation) {
    auto view = MakeView();
    WexelTest::CEventCounter rotations(view->GetRotationYChangedEvent());
    IMouseTarget &mouse = view->GetMouseTarget();
    mouse.LeftDown(CHandMouseEvent(80, 60, true));
    EXPECT_TRUE(view->GetCapture().IsCaptured());
    mouse.Drag(CHandMouseEvent(100, 70, true));
    // 20 pixels right and 10 down, at two units away: right and down in the scene's plane.
    EXPECT_GT(view->GetTranslationX(), 0.1f);
    EXPECT_LT(view->GetTranslationY(), -0.05f);
    // The drag was twice as wide as it was high, so X is twice Y; the signs differ because window
    // y grows downward and scene y upward.
    EXPECT_NEAR(2 * view->GetTranslationY(), -view->GetTranslationX(), 1e-3);
    const float x = view->GetTranslationX();
    // Goes back to the point of the press, so the translation must return to zero instead of
    // piling up.
    mouse.Drag(CHandMouseEvent(80, 60, false, true));
    EXPECT_NEAR(0.0f, view->GetTranslationX(), 1e-4) << "a drag with both buttons pans too; from " << x;
    mouse.LeftUp(CHandMouseEvent(80, 60, true));
    EXPECT_FALSE(view->GetCapture().IsCaptured());
    EXPECT_EQ(0, rotations.Count());
    EXPECT_EQ(0.0f, view->GetRotationX());
    EXPECT_EQ(0.0f, view->GetRotationY());
    // Panning must leave no context current, just as painting does.
    EXPECT_EQ(nullptr, wglGetCurrentContext());
}

TEST_F(OpenGLView, DragTurnsTheViewWithTheTrackball) {
    auto view = MakeView();
    WexelTest::CEventCounter rotations(view->GetRotationYChangedEvent());
    IMouseTarget &mouse = view->GetMouseTarget();
    mouse.LeftDown(CHandMouseEvent(80, 60));
    // A drag to the point of the press itself: no angle, so no notification.
    mouse.Drag(CHandMouseEvent(80, 60));
    EXPECT_EQ(0, rotations.Count()) << "a drag that does not move turned the view";
    mouse.Drag(CHandMouseEvent(100, 60));
    mouse.LeftUp(CHandMouseEvent(100, 60));
    // A drag to the right turns the scene about the vertical axis, by the arc between the two
    // trackball points (acos of the z of (2 * 20 / 159, 0, z)); the angles kept are those of the
    // inverse rotation.
    EXPECT_EQ(1, rotations.Count());
    // The sideways part is 40 / 159 = 0.2516, and the arc with that sine is 14.57 degrees; the
    // sign is negative because the inverse rotation is kept.
    EXPECT_NEAR(-14.57f, view->GetRotationY(), 0.05f);
    EXPECT_NEAR(0.0f, view->GetRotationX(), 1e-3);
    EXPECT_NEAR(0.0f, view->GetRotationZ(), 1e-3);
    EXPECT_EQ(0.0f, view->GetTranslationX());

    // Without a press first, a drag does nothing.
    mouse.Drag(CHandMouseEvent(140, 60));
    EXPECT_EQ(1, rotations.Count());
}

TEST_F(OpenGLView, ManyViewsMadeAndDestroyedLeaveNothingBehind) {
    for (int round = 0; round < 25; ++round) {
        auto view = MakeView();
        ASSERT_NE(nullptr, view->GetContext()) << "round " << round;
        EXPECT_EQ(1, g_liveContexts);
        // Every fifth round paints; the others go from creation straight to destruction, and both
        // must free the context.
        if (round % 5 == 0)
            Paint(*view);
        view.reset();
        EXPECT_EQ(0, g_liveContexts);
        EXPECT_EQ(nullptr, GetWindow(m_window.Handle(), GW_CHILD)) << "round " << round;
    }
    auto view = MakeView();
    // Destroyed by hand here and once more by the destructor; the second time must do nothing, or
    // the context count would drop below zero in the teardown.
    view->Destroy();
    EXPECT_EQ(nullptr, view->GetContext());
    EXPECT_EQ(0, g_liveContexts);
}

// A view whose device context offers no pixel format at all.
class CFormatlessView : public CSquareView {
protected:
    // Zero is how ChoosePixelFormat reports failure, and real format numbers start at 1.
    int ChoosePixelFormatFor(HDC__ *) override { return 0; }
};

TEST_F(OpenGLView, AViewWithoutAPixelFormatFailsCleanly) {
    CFormatlessView view;
    // The window exists before a format can be chosen for it, so a failed creation has to take it
    // away again: no handle, no context and no child left in the parent.
    EXPECT_FALSE(view.CreateInParent(m_top));
    EXPECT_EQ(nullptr, view.GetHandle());
    EXPECT_EQ(nullptr, view.GetContext());
    EXPECT_EQ(0, g_liveContexts);
    EXPECT_EQ(nullptr, GetWindow(m_window.Handle(), GW_CHILD));
}

// A view that answers the multisampled formats as told, with the format of its first window, and
// writes down the samples asked for and the windows it made.
class CMultisamplingView : public CSquareView {
public:
    // The two flags say whether a request for four and for two samples succeeds.
    CMultisamplingView(bool four, bool two) : m_four(four), m_two(two) {}
    std::vector<int> asked;
    int windows = 0;

    void DispatchNativeEvent(const INativeEvent &event) override {
        // WM_CREATE comes once per window, so this counts how often creation started over; the
        // event is then passed on as usual.
        if (event.GetMessageId() == WM_CREATE)
            ++windows;
        CSquareView::DispatchNativeEvent(event);
    }

protected:
    bool ChooseMultisampledFormat(HDC__ *dc, int samples, int &format) override {
        asked.push_back(samples);
        // Returns the format the window already has, so the second window can surely be made with
        // it. The frame is therefore not truly multisampled; what is tested is the order of
        // requests.
        format = GetPixelFormat(dc);
        return samples == 4 ? m_four : m_two;
    }

private:
    bool m_four;
    bool m_two;
};

TEST_F(OpenGLView, MultisamplingAsksForFourThenTwoSamplesAndMakesTheWindowAgain) {
    // Four samples are asked for first, and two just when four is refused. Success makes a second
    // window, because Windows lets a window's pixel format be set once only; when both are refused
    // the first window is kept, with 0 samples.
    struct CCase {
        const char *name;
        bool four, two;
        std::vector<int> asked;
        int samples;
        int windows;
    } const cases[] = {
        {"four", true, true, {4}, 4, 2},
        {"two", false, true, {4, 2}, 2, 2},
        {"none", false, false, {4, 2}, 0, 1},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CMultisamplingView view(test.four, test.two);
        view.SetTranslationZ(-2);
        ASSERT_TRUE(view.CreateInParent(m_top));
        EXPECT_EQ(test.asked, view.asked) << "the driver offers no multisampling extension";
        EXPECT_EQ(test.samples, view.GetSamples());
        EXPECT_EQ(test.windows, view.windows);
        // One context even where two windows were made: the first window's context must have been
        // ended and announced before the test gets here.
        EXPECT_EQ(1, g_liveContexts);
        RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GUITest::PumpMessages();
        ASSERT_GE(view.frame.Reads(), 1);
        // The camera was set before creation, so the square in the middle shows that the window
        // made last draws with it.
        EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), view.frame.At(80, 60)));
    }
}

} // namespace OpenGLWidgetTest
