// VIEW_3D and its 3-D objects in a real skin widget, drawn by Mesa: the view's start and exposures,
// the objects' places in the tree, the element errors, and GL_OBJECT_3D scripts, well-behaved or
// hostile, read back as pixels.
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/GLViews.h"
#include "SkinDrawing/SkinDrawingFixture.h"
#include "Support/GestureLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace View3DTest {

using namespace SkinUITest;

// Loads small skins holding a VIEW_3D into a widget and checks them by parameter value, by report
// text or by pixel. OpenReported comes first in each test, since the objects and the view's window
// belong to the skin it loads. Parameters are then looked up by the ids that the skin lists in
// EXPOSED_OBJECTS. The pixel test goes through Painted, which finds the view with ViewWindow,
// forces a paint and reads the result back.
class View3D : public ::testing::Test, public SkinDrawingTest::CSkinDrawingFixture {
protected:
    // The view's window among the skin's.
    HWND ViewWindow() {
        // Stays null when no window of the skin holds an OpenGL widget; callers have to check for
        // that.
        HWND found = nullptr;
        // The callback is a plain function pointer, so the lambda can't capture anything; the
        // address of the result travels through the LPARAM instead.
        EnumChildWindows(
            SkinWindow(),
            [](HWND window, LPARAM data) {
                if (!dynamic_cast<Wexel::GUI::OpenGL::COpenGLWidgetBase *>(Wexel::GUI::GetWidgetOfWindow(window)))
                    return TRUE;
                *reinterpret_cast<HWND *>(data) = window;
                // FALSE ends the enumeration, so with several views the first one found is
                // returned.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    // What the view shows after a paint, read from its front buffer.
    GUITest::CGLFrame Painted(const char *name) {
        // RDW_UPDATENOW has the window painted before the call returns, so the pixels read below
        // belong to this paint and not to an earlier one.
        RedrawWindow(ViewWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GUITest::PumpMessages();
        auto *view = dynamic_cast<Wexel::GUI::OpenGL::COpenGLWidgetBase *>(Wexel::GUI::GetWidgetOfWindow(ViewWindow()));
        GUITest::CGLFrame frame;
        if (!view) {
            // The function returns a value, which rules out the ASSERT macros; the failure is
            // recorded and an empty 0 by 0 frame is returned.
            ADD_FAILURE() << "no view";
            frame.Read(0, 0);
            return frame;
        }
        RECT client = {};
        GetClientRect(ViewWindow(), &client);
        // glFinish and the read act on the thread's current context, so the view's context has to
        // be current around both.
        view->MakeCurrent();
        glFinish();
        frame.Read(client.right, client.bottom, GL_BACK);
        view->DoneCurrent();
        frame.Save(name);
        return frame;
    }
};

TEST_F(View3D, StartsAtItsViewpointAndExposesItAndTheImplementationsNames) {
    const std::string exposed = "<EXPOSED_OBJECTS object_ids='v.x_ratio;v.y_ratio;v.z_ratio;v.transform.rx;"
                                "v.transform.ry;v.transform.rz;v.transform.tx;v.transform.ty;v.transform.tz;"
                                "v.vendor;v.renderer;v.version'/>";
    // The nine values stand in the order of the names array below: three ratios, three rotations,
    // three translations. The first case gives no attributes and so pins the defaults, such as -2
    // for transform.tz.
    struct CCase {
        const char *attributes;
        double values[9];
    } const cases[] = {
        {"", {1, 1, 1, 0, 0, 0, 0, 0, -2}},
        {"x_ratio='0.5' y_ratio='0.25' z_ratio='0.75' transform.rx='30' transform.ry='-45' transform.rz='90' "
         "transform.tx='1' transform.ty='-2' transform.tz='-5'",
         {0.5, 0.25, 0.75, 30, -45, 90, 1, -2, -5}},
    };
    const char *const names[] = {"v.x_ratio",      "v.y_ratio",      "v.z_ratio",
                                 "v.transform.rx", "v.transform.ry", "v.transform.rz",
                                 "v.transform.tx", "v.transform.ty", "v.transform.tz"};
    for (const CCase &test : cases) {
        ASSERT_TRUE(OpenReported("view-start", "<SKIN>" + exposed + "<VIEW_3D id='v' width='80' height='60' " +
                                                   test.attributes + "/></SKIN>"))
            << m_report;
        // The tolerance of 1e-4 allows for rounding on the way from the attribute to the
        // parameter.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(test.values[i], Value(names[i]), 1e-4) << names[i] << " " << test.attributes;
        // The view is the only sized element, so the skin takes its 80 by 60.
        EXPECT_EQ(C2DSize(80, 60), SkinSize());
        for (const char *text : {"v.vendor", "v.renderer", "v.version"}) {
            auto *string = Objects().GetConstString(text, false);
            ASSERT_NE(nullptr, string) << text;
            EXPECT_STRNE("", string->GetValue()) << text;
        }
    }
    // A transform parameter moves the view.
    Objects().GetParam("v.transform.rz", false)->SetValue(45);
    EXPECT_NEAR(45, Value("v.transform.rz"), 1e-4);
}

// A turn, a move or a reset of the view with the mouse is one gesture of every transform parameter:
// a link or a host sees it captured and released.
TEST_F(View3D, TheTransformParametersFollowTheViewsMouseGesture) {
    ASSERT_TRUE(OpenReported("view-gesture", "<SKIN><EXPOSED_OBJECTS object_ids='v.transform.rx;v.transform.tz'/>"
                                             "<VIEW_3D id='v' width='80' height='60' transform.rx='30'/></SKIN>"))
        << m_report;
    auto *rotation = Objects().GetParam("v.transform.rx", false);
    auto *depth = Objects().GetParam("v.transform.tz", false);
    ASSERT_TRUE(rotation && depth);
    // The logs are attached before the first mouse message, so they see each gesture from its
    // capture on.
    WexelTest::CGestureLog rotated(*rotation), moved(*depth);
    const HWND view = ViewWindow();
    ASSERT_NE(nullptr, view);
    // Button down and up come at the same point with no move between them, so the parameters are
    // captured and released but no value is logged.
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    EXPECT_TRUE(rotation->IsCaptured());
    SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    EXPECT_FALSE(rotation->IsCaptured());
    EXPECT_EQ((std::vector<std::string>{"capture", "release"}), rotated.Take()) << "a click turns nothing";
    EXPECT_EQ((std::vector<std::string>{"capture", "release"}), moved.Take());
    // Moves the rotation from its start of 30 to 60, so that the reset has something to change;
    // the Take after it drops the entry this makes.
    rotation->SetValue(60);
    rotated.Take();
    SendMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 30));
    SendMessageA(view, WM_RBUTTONUP, 0, MAKELPARAM(40, 30));
    const std::vector<std::string> reset = rotated.Take();
    // Guards the index 1 below. More than three entries are allowed: only the first, the second
    // and the last are pinned.
    ASSERT_GE(reset.size(), 3u);
    EXPECT_EQ("capture", reset.front());
    EXPECT_EQ("30", reset[1]) << "back to the view's start";
    EXPECT_EQ("release", reset.back());
}

// A 3-D object's position is three parameters: each reads its coordinate and moves the object
// along its own axis only.
TEST_F(View3D, AnObjectsPositionIsExposedPerAxis) {
    ASSERT_TRUE(OpenReported("view-position",
                             "<SKIN><EXPOSED_OBJECTS object_ids='c.x_position;c.y_position;c.z_position;c.visible'/>"
                             "<FORMULA_SURFACE id='s' formula='x * y'/><VIEW_3D width='40' height='40'>"
                             "<COLOR_SURFACE_3D id='c' surface_id='s' x_position='0.5' y_position='-0.25'"
                             " z_position='2'/></VIEW_3D></SKIN>"))
        << m_report;
    const char *const names[] = {"c.x_position", "c.y_position", "c.z_position"};
    // These values are exact in binary floating point, which is why they can be compared with
    // EXPECT_EQ and no tolerance.
    const double start[] = {0.5, -0.25, 2};
    for (int axis = 0; axis < 3; ++axis) {
        ASSERT_NE(nullptr, Objects().GetParam(names[axis], false)) << names[axis];
        EXPECT_EQ(start[axis], Value(names[axis])) << names[axis];
        // The position written in the skin is also the parameter's default, not just its first
        // value.
        EXPECT_EQ(start[axis], Objects().GetParam(names[axis], false)->GetInfo().GetDefault()) << names[axis];
    }
    // Moves y from -0.25 to 1.5; x and z must keep 0.5 and 2.
    Objects().GetParam("c.y_position", false)->SetValue(1.5);
    EXPECT_EQ(0.5, Value("c.x_position"));
    EXPECT_EQ(1.5, Value("c.y_position"));
    EXPECT_EQ(2, Value("c.z_position"));
    // ToText hands back an array that the caller owns and must free with delete[].
    char *text = nullptr;
    Objects().GetParam("c.visible", false)->GetInfo().GetValueToText().ToText(1, &text);
    EXPECT_STREQ("true", text);
    delete[] text;
}

TEST_F(View3D, APersistentViewpointKeepsTheTransformButNotTheRatios) {
    for (const char *persistent : {"true", "false"}) {
        ASSERT_TRUE(OpenReported("view-persistent",
                                 std::string("<SKIN><EXPOSED_OBJECTS object_ids='v.transform.rx;v.x_ratio'/>"
                                             "<VIEW_3D id='v' width='40' height='40' persistent_viewpoint='") +
                                     persistent + "'/></SKIN>"))
            << m_report;
        const auto &kept = Widget().GetSkinUI().GetSkinModel().GetPersistentObjects();
        // Compares two truths: with "true" the rotation must be among the persistent objects, with
        // "false" it must be absent. The ratio is absent in both cases.
        EXPECT_EQ(std::string(persistent) == "true", kept.GetParam("v.transform.rx", false) != nullptr) << persistent;
        EXPECT_EQ(nullptr, kept.GetParam("v.x_ratio", false)) << persistent;
    }
}

TEST_F(View3D, ElementsOutOfPlaceOrWithoutScriptAreReportedAndWhatFollowsStaysInPlace) {
    const char *const surface = "<FORMULA_SURFACE id='s' formula='x * y'/>";
    struct CCase {
        std::string body;
        bool loads;
        const char *message;
    } const cases[] = {
        {"<VIEW_3D><VIEW_3D/></VIEW_3D>", false, "Cannot instantiate a 3D viewer within another"},
        {std::string(surface) + "<COLOR_SURFACE_3D surface_id='s'/>", false,
         "Cannot create 3D Object outside of a 3D Viewer"},
        {"<GL_OBJECT_3D render_script='int x = 0;'/>", false, "Cannot create 3D Object outside of a 3D Viewer"},
        {"<VIEW_3D><GL_OBJECT_3D/></VIEW_3D>", false, "render_script attribute is empty"},
        // Skipped without scripts, pushing nothing: the surface after it is still in the view.
        {std::string(surface) + "<NO_SCRIPTS/><VIEW_3D><GL_OBJECT_3D render_script='int x = 0;'/>"
                                "<COLOR_SURFACE_3D surface_id='s'/></VIEW_3D>",
         true, "no script engine available, cannot use script."},
        // The refused view pushed nothing: the outer view is still the objects' container.
        {std::string(surface) + "<VIEW_3D><VIEW_3D/><COLOR_SURFACE_3D surface_id='s'/></VIEW_3D>", false,
         "Cannot instantiate a 3D viewer within another"},
    };
    // OpenReported clears the report before each load, so a message found here comes from this
    // case's skin.
    for (const CCase &test : cases) {
        EXPECT_EQ(test.loads, OpenReported("view-errors", "<SKIN>" + test.body + "</SKIN>")) << test.body;
        EXPECT_NE(std::string::npos, m_report.find(test.message)) << test.body << "\n" << m_report;
        // A skin that loads must not have complained about the surface that follows the skipped
        // script object, which shows that the view was still its container.
        if (test.loads) {
            EXPECT_EQ(std::string::npos, m_report.find("outside of a 3D Viewer")) << m_report;
        }
    }
    // The report is still that of the last case, which doesn't load and so missed the check in the
    // loop. Its surface comes after the refused inner view and must have found the outer one.
    EXPECT_EQ(std::string::npos, m_report.find("outside of a 3D Viewer")) << m_report;
}

TEST_F(View3D, TheColourSurfacesDrawStyleRunsFromPointsToSolid) {
    struct CCase {
        const char *attribute;
        double style;
    } const cases[] = {{"", 2},
                       {"draw_style='points'", 0},
                       {"draw_style='wireframe'", 1},
                       {"draw_style='solid'", 2},
                       {"draw_style='Points'", 2}};
    for (const CCase &test : cases) {
        ASSERT_TRUE(OpenReported("view-style", std::string("<SKIN><EXPOSED_OBJECTS object_ids='c.draw_style'/>"
                                                           "<FORMULA_SURFACE id='s' formula='x * y'/>"
                                                           "<VIEW_3D width='40' height='40'><COLOR_SURFACE_3D id='c' "
                                                           "surface_id='s' ") +
                                                   test.attribute + "/></VIEW_3D></SKIN>"))
            << m_report;
        EXPECT_EQ(test.style, Value("c.draw_style")) << test.attribute;
    }
    auto *style = Objects().GetParam("c.draw_style", false);
    EXPECT_EQ(0, style->GetInfo().GetMin());
    EXPECT_EQ(2, style->GetInfo().GetMax());
    char *text = nullptr;
    style->GetInfo().GetValueToText().ToText(0, &text);
    EXPECT_STREQ("points", text);
    delete[] text;
    style->SetValue(0);
    EXPECT_EQ(0, Value("c.draw_style")) << "points can be chosen";
}

TEST_F(View3D, AScriptObjectDrawsWithOpenGLAndHostileScriptsLeaveTheViewWhole) {
    // Each string becomes a GL_OBJECT_3D of its own, in this order. The scripts sit in XML
    // attributes, hence the escaped angle brackets. The last one never ends by itself, so the test
    // can finish only if the script is cut off.
    const std::string hostile[] = {
        // A script exception halfway through a primitive and pushes.
        "glPushMatrix(); glPushAttrib(GL_ALL_ATTRIB_BITS); glBegin(GL_LINES); array&lt;int&gt; a; a[3] = 1;",
        // Arrays shorter than the call reads.
        "glLightfv(GL_LIGHT0, GL_POSITION, array&lt;GLfloat&gt; = {1}); glMaterialfv(GL_FRONT, GL_DIFFUSE, "
        "array&lt;GLfloat&gt;());",
        // A matrix popped that was not the script's, a list left open, a colour and a scale left set.
        "glPopMatrix(); glPopMatrix(); glNewList(glGenLists(1), GL_COMPILE); glColor3f(0, 0, 1);",
        "glScalef(0.01, 0.01, 0.01); glMatrixMode(GL_PROJECTION); glLoadIdentity();",
        "while (true) {}",
    };
    // Sets its own colour but relies on the matrices it is given: under a leftover scale of 0.01
    // its base would shrink from 2 units to 0.02.
    const std::string triangle =
        "<GL_OBJECT_3D render_script='glColor3f(1, 0, 0); glBegin(GL_TRIANGLES); glVertex3f(-1, -1, 0);"
        "glVertex3f(1, -1, 0); glVertex3f(0, 1, 0); glEnd();'/>";
    ASSERT_TRUE(
        OpenReported("view-triangle", "<SKIN><VIEW_3D width='100' height='100'>" + triangle + "</VIEW_3D></SKIN>"))
        << m_report;
    // The triangle without any hostile neighbour is the reference for the later frames; the three
    // checks below make sure that it really shows red inside and black outside.
    const GUITest::CGLFrame alone = Painted("View3DTriangle");
    EXPECT_TRUE(GUITest::NearGLColor(CRGBColor(255, 0, 0), alone.At(50, 55)));
    EXPECT_TRUE(GUITest::NearGLColor(CRGBColor(0, 0, 0), alone.At(5, 5)));
    EXPECT_TRUE(GUITest::NearGLColor(CRGBColor(0, 0, 0), alone.At(95, 5)));

    // After the hostile scripts, twice: what they left is undone before the next paint as well.
    std::string skin = "<SKIN><VIEW_3D width='100' height='100'>";
    for (const std::string &script : hostile)
        skin += "<GL_OBJECT_3D render_script='" + script + "'/>";
    // The triangle comes last, so it is drawn after all five hostile scripts in the same paint.
    ASSERT_TRUE(OpenReported("view-hostile", skin + triangle + "</VIEW_3D></SKIN>")) << m_report;
    for (int paint = 0; paint < 2; ++paint) {
        const GUITest::CGLFrame after = Painted("View3DHostile");
        // Compares with the reference frame at the same points, so (30,70) and (70,70) need no
        // fixed colour: they only have to look as they did without the hostile scripts.
        for (const auto &[x, y] : {std::pair{50, 55}, {5, 5}, {95, 5}, {30, 70}, {70, 70}})
            EXPECT_TRUE(GUITest::NearGLColor(alone.At(x, y), after.At(x, y))) << paint << " at " << x << "," << y;
    }
}

} // namespace View3DTest
