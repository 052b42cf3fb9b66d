/*
 * Turns elapsed time into lines of a ring bitmap and paints that ring unrolled. A timer tick goes
 * from the widget through PaintChangeNow to the drawer, which fits its buffers to the drawable,
 * adds the lines the time has earned and asks for a redraw. Draw reads the same bitmap and head
 * index and splits the ring just after the head. The stopwatch, the accounted time and the head
 * only make sense together, so ResetHistory sets them in one place, and a change of orientation,
 * duration or sampling goes through it.
 */
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"

#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <algorithm>
#include <cstdint>

namespace Wexel::DataModel::GUIWidgets {

namespace {

// No more lines or samples than this many per pixel, whatever a skin asks.
constexpr int MaxHistorySamplesPerPixel = 4;

// Ties the work of a tick to the pixels there are: an extent of 100 allows 404 lines or samples.
int32_t HistoryLimit(int extent) {
    return MaxHistorySamplesPerPixel * extent + 4;
}

// Adding a half before truncating rounds to the nearest count; 300 positions over 50 pixels are
// cut to the limit of 204.
int32_t PositionsAlong(double positions, int extent) {
    return std::min(TruncatePixel(positions + 0.5), HistoryLimit(extent));
}

} // namespace

CGUICurveOverTimeColorMapDrawer::CGUICurveOverTimeColorMapDrawer(Controls::ICurveViewer &viewer)
    : CColorMapDrawerBase(viewer.GetXConfig(), viewer.GetYConfig(), viewer.GetZoomChangedEvent()), m_viewer(viewer) {
    ResetHistory();
}

void CGUICurveOverTimeColorMapDrawer::SetOrientation(int orientation) {
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    ResetHistory();
    RedrawAll();
}

void CGUICurveOverTimeColorMapDrawer::SetDuration(int milliseconds) {
    if (milliseconds == m_duration)
        return;
    m_duration = milliseconds;
    ResetHistory();
    RedrawAll();
}

// The argument and m_running have opposite senses, so unequal values mean that the requested state
// already holds.
void CGUICurveOverTimeColorMapDrawer::SetPaused(bool paused) {
    if (paused != m_running)
        return;
    m_running = !paused;
    // The stopwatch runs on through a pause, so without a restart the first tick would turn the
    // whole pause into lines.
    if (m_running)
        ResetHistory();
    NotifySettingsChanged();
}

void CGUICurveOverTimeColorMapDrawer::ResetHistory() {
    m_watch.Start();
    m_bitmap.Clear();
    // The lines skipped before the first tick are blended from these zero positions.
    std::fill(m_pairs.begin(), m_pairs.end(), std::array<double, 2>{0, 0});
    m_half = 0;
    m_accounted = 0;
    // A negative head keeps Draw from painting until AddLines has begun the ring.
    m_head = -1;
}

void CGUICurveOverTimeColorMapDrawer::UpdateBitmapSize() {
    const Core::C2DSize size = Size();
    Core::C2DSize sampling(
        std::min(TruncatePixel(static_cast<float>(size.width) * m_sampleRate), HistoryLimit(size.width)),
        std::min(TruncatePixel(static_cast<float>(size.height) * m_sampleRate), HistoryLimit(size.height)));
    Core::C2DSize bitmapSize = sampling;
    const Controls::IParamViewerConfig &x = m_viewer.GetXConfig();
    const double positions = x.GetVisiblePositionsCount();
    // A count of -1 leaves the sample axis sampled by pixels and rate, as computed above.
    if (positions != -1) {
        // The sample axis has the visible positions, and room for the zoomed ones.
        const int extent = m_orientation == 0 ? size.height : size.width;
        const int32_t visible = PositionsAlong(positions, extent);
        // With 16 visible and 64 zoomed positions a line takes 16 samples in a bitmap 64 long.
        // Taking the larger of the two keeps the visible samples inside the bitmap.
        const int32_t zoomed = std::max(PositionsAlong(x.GetZoomedPositionsCount(), extent), visible);
        (m_orientation == 0 ? sampling.height : sampling.width) = visible;
        (m_orientation == 0 ? bitmapSize.height : bitmapSize.width) = zoomed;
    }
    bitmapSize = Core::C2DSize(std::max(bitmapSize.width, 0), std::max(bitmapSize.height, 0));
    Core::C2DSize current;
    if (m_bitmap.GetSize(current) != bitmapSize) {
        m_bitmap.SetSize(bitmapSize);
        m_bitmap.Clear();
        const int samples = m_orientation == 0 ? bitmapSize.height : bitmapSize.width;
        m_pairs.resize(static_cast<size_t>(samples), std::array<double, 2>{0, 0});
        m_lineColors.resize(static_cast<size_t>(samples) * 3);
    }
    // Ring indices and stored lines hold only for the line and sample counts they were made with,
    // so a change of either starts again.
    if (sampling != m_sampling) {
        m_sampling = sampling;
        ResetHistory();
    }
}

void CGUICurveOverTimeColorMapDrawer::OnTimer() {
    if (m_running)
        TickAt(m_watch.GetElapsedMilliseconds());
}

void CGUICurveOverTimeColorMapDrawer::TickAt(double elapsedMilliseconds) {
    if (!m_running)
        return;
    UpdateBitmapSize();
    // AddLines divides by the duration and by the number of samples less one, so neither may be
    // zero.
    if (m_sampling.width > 1 && m_sampling.height > 1 && m_duration > 0 && (m_orientation == 0 || m_orientation == 1)) {
        AddLines(elapsedMilliseconds);
        RedrawAll();
    }
}

// Writes one opaque line of the ring. With orientation 0 the line is a column whose sample 0 lies
// in the lowest sampled row, as bitmap rows run downwards; otherwise it is a row that starts at
// the left. The stride is counted in pixels.
void CGUICurveOverTimeColorMapDrawer::WriteLine(int line, int samples, uint32_t *pixels, int stride,
                                                const uint8_t *colors) {
    for (int i = 0; i < samples; ++i) {
        const uint32_t pixel = PremultipliedPixel(colors + 3 * i, 255);
        if (m_orientation == 0)
            pixels[(samples - 1 - i) * stride + line] = pixel;
        else
            pixels[line * stride + i] = pixel;
    }
}

void CGUICurveOverTimeColorMapDrawer::AddLines(double elapsedMilliseconds) {
    const int lines = LinesCount();
    const int samples = std::min(SamplesCount(), static_cast<int>(m_pairs.size()));
    auto *pixels = static_cast<uint32_t *>(m_bitmap.GetBits());
    Core::C2DSize bitmapSize;
    m_bitmap.GetSize(bitmapSize);
    if (!pixels || samples < 2)
        return;
    if (m_head < 0)
        m_head = 0;
    // With 200 lines over 5000 ms a line lasts 25 ms, so 60 ms earn 2.4 lines, rounded to 2, and
    // account for 50 ms. If the next tick comes at 120 ms, the remaining 70 ms earn 2.8, rounded
    // to 3.
    const int32_t earned = TruncatePixel((elapsedMilliseconds - m_accounted) / m_duration * lines + 0.5);
    if (earned <= 0)
        return;
    // Only whole lines are accounted: the fractions carry over to the next tick.
    m_accounted += static_cast<double>(static_cast<int64_t>(m_duration) * earned) / lines;
    const int64_t end = static_cast<int64_t>(m_head) + earned;
    const int newest = static_cast<int>(end % lines);
    if (newest == m_head)
        return;
    // Flipping the half makes the last tick's samples the previous ones without copying them.
    m_half ^= 1;
    uint8_t rgb[3] = {0, 0, 0};
    // The samples include both ends of the axis: five of them lie at 0, 0.25, 0.5, 0.75 and 1.
    const double step = 1.0 / (samples - 1);
    double p = 0;
    for (int i = 0; i < samples; ++i, p += step) {
        const double fraction = ColorPosition(m_viewer.GetPositionAt(p, true));
        m_pairs[i][m_half] = fraction;
        m_gradient.GetColorAt(fraction, rgb);
        std::copy(rgb, rgb + 3, &m_lineColors[3 * i]);
    }
    WriteLine(newest, samples, pixels, bitmapSize.width, m_lineColors.data());
    // The lines in between, blended; of a tick later than the whole ring only the newest show.
    const double blendStep = 1.0 / earned;
    const int64_t first = std::max<int64_t>(m_head + 1, end - lines + 1);
    double t = blendStep * static_cast<double>(first - m_head);
    for (int64_t j = first; j < end; ++j, t += blendStep) {
        for (int i = 0; i < samples; ++i) {
            const double previous = m_pairs[i][m_half ^ 1], latest = m_pairs[i][m_half];
            m_gradient.GetColorAt(previous + (latest - previous) * t, rgb);
            std::copy(rgb, rgb + 3, &m_lineColors[3 * i]);
        }
        WriteLine(static_cast<int>(j % lines), samples, pixels, bitmapSize.width, m_lineColors.data());
    }
    m_head = newest;
}

void CGUICurveOverTimeColorMapDrawer::Draw(Graphics::IDrawSurface &surface) {
    // This may reset the history after a resize, so the head is tested only afterwards.
    UpdateBitmapSize();
    if (m_head < 0 || (m_orientation != 0 && m_orientation != 1))
        return;
    const Core::C2DSize size = Size();
    const int lines = LinesCount(), samples = SamplesCount(), newer = m_head + 1, older = lines - newer;
    auto paint = [&](const Core::C2DRectangle &source, const Core::C2DRectangle &destination) {
        Graphics::PaintBitmapScaled(surface, m_bitmap, source, destination, Graphics::kFilterBilinear, m_opacity,
                                    Graphics::kExtendPad);
    };
    // Lines up to the head are the newer part and go to the right or bottom edge; those after it
    // are the oldest and fill the rest. With 200 lines, head 49 and a width of 400, the newer 50
    // lines cover the right 100 pixels and the older 150 the left 300.
    if (m_orientation == 0) {
        const int32_t d = TruncatePixel(static_cast<double>(size.width) / lines * newer + 0.5);
        paint(Core::C2DRectangle(0, 0, newer, samples), Core::C2DRectangle(size.width - d, 0, d, size.height));
        if (older > 0)
            paint(Core::C2DRectangle(newer, 0, older, samples), Core::C2DRectangle(0, 0, size.width - d, size.height));
    } else {
        const int32_t d = TruncatePixel(static_cast<double>(size.height) / lines * newer + 0.5);
        paint(Core::C2DRectangle(0, 0, samples, newer), Core::C2DRectangle(0, size.height - d, size.width, d));
        if (older > 0)
            paint(Core::C2DRectangle(0, newer, samples, older), Core::C2DRectangle(0, 0, size.width, size.height - d));
    }
}

CGUICurveOverTimeColorMap::CGUICurveOverTimeColorMap(System::ITimerProvider *provider,
                                                     Objects::IConstCaptureCurve &curve)
    : m_viewer(curve), m_drawer(m_viewer), m_provider(provider) {
    SetFocusOnClick(false);
    ConnectGraphics();
    // The period is still 0 here, so this call passes the equality test and starts the timer.
    SetRefreshPeriod(50);
}

CGUICurveOverTimeColorMap::~CGUICurveOverTimeColorMap() {
    // The command calls back into this widget, so it leaves the timer before the drawer goes.
    if (m_provider && m_timerCommand)
        m_provider->RemoveTimer(m_timerCommand, true);
    DisconnectGraphics();
}

// Replaces the timer by one with the new period, removing the old command before its pointer is
// overwritten. Without a provider the period is only remembered.
void CGUICurveOverTimeColorMap::SetRefreshPeriod(int milliseconds) {
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    if (!m_provider)
        return;
    if (m_timerCommand)
        m_provider->RemoveTimer(m_timerCommand, true);
    m_timerCommand = new Core::TCommand<CGUICurveOverTimeColorMap>(this, &CGUICurveOverTimeColorMap::OnTimer);
    m_provider->AddTimer(milliseconds, m_timerCommand);
}

// A tick paints its new lines straight into the window: through a paint message it cost several
// times the tick itself under Wine.
void CGUICurveOverTimeColorMap::OnTimer() {
    PaintChangeNow([this] { m_drawer.OnTimer(); });
}

void CGUICurveOverTimeColorMap::TickAt(double elapsedMilliseconds) {
    PaintChangeNow([this, elapsedMilliseconds] { m_drawer.TickAt(elapsedMilliseconds); });
}

} // namespace Wexel::DataModel::GUIWidgets
