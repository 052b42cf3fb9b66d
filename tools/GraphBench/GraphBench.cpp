// The benchmark's graphs, in a light-widget host of a top-level window on the display: a 400 by
// 200 curve graph of the effect's transfer curve over its curve grid, with both curve rulers,
// repainted whole while the curve changes; and a 400 by 200 curve-over-time colour map's 50 ms
// tick with its new lines shown in the window. Prints the median of each in milliseconds (wall time).
#include "PluginsFilters/Quarvex/TransferFunction.h"
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "../Support/BenchWindow.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Wexel;

// The timing loops below run 201 frames and drop the first, which leaves 200 times; the median is
// then element 100 of the sorted list, the upper of the two middle ones.
constexpr int Width = 400, Height = 200, Ruler = 40, Frames = 201;

using BenchWindow::Milliseconds;
using BenchWindow::Pump;

// The transfer curve of a preset-like setting, at a drive that moves with the frame.
PluginsFilters::CTransferFunction TransferCurve(double drive) {
    // The drive goes into both halves of the response curve and the other settings are fixed, so
    // two curves made here differ only by their drive.
    PluginsFilters::CTransferFunction curve;
    curve.GetResponseCurve().GetPositive().Set(0.2, 0.6, 0.7, 0.9, 0.5, drive, 1.0);
    curve.GetResponseCurve().GetNegative().Set(0.3, 0.5, 0.8, 0.85, 0.5, drive, 1.0);
    return curve;
}

