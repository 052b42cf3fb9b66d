#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawers/TextDrawer.h"

namespace Wexel::Graphics {
class IFont;
}
namespace Wexel::DataModel::Controls {
class IParamViewerConfig;
}

namespace Wexel::DataModel::GUIWidgets {

// The labels of a ruler: the value of each position of an axis configuration (one per pixel of
// the width for a continuous axis), written with the axis parameter's unit and text conversion
// along the width, or along the height from the bottom up when vertical, with a margin kept free at
// both ends. It draws no tick marks. The ruler and the curve rulers draw with it; the
// configuration is not owned.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig &config);
    ~CGUIRulerGraphics() override;

    // Each setter redraws when the setting changes.
    void SetVertical(int vertical);
    int IsVertical() const { return m_vertical; }
    void SetMargin(int margin);
    int GetMargin() const { return m_margin; }
    void SetCenterLabels(bool center);
    bool IsCenterLabels() const { return m_centerLabels; }
    void SetTextColor(const Graphics::CRGBColor &color);
    void SetFont(const Graphics::IFont &font);
    // Makes the drawable as high as one label.
    void FitHeightToText();

    // The converter of the labels' text (value format, suffix, digits) and their drawer (alignment).
    Controls::CParamTextViewer &GetLabelText() { return m_labelText; }
    Graphics::CTextDrawer &GetLabelDrawer() { return m_labelDrawer; }

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }
    bool SetOpacity(double opacity) override { return m_labelDrawer.SetOpacity(opacity); }
    bool IsTransparent() override { return true; }

    // Where the label of a position goes along the axis (its left edge, or its top row), before
    // centring: position 0 of a vertical ruler on its last row less the margin.
    int32_t PlaceOf(double position) const;
    // Where a label box of the extent given (along the axis) starts: at its place, less half the
    // extent when centred, moved back inside the ruler where it would leave it at either end (the
    // label of a vertical ruler's position 0 ends on the last row instead of hanging below it).
    int32_t LabelStartOf(double position, int labelExtent) const;

private:
    void RedrawAll();
    void SetLabelValue(double position);
    Core::C2DSize LabelSize() const;

    Controls::IParamViewerConfig &m_config;
    int m_vertical = 0;
    int m_margin = 0;
    bool m_centerLabels = true;
    Objects::CCaptureParam m_label;
    Controls::CParamTextViewer m_labelText{m_label};
    Graphics::CTextDrawer m_labelDrawer{m_labelText};
    Core::TCommand<CGUIRulerGraphics> m_redraw{this, &CGUIRulerGraphics::RedrawAll};
};

} // namespace Wexel::DataModel::GUIWidgets
