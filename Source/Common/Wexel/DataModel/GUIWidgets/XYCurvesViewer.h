#pragma once

#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/LineGraphGraphics.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <vector>

namespace Wexel::DataModel::GUIWidgets {

// Two curves plotted against each other: both sampled at the same positions of their arguments,
// the X curve's value giving the horizontal coordinate of each point and the Y curve's value the
// vertical one (upwards), drawn as dots or joined segment by segment. A value that is not finite is
// placed as the curve graph places it. The bindings are not owned.
class CXYCurvesGraphics : public CLineGraphGraphics {
public:
    enum EGraphStyle { kDots = 0, kCurve = 1 };

    CXYCurvesGraphics(Controls::ICurveViewer &x, Controls::ICurveViewer &y);
    ~CXYCurvesGraphics() override;

    // Each setter redraws the whole graph and tells the settings' listeners when the setting changes.
    void SetColor(const Graphics::CRGBColor &color) { Change(m_color, color); }
    // Kept for the skin; lines are solid.
    void SetPenStyle(int style) { Change(m_penStyle, style); }
    void SetGraphStyle(EGraphStyle style) { Change(m_graphStyle, style); }
    EGraphStyle GetGraphStyle() const { return m_graphStyle; }
    void SetAntiAlias(bool antiAlias) { Change(m_antiAlias, antiAlias); }
    bool IsAntiAlias() const { return m_antiAlias; }
    void SetPositionsCount(int count) { Change(m_positionsCount, count); }
    int GetPositionsCount() const { return m_positionsCount; }

    // (zoom of the X curve's value axis - 1) x width, (zoom of the Y curve's value axis - 1) x height.
    double GetXExtraPixels() const;
    double GetYExtraPixels() const;

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }

private:
    Controls::ICurveViewer &m_x;
    Controls::ICurveViewer &m_y;
    Graphics::CRGBColor m_color;
    int m_penStyle = 0;
    EGraphStyle m_graphStyle = kDots;
    bool m_antiAlias = false;
    int m_positionsCount = 1024;
    // The points of the last paint, kept so that a paint allocates nothing.
    std::vector<double> m_points;
};

// The XY curves graph of the skins (XY_CURVES_GRAPH): a parametric plot of two curves, a Lissajous
// figure or a transfer characteristic. It takes no input.
class CXYCurvesViewer : public GUI::CLightWidget {
public:
    CXYCurvesViewer(Objects::IConstCaptureCurve &x, Objects::IConstCaptureCurve &y);
    ~CXYCurvesViewer() override;

    Controls::CCurveViewer &GetXViewer() { return m_x; }
    Controls::CCurveViewer &GetYViewer() { return m_y; }
    CXYCurvesGraphics &GetCurvesGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CCurveViewer m_x;
    Controls::CCurveViewer m_y;
    CXYCurvesGraphics m_graphics;
};

} // namespace Wexel::DataModel::GUIWidgets
