// The effect's own curves as an editor shows them: its transfer curve and its input equaliser's
// response, each on a curve graph over its curve grid with both curve rulers, in a real window.
#include "PluginsFilters/Quarvex/Quarvex.h"
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"

#include "Audio/DSP/Support/BlockDriver.h"
#include "DataModel/GUIWidgets/Support/WidgetDriving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace EffectCurvesTest {

using namespace Wexel::DataModel::GUIWidgets;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::DataModel::Objects::CCaptureCurve;
using Wexel::Graphics::CRGBColor;

const CRGBColor Curve(230, 120, 20), Grid(200, 205, 215), Origin(120, 130, 150), Labels(40, 50, 60);

// The stereo chain at a driven setting with its input equaliser shaped, its curves refreshed.
class CDrivenChain {
public:
    CDrivenChain() : m_driver(m_chain) {
        Wexel::Audio::DSP::CFilterSetup setup;
        setup.maxBlockSize = 256;
        m_driver.Initialize(44100, setup);
        for (auto [name, value] : {std::pair{"X+ Down", 0.2},
                                   {"Y+ Down", 0.6},
                                   {"X+ Up", 0.6},
                                   {"Y+ Up", 0.85},
                                   {"X- Down", -0.3},
                                   {"Y- Down", -0.5},
                                   {"Drive", 1.5},
                                   {"Pre Enable", 1.0},
                                   {"Pre LS Gain", 6.0},
                                   {"Pre P2 Frequency", 900.0},
                                   {"Pre P2 Gain", -9.0},
                                   {"Pre HS Gain", 4.0}})
            m_driver.SetParam(Index(name), value);
        m_driver.ApplyNow();
        m_chain.UpdateOutputData();
    }
    // A curve object holding the chain's curve of that name, with its axes.
    void Fill(CCaptureCurve &curve, const char *name) {
        const auto &infos = m_chain.GetOutputCurveInfos();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::strcmp(infos.GetAt(i).GetName(), name) == 0) {
                curve.GetInfoRecord().SetXInfo(infos.GetAt(i).GetXInfo());
                curve.GetInfoRecord().SetYInfo(infos.GetAt(i).GetYInfo());
                curve.SetValue(m_chain.GetOutputCurves().GetValue(i));
                return;
            }
        ADD_FAILURE() << "no curve " << name;
    }

private:
    int Index(const char *name) const {
        const auto &infos = m_chain.GetInputParamInfos();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::strcmp(infos.GetAt(i).GetName(), name) == 0)
                return i;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }

    PluginsFilters::CStereoQuarvex m_chain;
    DSPTest::CBlockDriver m_driver;
};

