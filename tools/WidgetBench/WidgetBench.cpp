// The benchmark's repaint of a moved knob: 50 film-strip knobs in a light-widget host of a
// top-level window on the display; one knob's parameter moves, and the time runs until the window
// has painted everything it asked to. Prints the median over the moves in milliseconds (wall time).
#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Wexel;

constexpr int Side = 48, Columns = 10, Rows = 5, Frames = 101, Moves = 201;

// A strip of frames that differ where a knob's pointer would be: a light bar whose length grows.
std::unique_ptr<Graphics::CDIBBitmap> Strip() {
    auto strip = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(Side, Side * Frames), 32);
    auto *pixels = static_cast<uint32_t *>(strip->GetBits());
    for (int f = 0; f < Frames; ++f)
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const bool lit = y > Side / 2 - 3 && y < Side / 2 + 3 && x < Side * f / (Frames - 1);
                pixels[(f * Side + y) * Side + x] = lit ? 0xFFE0A020u : 0xFF203040u;
            }
    return strip;
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

double Milliseconds(const LARGE_INTEGER &from, const LARGE_INTEGER &to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

int main() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FrameProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "WidgetBench";
    RegisterClassExA(&windowClass);
    HWND frame =
        CreateWindowExA(0, "WidgetBench", "knobs", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                        Columns * Side + 40, Rows * Side + 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!frame) {
        std::fprintf(stderr, "WidgetBench: no window\n");
        return 1;
    }
    auto strip = Strip();
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
    auto *root = new GUI::LightWidgets::CBitmapLightWidget;
    root->SetSize(Core::C2DSize(Columns * Side, Rows * Side));
    std::vector<DataModel::GUIWidgets::CGUIImageParamKnob *> knobs;
    for (int i = 0; i < Columns * Rows; ++i) {
        params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
        params.back()->GetInfoRecord().CopyFrom(
            DataModel::Objects::CParamInfo(DataModel::Objects::ParamType::Real, 0, 1, 0.5, "knob", nullptr, nullptr));
        auto *knob = new DataModel::GUIWidgets::CGUIImageParamKnob(*params.back());
        for (int state = 0; state < 5; ++state)
            knob->GetKnobGraphics().SetNormalImage(state, *strip, nullptr);
        knob->GetKnobGraphics().SetImagesCount(Frames);
        knob->GetKnobGraphics().FitSizeToImages();
        knob->SetPosition(Core::C2DPoint(i % Columns * Side, i / Columns * Side));
        root->AddChild(knob, true);
        knobs.push_back(knob);
    }
    {
        GUI::CLightWidgetAdapter host(root, true);
        host.CreateInParent(*GUI::GetWidgetOfWindow(frame));
        Pump();
        UpdateWindow(frame);
        std::vector<double> times;
        DataModel::Objects::CCaptureParam &moved = *params[Columns * Rows / 2];
        for (int i = 0; i < Moves; ++i) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            moved.SetValue(double(i % Frames) / (Frames - 1));
            UpdateWindow(host.GetHandle());
            GdiFlush();
            QueryPerformanceCounter(&end);
            if (i > 0)
                times.push_back(Milliseconds(start, end));
            Pump();
        }
        std::sort(times.begin(), times.end());
        std::printf("knob repaint, 50 knobs: median %.3f ms (target: under 1 ms)\n", times[times.size() / 2]);
    }
    DestroyWindow(frame);
    Pump();
    return 0;
}
