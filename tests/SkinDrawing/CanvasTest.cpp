// CANVAS in a real skin widget: its render script draws at every paint through "Wx::Graphics",
// "<id>.Invalidate" paints it again, and neither a hostile script nor a skin without scripts harms
// the editor or the elements that follow.
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/CurrentDrawSurface.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/SkinDrawing/Canvas/ScriptCanvasGraphics.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include "SkinDrawing/SkinDrawingFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

namespace CanvasTest {

using namespace SkinUITest;
using Wexel::AppEngine::CScriptCanvasGraphics;

class Canvas : public ::testing::Test, public SkinDrawingTest::CSkinDrawingFixture {};

// A blue canvas with a red bar, which counts its paints.
const char *const kScopeScript = "Wx::Graphics::Context@ c = Wx::Graphics::GetCurrentContext();"
                                 "c.source.SetRGB(0, 0, 1); c.Paint(); c.path.Rectangle(10, 10, 20, 10);"
                                 "c.source.SetRGB(1, 0, 0); c.FillPath(); paints += 1;";

TEST_F(Canvas, TheRenderScriptDrawsEveryPaintAndInvalidatePaintsAgain) {
    ASSERT_TRUE(OpenReported("canvas-scope", std::string("<SKIN background_color='#FFFFFF'>"
                                                         "<EXPOSED_OBJECTS object_ids='scope.Invalidate'/>"
                                                         "<PARAM id='paints' max='100000'/><ROW margin='5'>"
                                                         "<CANVAS id='scope' width='40' height='30' requires='paints' "
                                                         "render_script='") +
                                                 kScopeScript + "'/></ROW></SKIN>"))
        << m_report;
    CWindowPicture picture(SkinWindow(), "CanvasScope");
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(7, 7)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(20, 20)));
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(40, 30)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 255), picture.At(50, 20)));
    const double painted = Value("paints");
    EXPECT_GE(painted, 1);

    auto *invalidate = Objects().GetAction("scope.Invalidate", false);
    ASSERT_NE(nullptr, invalidate);
    EXPECT_STREQ("Invalidate", invalidate->GetInfo().GetName());
    invalidate->Execute();
    UpdateWindow(SkinWindow());
    GUITest::PumpMessages();
    EXPECT_GT(Value("paints"), painted);
}

TEST_F(Canvas, HostileRenderScriptsEndWithoutHarmingTheEditor) {
    WriteFile("canvas-hostile.as", "Wx::Graphics::Context@ kept;\n");
    const std::string hostile[] = {
        // A null handle, a script exception.
        "Wx::Graphics::Bitmap@ b; b.BuildContext();",
        // Past the time budget.
        "while (true) {}",
        // A context kept from an earlier paint.
        "if (kept !is null) kept.Paint(); @kept = Wx::Graphics::GetCurrentContext();",
        // Unbalanced states and a nested paint of its own.
        "Wx::Graphics::GetCurrentContext().RestoreState(); Wx::Graphics::GetCurrentContext().SaveState();"
        "Wx::Graphics::GetCurrentContext().transform.Translate(100, 100);",
    };
    std::string skin = "<SKIN background_color='#FFFFFF'><SCRIPT src='canvas-hostile.as'/>"
                       "<EXPOSED_OBJECTS object_ids='h0.Invalidate;h1.Invalidate;h2.Invalidate;h3.Invalidate;"
                       "scope.Invalidate'/><PARAM id='paints' max='100000'/><ROW margin='5' spacing='2'>";
    for (std::size_t i = 0; i < std::size(hostile); ++i)
        skin += "<CANVAS id='h" + std::to_string(i) + "' width='10' height='10' render_script='" + hostile[i] + "'/>";
    skin += std::string("<CANVAS id='scope' width='40' height='30' requires='paints' render_script='") + kScopeScript +
            "'/></ROW></SKIN>";
    ASSERT_TRUE(OpenReported("canvas-hostile", skin)) << m_report;
    for (int paint = 0; paint < 2; ++paint) {
        for (const char *canvas :
             {"h0.Invalidate", "h1.Invalidate", "h2.Invalidate", "h3.Invalidate", "scope.Invalidate"})
            Objects().GetAction(canvas, false)->Execute();
        CWindowPicture picture(SkinWindow(), "CanvasHostile");
        // The well-behaved canvas after them draws where the layout put it.
        EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(55, 7)));
        EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(68, 20)));
    }
    EXPECT_GE(Value("paints"), 2);
    EXPECT_EQ(nullptr, Wexel::Graphics::GetCurrentDrawSurface());
}

TEST_F(Canvas, WithoutScriptEngineACanvasIsSkippedAndTheFollowingSiblingsStayInPlace) {
    WritePicture("canvas-red.png", C2DSize(20, 20), CRGBColor(255, 0, 0));
    // The picture after the skipped canvas is in the row, inside its margin: were the row's cell
    // taken off by the canvas's end, it would sit at the skin's corner.
    ASSERT_TRUE(OpenReported("canvas-no-scripts", "<SKIN background_color='#FFFFFF'><NO_SCRIPTS/><ROW margin='5'>"
                                                  "<CANVAS width='10' height='10' render_script='int x = 0;'/>"
                                                  "<IMAGE image='canvas-red.png'/></ROW></SKIN>"))
        << "a warning, not an error: " << m_report;
    EXPECT_NE(std::string::npos, m_report.find("No script engine available, cannot use script canvas.")) << m_report;
    CWindowPicture picture(SkinWindow(), "CanvasNoScripts");
    EXPECT_EQ(C2DSize(30, 30), SkinSize());
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 255), picture.At(2, 2)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(6, 6)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(24, 24)));
}

TEST_F(Canvas, ACanvasWithoutRenderScriptFailsTheLoad) {
    for (const char *canvas : {"<CANVAS width='10' height='10'/>", "<CANVAS render_script=''/>"}) {
        EXPECT_FALSE(OpenReported("canvas-empty", std::string("<SKIN><ROW>") + canvas + "</ROW></SKIN>")) << canvas;
        EXPECT_NE(std::string::npos, m_report.find("render_script attribute is empty")) << m_report;
    }
}

// The canvas's drawable: mouse and opacity as the element asked, and nothing drawn once the skin
// disconnected it.
TEST(ScriptCanvasGraphics, AnswersWhatTheElementAskedAndForgetsItsScriptAtDisconnect) {
    struct CCounter : Wexel::Core::ICommand {
        void Execute() override {
            ++runs;
            current = Wexel::Graphics::GetCurrentDrawSurface();
        }
        int runs = 0;
        Wexel::Graphics::IDrawSurface *current = nullptr;
    } script;
    Wexel::Graphics::CDIBBitmap bitmap(C2DSize(4, 4), 32);
    std::unique_ptr<Wexel::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    for (bool flag : {false, true}) {
        CScriptCanvasGraphics canvas(&script, flag);
        canvas.SetScriptHandlesOpacity(flag);
        EXPECT_EQ(flag, canvas.HitTest({100, -3}));
        EXPECT_EQ(flag, canvas.SetOpacity(0.5));
        EXPECT_TRUE(canvas.IsTransparent());
        script.runs = 0;
        canvas.Draw(*surface);
        EXPECT_EQ(1, script.runs);
        EXPECT_EQ(surface.get(), script.current);
        EXPECT_EQ(nullptr, Wexel::Graphics::GetCurrentDrawSurface());
        canvas.Disconnect();
        canvas.Draw(*surface);
        EXPECT_EQ(1, script.runs);
    }
}

} // namespace CanvasTest