// A top-level window of its own, large enough for both graphs side by side (the tests' shared
// window is smaller), destroyed with the holder.
class CGraphsWindow {
public:
    CGraphsWindow() {
        static const char *windowClass = [] {
            WNDCLASSEXA description = {};
            description.cbSize = sizeof description;
            description.lpfnWndProc = DefWindowProcA;
            description.hInstance = GetModuleHandleA(nullptr);
            description.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            description.lpszClassName = "EffectCurvesTest.Window";
            RegisterClassExA(&description);
            return "EffectCurvesTest.Window";
        }();
        RECT frame = {0, 0, Width, Height};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        m_window = CreateWindowExA(0, windowClass, "curves", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(nullptr, m_window);
        GUITest::PumpMessages();
    }
    CGraphsWindow(const CGraphsWindow &) = delete;
    CGraphsWindow &operator=(const CGraphsWindow &) = delete;
    ~CGraphsWindow() {
        DestroyWindow(m_window);
        GUITest::PumpMessages();
    }
    HWND Handle() const { return m_window; }

    static constexpr int Width = 790, Height = 220;

private:
    HWND m_window = nullptr;
};

// A graph of 300 by 180 at (left + 60, 10) over its grid, its value ruler on the left and its
// argument ruler below, the rulers' margins keeping their first and last labels inside. The value
// axis can be zoomed around its middle.
void AddPanel(Wexel::GUI::ILightWidget &root, CCaptureCurve &curve, int left, bool logX, double valueZoom) {
    constexpr int Margin = 10;
    auto place = [&](Wexel::GUI::CLightWidget *widget, int x, int top, C2DSize size) {
        widget->SetPosition(C2DPoint(x, top));
        widget->SetSize(size);
        root.AddChild(widget, true);
    };
    auto axes = [&](Wexel::DataModel::Controls::CCurveViewer &viewer, int xPositions, int yPositions) {
        viewer.GetXConfig().SetLogScale(logX);
        viewer.GetXConfig().SetPositionsCount(xPositions);
        // As many positions inside the zoomed window as the whole axis would show unzoomed.
        viewer.GetYConfig().SetPositionsCount(yPositions == -1 ? -1 : int((yPositions - 1) * valueZoom) + 1);
        viewer.GetYConfig().SetOffset(0.5);
        viewer.GetYConfig().SetZoom(valueZoom);
    };
    auto *grid = new CGUICurveGridViewer(curve);
    axes(grid->GetViewer(), logX ? 4 : 9, 9);
    grid->GetGridGraphics().SetColor(Grid);
    grid->GetGridGraphics().SetSubdivColor(CRGBColor(232, 234, 238));
    grid->GetGridGraphics().SetXSubdivCount(logX ? 0 : 1);
    grid->GetGridGraphics().SetYSubdivCount(1);
    grid->GetGridGraphics().SetOriginColor(Origin);
    place(grid, left + 60, Margin, C2DSize(300, 180));
    auto *graph = new CGUICurveViewer(curve);
    axes(graph->GetViewer(), -1, -1);
    graph->GetCurveGraphics().SetColor(Curve);
    graph->GetCurveGraphics().SetAntiAlias(true);
    graph->GetCurveGraphics().SetLineWidth(2);
    place(graph, left + 60, Margin, C2DSize(300, 180));
    auto *values = new CGUIYCurveRuler(curve);
    axes(values->GetViewer(), -1, 5);
    values->GetRulerGraphics().SetTextColor(Labels);
    values->GetRulerGraphics().SetMargin(Margin);
    values->GetRulerGraphics().GetLabelDrawer().SetTextOptions(
        {Wexel::Graphics::CTextOptions::kSingleLine, Wexel::Core::Align::kVCenter, Wexel::Core::Align::kRight, 0});
    place(values, left, 0, C2DSize(56, 180 + 2 * Margin));
    auto *arguments = new CGUIXCurveRuler(curve);
    axes(arguments->GetViewer(), logX ? 4 : 5, -1);
    arguments->GetRulerGraphics().SetTextColor(Labels);
    arguments->GetRulerGraphics().SetMargin(30);
    place(arguments, left + 30, Margin + 182, C2DSize(360, 18));
}

TEST(EffectCurves, TransferCurveAndEqualiserResponseOnGridsWithRulers) {
    CDrivenChain chain;
    CCaptureCurve transfer, equaliser;
    chain.Fill(transfer, "Full Response");
    chain.Fill(equaliser, "Input EQ");
    CGraphsWindow window;
    auto *root = new Wexel::GUI::LightWidgets::CGraphicsLightWidget(
        new GUITest::CBoxGraphics(CRGBColor(250, 250, 252), C2DSize(CGraphsWindow::Width, CGraphsWindow::Height)),
        true);
    AddPanel(*root, transfer, 0, false, 1);
    // -10 dB to +10 dB of the response's -40 to +40 dB.
    AddPanel(*root, equaliser, 380, true, 4);
    Wexel::GUI::CLightWidgetAdapter host(root, true);
    ASSERT_TRUE(host.CreateInParent(*Wexel::GUI::GetWidgetOfWindow(window.Handle())));
    GUITest::PumpMessages();
    GUITest::CWindowPicture picture(host.GetHandle(), "EffectCurves");
    // The transfer curve passes through the middle: 0 in, 0 out.
    int curveRows = 0;
    for (int row = 10 + 85; row <= 10 + 95; ++row)
        curveRows += GUITest::NearColor(Curve, picture.At(60 + 150, row)) ? 1 : 0;
    EXPECT_GT(curveRows, 0) << "the transfer curve crosses the centre";
    // Every column of both graphs shows its curve.
    for (int left : {60, 440})
        for (int x = left + 2; x < left + 298; x += 37) {
            bool seen = false;
            for (int row = 10; row < 190 && !seen; ++row)
                seen = GUITest::NearColor(Curve, picture.At(x, row));
            EXPECT_TRUE(seen) << "column " << x;
        }
    // The transfer curve's vertical origin line at the input 0, the middle column.
    EXPECT_TRUE(GUITest::NearColor(Origin, picture.At(60 + 150, 10 + 5)));
}

} // namespace EffectCurvesTest