// The median of the frames' times, each running change() and then drawing the widgets' drawables,
// in order, into an offscreen bitmap of the root's size: the drawing alone, without the window.
double MedianDrawing(GUI::ILightWidget &root, const std::function<void(int)> &change) {
    // The bitmap takes its size from the root, so the root must have been sized before this call.
    Core::C2DSize size;
    root.GetSize(size);
    Graphics::CDIBBitmap target(size, 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    std::vector<double> times;
    for (int i = 0; i < Frames; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        change(i);
        surface->SaveState();
        root.GetRecursiveGraphics().Draw(*surface);
        surface->RestoreState();
        // The flush stands before the second clock reading, so that its cost counts as part of the
        // frame.
        surface->Flush();
        QueryPerformanceCounter(&end);
        // Frame 0 runs in full but is not counted, which keeps first-time work out of the median.
        if (i > 0)
            times.push_back(Milliseconds(start, end));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Two medians in milliseconds. The repaint figure is measured through the window; the drawing
// figure leaves the window out, and for the colour map it holds the time of the tick alone.
struct CFigures {
    double repaint = 0;
    double drawing = 0;
};

// Builds the graph in a window of its own inside the frame, then measures the same widgets twice:
// first drawn into a bitmap, then repainted in the window. Both runs change the one curve object
// that the grid, the graph and the rulers were made from.
CFigures CurveGraphRepaint(HWND frame) {
    DataModel::Objects::CCaptureCurve curve;
    // Both axes run from -1 to 1.
    curve.GetInfoRecord().SetXInfo(
        DataModel::Objects::CParamInfo(DataModel::Objects::ParamType::Real, -1, 1, 0, "in", nullptr, nullptr));
    curve.GetInfoRecord().SetYInfo(
        DataModel::Objects::CParamInfo(DataModel::Objects::ParamType::Real, -1, 1, 0, "out", nullptr, nullptr));
    const PluginsFilters::CTransferFunction soft = TransferCurve(1.0), hard = TransferCurve(3.0);
    curve.SetValue(soft);
    auto *root = new GUI::LightWidgets::CBitmapLightWidget;
    // The root is 440 by 240: the graph's 400 by 200 area, a 40 pixel strip at its left for the y
    // ruler and a 40 pixel strip below.
    root->SetSize(Core::C2DSize(Ruler + Width, Height + Ruler));
    auto place = [&](GUI::CLightWidget *widget, int x, int y, int width, int height) {
        widget->SetPosition(Core::C2DPoint(x, y));
        widget->GetGraphics().SetSize(Core::C2DSize(width, height));
        root->AddChild(widget, true);
    };
    auto *grid = new DataModel::GUIWidgets::CGUICurveGridViewer(curve);
    for (auto *config : {&grid->GetViewer().GetXConfig(), &grid->GetViewer().GetYConfig()})
        config->SetPositionsCount(9);
    grid->GetGridGraphics().SetColor(Graphics::CRGBColor(60, 70, 80));
    grid->GetGridGraphics().SetXSubdivCount(1);
    grid->GetGridGraphics().SetYSubdivCount(1);
    // The grid and the curve take the same rectangle, from (40, 0) and 400 by 200, so the curve
    // lies over its grid.
    place(grid, Ruler, 0, Width, Height);
    auto *graph = new DataModel::GUIWidgets::CGUICurveViewer(curve);
    graph->GetCurveGraphics().SetColor(Graphics::CRGBColor(240, 160, 40));
    graph->GetCurveGraphics().SetAntiAlias(true);
    graph->GetCurveGraphics().SetLineWidth(2);
    place(graph, Ruler, 0, Width, Height);
    auto *xRuler = new DataModel::GUIWidgets::CGUIXCurveRuler(curve);
    xRuler->GetViewer().GetXConfig().SetPositionsCount(5);
    // The x ruler starts at the graph's left edge and uses the upper 20 of the 40 pixels below it.
    place(xRuler, Ruler, Height, Width, Ruler / 2);
    auto *yRuler = new DataModel::GUIWidgets::CGUIYCurveRuler(curve);
    yRuler->GetViewer().GetYConfig().SetPositionsCount(5);
    place(yRuler, 0, 0, Ruler, Height);
    GUI::CLightWidgetAdapter host(root, true);
    host.CreateInParent(*GUI::GetWidgetOfWindow(frame));
    // Waiting messages are handled and a pending paint of the frame is done now, so that they do
    // not fall into the timed frames.
    Pump();
    UpdateWindow(frame);
    CFigures figures;
    // Even frames set the soft curve and odd ones the hard curve, so from frame 1 on each frame
    // differs from the one before it. Frame 0 sets the soft curve that is already there, and
    // MedianDrawing does not count it.
    figures.drawing = MedianDrawing(*root, [&](int i) { curve.SetValue(i % 2 ? hard : soft); });
    figures.repaint = BenchWindow::MedianRepaint(
        host.GetHandle(), Frames, [&](int i) { curve.SetValue(i % 2 ? hard : soft); }, true);
    return figures;
}

// Measures the tick in two runs on one map: first the map drawer alone, then the widget's own tick
// with its window. The map keeps its state between them, so the second run goes on from the time
// the first one reached.
CFigures CurveOverTimeTick(HWND frame) {
    DataModel::Objects::CCaptureCurve curve;
    const PluginsFilters::CTransferFunction soft = TransferCurve(1.0), hard = TransferCurve(3.0);
    curve.SetValue(soft);
    auto *root = new GUI::LightWidgets::CBitmapLightWidget;
    root->SetSize(Core::C2DSize(Width, Height));
    auto *map = new DataModel::GUIWidgets::CGUICurveOverTimeColorMap(nullptr, curve);
    map->GetMapDrawer().SetSize(Core::C2DSize(Width, Height));
    map->GetMapDrawer().SetHighColor(Graphics::CRGBColor(255, 200, 0));
    root->AddChild(map, true);
    GUI::CLightWidgetAdapter host(root, true);
    host.CreateInParent(*GUI::GetWidgetOfWindow(frame));
    Pump();
    UpdateWindow(frame);
    CFigures figures;
    std::vector<double> ticks;
    for (int i = 0; i < Frames; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        curve.SetValue(i % 2 ? hard : soft);
        // The time is passed in rather than read from a clock, so the ticks are 50 ms apart
        // however fast the loop runs: 50, 100 and so on up to 10050 at frame 200.
        map->GetMapDrawer().TickAt(50.0 * (i + 1));
        QueryPerformanceCounter(&end);
        if (i > 0)
            ticks.push_back(Milliseconds(start, end));
    }
    std::sort(ticks.begin(), ticks.end());
    figures.drawing = ticks[ticks.size() / 2];
    figures.repaint = BenchWindow::MedianRepaint(
        host.GetHandle(), Frames,
        [&](int i) {
            curve.SetValue(i % 2 ? hard : soft);
            // Adding Frames carries the time on from the first run: index 0 gives 50 * 202 =
            // 10100, one step after its last tick at 10050. Without it the map's time would jump
            // back.
            map->TickAt(50.0 * (i + 1 + Frames));
        },
        false);
    return figures;
}

} // namespace

int main() {
    // The frame is 480 by 300, larger than the 440 by 240 root of the curve graph, the larger of
    // the two roots.
    HWND frame = BenchWindow::CreateFrame("GraphBench", "graphs", Width + Ruler + 40, Height + Ruler + 60);
    if (!frame) {
        std::fprintf(stderr, "GraphBench: no window\n");
        return 1;
    }
    const CFigures graph = CurveGraphRepaint(frame);
    std::printf("curve graph repaint: median %.3f ms (400x200 with its grid and both rulers, drawing alone %.3f ms; "
                "target: under 2 ms)\n",
                graph.repaint, graph.drawing);
    // The first host was a local of CurveGraphRepaint and is gone by now, so the map has the frame
    // to itself.
    const CFigures tick = CurveOverTimeTick(frame);
    std::printf(
        "curve-over-time tick: median %.3f ms (400x200 shown in its window, the tick alone %.3f ms; target: under "
        "1 ms)\n",
        tick.repaint, tick.drawing);
    // The frame is destroyed last because both hosts were created inside it; the pump after it
    // handles the messages still waiting.
    DestroyWindow(frame);
    Pump();
    return 0;
}
