// A skin with a script-drawn canvas beside a 3-D view of the effect's own data: the distortion's
// transfer curve swept over its Drive, as a colour surface on a grid. Both pictures are saved.
#include "PluginsFilters/Quarvex/Quarvex.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/Math/Functions/SweptCurvesFunction.h"

#include "Audio/DSP/Support/BlockDriver.h"
#include "GUI/Support/GLViews.h"
#include "SkinDrawing/SkinDrawingFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace EffectViewsTest {

using namespace SkinUITest;
using Wexel::DataModel::Objects::CParamInfo;

// The stereo chain's transfer curve at Drive 0 to 7, one curve per unit of Drive, as a surface:
// x the Drive, y the input level, z the output level.
Wexel::Math::CSweptCurvesFunction SweptTransferCurve() {
    // The curves come from the effect's own chain: its parameters are set through the driver, and
    // its output curves are read back after each change of Drive.
    PluginsFilters::CStereoQuarvex chain;
    DSPTest::CBlockDriver driver(chain);
    Wexel::Audio::DSP::CFilterSetup setup;
    setup.maxBlockSize = 256;
    driver.Initialize(44100, setup);
    // Finds a parameter by its name. An unknown name records a failure and yields 0, so the run
    // goes on with the first parameter but the test is already failed.
    auto index = [&](const char *name) {
        const auto &infos = chain.GetInputParamInfos();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::strcmp(infos.GetAt(i).GetName(), name) == 0)
                return i;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    };
    // The positive and negative points differ, which makes the transfer curve asymmetric about the
    // origin.
    for (auto [name, value] : {std::pair{"X+ Down", 0.2},
                               {"Y+ Down", 0.6},
                               {"X+ Up", 0.6},
                               {"Y+ Up", 0.85},
                               {"X- Down", -0.3},
                               {"Y- Down", -0.5}})
        driver.SetParam(index(name), value);
    Wexel::Math::CSweptCurvesFunction swept;
    swept.SetCapacity(8);
    // Drive falls from 7 to 0 while the position given to AddCurve rises from 0 to 7, so the curve
    // for Drive 7 is added first, at 0.
    for (int drive = 7; drive >= 0; --drive) {
        // The order matters: the new Drive is set and applied, and the output data updated, before
        // the curve is read for this step.
        driver.SetParam(index("Drive"), drive);
        driver.ApplyNow();
        chain.UpdateOutputData();
        const auto &infos = chain.GetOutputCurveInfos();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::strcmp(infos.GetAt(i).GetName(), "Full Response") == 0)
                swept.AddCurve(7 - drive, chain.GetOutputCurves().GetValue(i));
    }
    return swept;
}

class EffectViews : public ::testing::Test, public SkinDrawingTest::CSkinDrawingFixture {
protected:
    // The row takes 8 + 160 + 8 + 240 + 8 = 424 by 8 + 200 + 8 = 216, which fits in this size.
    EffectViews() : CSkinDrawingFixture(440, 240) {}
};

