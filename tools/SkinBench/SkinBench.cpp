// Times how long a skin takes to appear: from the start of its loading (parse, model, widgets,
// layout) to the end of its first complete paint, in a skin widget inside a top-level window, as
// the editor opens one. Prints the median of the runs:
//   SkinBench [--elements N] [--runs R] [--scripts | --flat]
// The skin is made in the temporary folder: rows of an image, a text and a plain box, in columns.
// With --flat it is N images side by side in one wrapping row, and each time runs until the skin
// is closed again.
// With --scripts it prints what 50 script actions and 10 script triggers of the skin's model (with a
// script file they call) add to the median instead.
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/SkinEngine/UI/GUISkinWidget.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string TemporaryPath(const char *name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

void WritePicture(const std::string &path) {
    Wexel::Graphics::CDIBBitmap bitmap(Wexel::Core::C2DSize(16, 12), 32);
    auto *pixels = static_cast<uint8_t *>(bitmap.GetBits());
    for (int i = 0; i < 16 * 12; ++i) {
        pixels[i * 4] = static_cast<uint8_t>(i * 7);
        pixels[i * 4 + 1] = 120;
        pixels[i * 4 + 2] = 200;
        pixels[i * 4 + 3] = 255;
    }
    Wexel::Graphics::SaveBitmapAsPNG(bitmap, path.c_str());
}

// Layouts, images and texts: every row holds a row cell and three widgets.
std::string MakeSkin(int elements, const std::string &picture) {
    std::string skin = "<SKIN background_color='#202428'><ROW spacing='8' margin='8'>";
    int made = 2;
    int column = 0;
    while (made < elements) {
        skin += "<COLUMN spacing='2'>";
        ++made;
        for (int row = 0; row < 12 && made < elements; ++row) {
            skin += "<ROW spacing='4'><IMAGE image='" + picture + "'/><TEXT value='Row " +
                    std::to_string(column * 12 + row) + "' text_color='#E0E0E0'/><WIDGET width='6' height='6'/></ROW>";
            made += 4;
        }
        skin += "</COLUMN>";
        ++column;
    }
    return skin + "</ROW></SKIN>";
}

// The same skin with a model of script actions and triggers that call a script file's functions.
std::string AddScripts(const std::string &skin, const std::string &scriptFile) {
    std::string model = "<MODEL><PARAM id='level' max='100' exposed='true'/><SCRIPT src='" + scriptFile + "'/>";
    for (int i = 0; i < 50; ++i)
        model += "<ACTION type='Script' id='action" + std::to_string(i) + "' script='Step(" + std::to_string(i) +
                 "); level = level + 1;'/>";
    for (int i = 0; i < 10; ++i)
        model += "<ACTION_TRIGGER event_id='level.value_changed' script='Step(" + std::to_string(i) + ");'/>";
    model += "</MODEL>";
    const std::size_t body = skin.find('>') + 1;
    return skin.substr(0, body) + model + skin.substr(body);
}

// Siblings by the thousand: each one's addition, placement, invalidation and removal must not
// look at all the others.
std::string MakeFlatSkin(int elements, const std::string &picture) {
    std::string skin = "<SKIN background_color='#202428'><ROW reflow='true' width='1180' spacing='2' margin='4'>";
    for (int i = 0; i < elements; ++i)
        skin += "<IMAGE image='" + picture + "'/>";
    return skin + "</ROW></SKIN>";
}

bool HasArgument(int argc, char **argv, const char *name) {
    return std::find_if(argv + 1, argv + argc,
                        [name](const char *argument) { return std::strcmp(argument, name) == 0; }) != argv + argc;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.size() % 2 ? times[times.size() / 2] : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
}

int ArgumentValue(int argc, char **argv, const char *name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char **argv) {
    const int elements = std::max(2, ArgumentValue(argc, argv, "--elements", 200));
    const int runs = std::max(1, ArgumentValue(argc, argv, "--runs", 15));
    const bool scripts = HasArgument(argc, argv, "--scripts");
    const bool flat = HasArgument(argc, argv, "--flat");
    const std::string picture = TemporaryPath("SkinBench.png");
    WritePicture(picture);
    const std::string path = TemporaryPath("SkinBench.xml");
    std::ofstream(path, std::ios::binary) << (flat ? MakeFlatSkin(elements, picture) : MakeSkin(elements, picture));

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "SkinBench.Window";
    RegisterClassExA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "SkinBench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  1200, 800, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Wexel::GUI::IWidget *parent = Wexel::GUI::GetWidgetOfWindow(window);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The median time of the runs of one skin file; negative when it does not load.
    auto medianOpen = [&](const std::string &skinPath) {
        std::vector<double> times;
        for (int run = 0; run <= runs; ++run) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            {
                Wexel::AppEngine::CGUISkinWidget skin;
                skin.SetShowReport(false);
                if (!skin.Open(*parent, skinPath.c_str(), true))
                    return -1.0;
                RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN);
                if (!flat)
                    QueryPerformanceCounter(&end);
            }
            if (flat)
                QueryPerformanceCounter(&end);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            // The first run loads the picture and the fonts into their caches: not counted.
            if (run > 0)
                times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                                static_cast<double>(frequency.QuadPart));
        }
        return Median(times);
    };
    const double plain = medianOpen(path);
    if (plain < 0) {
        std::fprintf(stderr, "SkinBench: the skin did not load\n");
        return 1;
    }
    if (flat) {
        std::printf("flat skin open and close, %d siblings: median %.1f ms, %.1f us per sibling (%d runs)\n", elements,
                    plain, 1000.0 * plain / elements, runs);
        DestroyWindow(window);
        return 0;
    }
    if (!scripts) {
        std::printf("skin open, %d elements: median %.1f ms (%d runs, target: under 100 ms)\n", elements, plain, runs);
        DestroyWindow(window);
        return 0;
    }
    const std::string scriptFile = TemporaryPath("SkinBench.as");
    std::ofstream(scriptFile, std::ios::binary) << "double total = 0;\nvoid Step(int i) { total += i; }\n";
    const std::string scriptedPath = TemporaryPath("SkinBenchScripts.xml");
    // Beside the skin file, named relative to it.
    std::ofstream(scriptedPath, std::ios::binary) << AddScripts(MakeSkin(elements, picture), "SkinBench.as");
    const double scripted = medianOpen(scriptedPath);
    DestroyWindow(window);
    if (scripted < 0) {
        std::fprintf(stderr, "SkinBench: the skin with scripts did not load\n");
        return 1;
    }
    std::printf("scripts added to skin open: median %.1f ms (50 script actions and 10 triggers on a skin of %d "
                "elements, %d runs, target: under 50 ms)\n",
                scripted - plain, elements, runs);
    return 0;
}
