// The benchmark's repaint of a moved knob: a skin of 50 film-strip knobs (IMAGE_PARAM_KNOB, each
// bound to a parameter of the skin's model) in a skin widget of a top-level window on the display;
// one knob's parameter moves, and the time runs until the window has painted everything it asked
// to. Prints the median over the moves in milliseconds (wall time).
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Elements/ParamControlElements.h"
#include "Wexel/SkinEngine/UI/GUISkinWidget.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "../Support/BenchWindow.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace Wexel;

constexpr int Side = 48, Columns = 10, Rows = 5, Frames = 101, Moves = 201;

std::string TemporaryPath(const char *name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// A strip of frames that differ where a knob's pointer would be: a light bar whose length grows.
void WriteStrip(const std::string &path) {
    Graphics::CDIBBitmap strip(Core::C2DSize(Side, Side * Frames), 32);
    auto *pixels = static_cast<uint32_t *>(strip.GetBits());
    for (int f = 0; f < Frames; ++f)
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const bool lit = y > Side / 2 - 3 && y < Side / 2 + 3 && x < Side * f / (Frames - 1);
                pixels[(f * Side + y) * Side + x] = lit ? 0xFFE0A020u : 0xFF203040u;
            }
    Graphics::SaveBitmapAsPNG(strip, path.c_str());
}

// Rows of knobs, each on a parameter of its own ("p0" to "p49").
std::string MakeSkin(const std::string &strip) {
    std::string skin = "<SKIN background_color='#101820'>";
    for (int i = 0; i < Columns * Rows; ++i)
        skin += "<PARAM id='p" + std::to_string(i) + "' max='1' default='0.5'/>";
    skin += "<COLUMN>";
    for (int row = 0; row < Rows; ++row) {
        skin += "<ROW>";
        for (int column = 0; column < Columns; ++column)
            skin += "<IMAGE_PARAM_KNOB param_id='p" + std::to_string(row * Columns + column) + "' images_count='" +
                    std::to_string(Frames) + "' image='" + strip + "'/>";
        skin += "</ROW>";
    }
    return skin + "</COLUMN></SKIN>";
}

} // namespace

int main() {
    const std::string strip = TemporaryPath("WidgetBench.png"), path = TemporaryPath("WidgetBench.xml");
    WriteStrip(strip);
    std::ofstream(path, std::ios::binary) << MakeSkin(strip);

    HWND frame = BenchWindow::CreateFrame("WidgetBench", "knobs", Columns * Side + 40, Rows * Side + 60);
    if (!frame) {
        std::fprintf(stderr, "WidgetBench: no window\n");
        return 1;
    }
    int result = 0;
    {
        AppEngine::CGUISkinWidget skin;
        skin.SetShowReport(false);
        auto extension = std::make_shared<AppEngine::CSkinUIExtension>();
        AppEngine::AddParamControlElements(*extension);
        skin.AddExtension(extension);
        auto *moved = skin.Open(*GUI::GetWidgetOfWindow(frame), path.c_str(), true)
                          ? skin.GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam("p25", false)
                          : nullptr;
        HWND host = GetWindow(skin.GetHandle(), GW_CHILD);
        if (!moved || !host) {
            std::fprintf(stderr, "WidgetBench: the skin did not load\n");
            result = 1;
        } else {
            BenchWindow::Pump();
            UpdateWindow(frame);
            const double median = BenchWindow::MedianRepaint(
                host, Moves, [&](int i) { moved->SetValue(double(i % Frames) / (Frames - 1)); }, false);
            std::printf("knob repaint, 50 knobs: median %.3f ms (target: under 1 ms)\n", median);
        }
    }
    DestroyWindow(frame);
    BenchWindow::Pump();
    return result;
}
