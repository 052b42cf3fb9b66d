#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/HSVColorGradient.h"
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The colour legend of an axis: a strip from the low colour at the parameter's minimum to the high
// colour at its maximum, one sharp band per visible position of the configuration (one per pixel
// when continuous), left to right or bottom to top. The colours are linear in the value whatever
// the axis' law or scale, interpolated in hue, saturation and value. The configuration is not
// owned.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CColorScaleGraphics(Controls::IParamViewerConfig &config);
    ~CColorScaleGraphics() override;

    // Both redraw, also when unchanged.
    void SetLowColor(const Graphics::CRGBColor &color);
    void SetHighColor(const Graphics::CRGBColor &color);
    // Redraws when it changes.
    void SetVertical(int vertical);
    int IsVertical() const { return m_vertical; }

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }
    // Applies to the next drawing; no redraw of its own.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return false; }

private:
    void RedrawAll();
    void ComputeStrip(int count);

    Controls::IParamViewerConfig &m_config;
    int m_vertical = 0;
    Controls::CHSVColorGradient m_gradient;
    // One row (or column) of colours; it only grows.
    Graphics::CDIBBitmap m_strip{Core::C2DSize(), 32};
    double m_opacity = 1.0;
    Core::TCommand<CColorScaleGraphics> m_redraw{this, &CColorScaleGraphics::RedrawAll};
};

// The colour scale of the skins (COLOR_SCALE): the legend of one parameter axis, beside a colour
// map of the same quantity. It takes no input.
class CGUIColorScaleViewer : public GUI::CLightWidget {
public:
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo &info);
    ~CGUIColorScaleViewer() override;

    Controls::CParamViewerConfig &GetConfig() { return m_config; }
    CColorScaleGraphics &GetScaleGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CParamViewerConfig m_config;
    CColorScaleGraphics m_graphics;
};

} // namespace Wexel::DataModel::GUIWidgets
