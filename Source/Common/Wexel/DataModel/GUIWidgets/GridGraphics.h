#pragma once

#include "Wexel/DataModel/GUIWidgets/LineGraphGraphics.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::DataModel::Controls {
class IParamViewerConfig;
}

namespace Wexel::DataModel::GUIWidgets {

// The grid behind a graph: vertical lines at the positions of an X axis configuration, horizontal
// lines at those of a Y axis configuration (one line per pixel for a continuous axis), subdivision
// lines between them and an origin line at each axis' default value, all one pixel wide and on
// whole pixels. Horizontal lines count from the bottom row. The grid and the curve grid draw with
// it; the configurations are not owned. Pen styles are kept for the skin (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot); every line is drawn solid.
class CGridGraphics : public CLineGraphGraphics {
public:
    CGridGraphics(Controls::IParamViewerConfig &x, Controls::IParamViewerConfig &y);
    ~CGridGraphics() override;

    // Each setter redraws the whole grid and tells the settings' listeners when the setting changes.
    void SetShowXLines(bool show) { Change(m_showX, show); }
    void SetShowYLines(bool show) { Change(m_showY, show); }
    void SetColor(const Graphics::CRGBColor &color) { Change(m_color, color); }
    void SetPenStyle(int style) { Change(m_penStyle, style); }
    void SetOriginColor(const Graphics::CRGBColor &color) { Change(m_originColor, color); }
    void SetOriginPenStyle(int style) { Change(m_originPenStyle, style); }
    void SetSubdivColor(const Graphics::CRGBColor &color) { Change(m_subdivColor, color); }
    void SetSubdivPenStyle(int style) { Change(m_subdivPenStyle, style); }
    void SetXSubdivCount(int count) { Change(m_xSubdivCount, count); }
    int GetXSubdivCount() const { return m_xSubdivCount; }
    void SetYSubdivCount(int count) { Change(m_ySubdivCount, count); }
    int GetYSubdivCount() const { return m_ySubdivCount; }

    // How far a zoomed axis reaches beyond the drawable: (zoom - 1) x width, (zoom - 1) x height.
    double GetXExtraPixels() const;
    double GetYExtraPixels() const;

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }

private:
    void DrawVerticalLines(Graphics::IDrawSurface &surface, double count, double origin);
    void DrawHorizontalLines(Graphics::IDrawSurface &surface, double count, double origin);
    void SelectColor(Graphics::IDrawSurface &surface, const Graphics::CRGBColor &color);

    Controls::IParamViewerConfig &m_x;
    Controls::IParamViewerConfig &m_y;
    bool m_showX = true;
    bool m_showY = true;
    Graphics::CRGBColor m_color;
    int m_penStyle = 0;
    Graphics::CRGBColor m_originColor;
    int m_originPenStyle = 0;
    Graphics::CRGBColor m_subdivColor;
    int m_subdivPenStyle = 0;
    int m_xSubdivCount = 0;
    int m_ySubdivCount = 0;
};

} // namespace Wexel::DataModel::GUIWidgets
