#pragma once

#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"
#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/ColorMapDrawerBase.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <array>
#include <vector>

namespace Wexel::System {
class ITimerProvider;
}

namespace Wexel::DataModel::GUIWidgets {

// The recent history of a curve as a scrolling colour map. At each tick the curve is sampled along
// one axis of the drawable (upwards, or to the right when vertical), each sample's clamped position
// coloured from the low to the high colour in hue, saturation and value, and written as a new line
// of a ring bitmap; how many lines a tick adds follows the time measured since the history began,
// so that the whole drawable spans its duration however regular the ticks are, and the lines a tick
// skips are blended from the previous and the new samples. The newest line is drawn at the right
// edge (at the bottom when vertical). A value that is not a number shows in the low colour. The
// viewer is not owned.
class CGUICurveOverTimeColorMapDrawer : public CColorMapDrawerBase {
public:
    explicit CGUICurveOverTimeColorMapDrawer(Controls::ICurveViewer &viewer);

    // The colours, the anti-alias flag and the sample rate (of the base) show from the next tick on.
    // Both start the history again.
    void SetOrientation(int orientation);
    int GetOrientation() const { return m_orientation; }
    void SetDuration(int milliseconds);
    int GetDuration() const { return m_duration; }
    // Pausing keeps the picture; resuming starts the history again. Both are told to the settings'
    // listeners.
    void SetPaused(bool paused);
    bool IsPaused() const { return !m_running; }

    // A tick of the refresh timer, at the time the stopwatch measured since the history began.
    void OnTimer();
    // A tick at the time given, in milliseconds since the history began.
    void TickAt(double elapsedMilliseconds);
    // Empties the picture and starts the time again.
    void ResetHistory();
    // The ring index of the newest line; -1 while the history is empty.
    int GetHead() const { return m_head; }
    // The lines of the time axis and the samples of the sample axis (x, y as drawn).
    Core::C2DSize GetSamplingSize() const { return m_sampling; }

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;

private:
    void UpdateBitmapSize();
    void AddLines(double elapsedMilliseconds);
    void WriteLine(int line, int samples, uint32_t *pixels, int stride, const uint8_t *colors);
    int LinesCount() const { return m_orientation == 0 ? m_sampling.width : m_sampling.height; }
    int SamplesCount() const { return m_orientation == 0 ? m_sampling.height : m_sampling.width; }

    Controls::ICurveViewer &m_viewer;
    int m_orientation = 0;
    int m_duration = 5000;
    bool m_running = true;
    System::CPreciseCPUWatch m_watch;
    // The time already turned into lines since the history began.
    double m_accounted = 0;
    int m_head = -1;
    Graphics::CDIBBitmap m_bitmap{Core::C2DSize(), 32};
    Core::C2DSize m_sampling;
    // Which half of each pair holds the newest sample.
    int m_half = 0;
    std::vector<std::array<double, 2>> m_pairs;
    // One line's colours, kept so that a tick allocates nothing.
    std::vector<uint8_t> m_lineColors;
};

// The curve-over-time colour map of the skins (CURVE_OVER_TIME_COLOR_MAP), ticking every 50 ms on
// its skin's timers. It takes no input.
class CGUICurveOverTimeColorMap : public GUI::CLightWidget {
public:
    // The provider (none: no ticks) is not owned and outlives the widget.
    CGUICurveOverTimeColorMap(System::ITimerProvider *provider, Objects::IConstCaptureCurve &curve);
    ~CGUICurveOverTimeColorMap() override;

    void SetRefreshPeriod(int milliseconds);
    // A tick of the map at the time given, in milliseconds since the history began; the new lines
    // show in the window at once, as at the refresh timer's ticks.
    void TickAt(double elapsedMilliseconds);
    Controls::CCurveViewer &GetViewer() { return m_viewer; }
    CGUICurveOverTimeColorMapDrawer &GetMapDrawer() { return m_drawer; }
    Graphics::I2DGraphics &GetGraphics() override { return m_drawer; }

private:
    void OnTimer();

    Controls::CCurveViewer m_viewer;
    CGUICurveOverTimeColorMapDrawer m_drawer;
    System::ITimerProvider *m_provider;
    Core::ICommand *m_timerCommand = nullptr;
    int m_period = 0;
};

} // namespace Wexel::DataModel::GUIWidgets