TEST_F(EffectViews, AScriptCanvasAndTheTransferCurveOverDriveIn3D) {
    // The script stands in a single-quoted XML attribute, so it may hold no single quote and must
    // write its less-than sign as an entity. The line starts at x 14, where (14 - 80) / 22 = -3
    // matches the tanh(-3.0) of MoveTo. The circle is cleared first, since filling keeps the path
    // and the stroke would outline it too.
    const char *const logo =
        "Wx::Graphics::Context@ c = Wx::Graphics::GetCurrentContext();"
        "Wx::Graphics::GradientDrawPattern@ g = c.patterns.NewRadialGradient(80, 80, 10, 80, 80, 78);"
        "g.AddColorStopRGB(0, 1, 0.69, 0.13); g.AddColorStopRGB(1, 0.13, 0.25, 0.75); g.SelectAsSource();"
        "c.path.Arc(80, 80, 76, 0, 360); c.FillPath(); c.path.Clear();"
        "c.settings.lineWidth = 4; c.source.SetRGB(1, 1, 1);"
        "c.path.MoveTo(14, 80 - 50 * tanh(-3.0));"
        "for (int x = 14; x &lt;= 146; x += 2) c.path.LineTo(x, 80 - 50 * tanh((x - 80) / 22.0));"
        "c.StrokePath();";
    ASSERT_TRUE(OpenReported(
        "effect-views",
        std::string("<SKIN background_color='#202830'><SURFACE id='transfer'/><ROW margin='8' spacing='8'>"
                    "<CANVAS width='160' height='160' render_script='") +
            logo +
            "'/><VIEW_3D width='240' height='200' transform.rx='-60' transform.rz='-40' transform.tz='-1.9'>"
            "<COLOR_SURFACE_3D surface_id='transfer' low_color='#2040C0' high_color='#FFB020' "
            "x_position='-0.5' y_position='-0.5' z_position='-0.25' draw_style='solid'/></VIEW_3D>"
            "</ROW></SKIN>"))
        << m_report;
    auto *surface = dynamic_cast<Wexel::DataModel::Objects::CCaptureSurface *>(Objects().GetSurface("transfer", false));
    ASSERT_NE(nullptr, surface);
    // The Drive range 0 to 7 matches the positions of the eight curves.
    surface->GetInfoRecord().SetXInfo(CParamInfo(1, 0, 7, 0, "Drive", nullptr, nullptr));
    surface->GetInfoRecord().SetYInfo(CParamInfo(2, -1, 1, 0, "In", nullptr, nullptr));
    surface->GetInfoRecord().SetZInfo(CParamInfo(2, -1, 1, 0, "Out", nullptr, nullptr));
    surface->SetValue(SweptTransferCurve());

    CWindowPicture picture(SkinWindow(), "EffectViewsSkin");
    // The canvas: the gradient's warm centre under the white curve's middle, its cold rim.
    EXPECT_TRUE(NearColor(CRGBColor(32, 40, 48), picture.At(3, 3)));
    // The canvas starts at (8, 8), so this is its point (80, 100), 20 from the gradient's centre.
    // That is 10 / 68 of the way between the two radii, which leaves red at about 222.
    EXPECT_GT(picture.At(8 + 80, 8 + 100).r, 200);
    EXPECT_GT(picture.At(8 + 80, 8 + 6).b, picture.At(8 + 80, 8 + 6).r);

    HWND view = nullptr;
    // Finds the first child window that has an OpenGL widget; returning FALSE ends the search. A
    // callback for Windows cannot capture, so the result travels through the LPARAM.
    EnumChildWindows(
        SkinWindow(),
        [](HWND window, LPARAM data) {
            if (!dynamic_cast<Wexel::GUI::OpenGL::COpenGLWidgetBase *>(Wexel::GUI::GetWidgetOfWindow(window)))
                return TRUE;
            *reinterpret_cast<HWND *>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&view));
    ASSERT_NE(nullptr, view);
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GUITest::PumpMessages();
    auto *gl = dynamic_cast<Wexel::GUI::OpenGL::COpenGLWidgetBase *>(Wexel::GUI::GetWidgetOfWindow(view));
    GUITest::CGLFrame frame;
    // OpenGL calls act on the current context, so it is made current before the frame is finished
    // and read, and released after.
    gl->MakeCurrent();
    glFinish();
    frame.Read(240, 200, GL_BACK);
    gl->DoneCurrent();
    frame.Save("EffectViewsSurface");
    // The surface spans its colours, from the low colour where the curve is low to the high one.
    int warm = 0;
    int cold = 0;
    for (int y = 0; y < 200; y += 4)
        for (int x = 0; x < 240; x += 4) {
            const CRGBColor color = frame.At(x, y);
            // Every fourth pixel both ways gives 3000 samples. The high colour (255, 176, 32)
            // counts as warm and the low one (32, 64, 192) as cold; the skin's background (32, 40,
            // 48) is neither.
            warm += color.r > 200 && color.b < 100;
            cold += color.b > 150 && color.r < 100;
        }
    EXPECT_GT(warm, 20);
    EXPECT_GT(cold, 20);
}

} // namespace EffectViewsTest
