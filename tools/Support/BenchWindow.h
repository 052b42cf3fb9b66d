#pragma once
// What the benchmarks of windows share: a top-level window on the display, the message pump, wall
// time in milliseconds and the median of timed repaints.

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace BenchWindow {

inline double Milliseconds(const LARGE_INTEGER &from, const LARGE_INTEGER &to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

inline void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A visible white top-level window of a class of the name, which clips its children; null when the
// display has none to give.
inline HWND CreateFrame(const char *className, const char *title, int width, int height) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The median of the frames' times, each running change(frame) and then the window's repaint of what
// it was asked to paint (all of it when invalidateAll is set); the first frame warms up and is left
// out.
inline double MedianRepaint(HWND window, int frames, const std::function<void(int)> &change, bool invalidateAll) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        change(i);
        if (invalidateAll)
            InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        GdiFlush();
        QueryPerformanceCounter(&end);
        if (i > 0)
            times.push_back(Milliseconds(start, end));
        Pump();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace BenchWindow
