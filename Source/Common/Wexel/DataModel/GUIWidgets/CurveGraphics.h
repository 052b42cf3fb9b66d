#pragma once

#include "Wexel/DataModel/GUIWidgets/LineGraphGraphics.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

#include <array>
#include <vector>

namespace Wexel::DataModel::Controls {
class ICurveViewer;
}
namespace Wexel::Graphics {
class IDrawPath;
}

namespace Wexel::DataModel::GUIWidgets {

// Draws a curve through its binding as a line, a bar graph or a filled area: sampled once per
// visible position of the X axis, or at a number of samples per pixel when the X axis is
// continuous, and only where the repaint reaches. The curve's x axis runs along the width (from the
// top down when the binding is vertical), its values from the bottom row up (from the left
// rightwards when vertical); bars and fills start at the Y axis' default value. A value of positive
// infinity is drawn above the top, negative infinity and not-a-number below the bottom. The
// binding is not owned and outlives the drawable. The curve graph draws with it.
class CCurveGraphics : public CLineGraphGraphics {
public:
    enum EGraphStyle { kLine = 0, kBarGraph = 1, kFilled = 2 };

    explicit CCurveGraphics(Controls::ICurveViewer &viewer);
    ~CCurveGraphics() override;

    // Each setter redraws the whole graph and tells the settings' listeners when the setting changes.
    void SetColor(const Graphics::CRGBColor &color) { Change(m_color, color); }
    const Graphics::CRGBColor &GetColor() const { return m_color; }
    // Kept for the skin (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot); strokes are solid.
    void SetPenStyle(int style) { Change(m_penStyle, style); }
    int GetPenStyle() const { return m_penStyle; }
    void SetGraphStyle(int style) { Change(m_graphStyle, style); }
    int GetGraphStyle() const { return m_graphStyle; }
    void SetAntiAlias(bool antiAlias) { Change(m_antiAlias, antiAlias); }
    bool IsAntiAlias() const { return m_antiAlias; }
    // Samples per pixel along a continuous X axis.
    void SetSampleRate(float rate) { Change(m_sampleRate, rate); }
    float GetSampleRate() const { return m_sampleRate; }
    void SetLineWidth(float width) { Change(m_lineWidth, width); }
    float GetLineWidth() const { return m_lineWidth; }

    // How far a zoomed axis reaches beyond the drawable: (zoom - 1) x width, (zoom - 1) x height.
    double GetXExtraPixels() const;
    double GetYExtraPixels() const;

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    // Within two rows of a line, or between a bar or fill and its origin row.
    bool HitTest(const Core::C2DPoint &point) override;

private:
    // The curve's display value at a position of the x axis, placed as the graphs place it.
    double ValueAt(double position) const;
    // The samples as a line of the path (continuing its current point, or from a move), leaving
    // out those that lie on the segment that skips them.
    void AddSimplifiedLine(Graphics::IDrawPath &path, bool continued);

    Controls::ICurveViewer &m_viewer;
    Graphics::CRGBColor m_color;
    int m_penStyle = 0;
    int m_graphStyle = kLine;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    float m_lineWidth = 1.0f;
    // The samples of the last paint (x, value), kept so that a paint allocates nothing.
    std::vector<std::array<double, 2>> m_samples;
};

} // namespace Wexel::DataModel::GUIWidgets
