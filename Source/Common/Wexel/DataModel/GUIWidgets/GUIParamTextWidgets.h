#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/DataModel/GUIWidgets/ParamEditWidget.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawers/TextDrawer.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// A parameter's display text (PARAM_TEXT): it follows the value and ignores the mouse and keys.
// The parameter is not owned.
class CGUIParamTextWidget : public GUI::CLightWidget {
public:
    explicit CGUIParamTextWidget(Objects::IConstCaptureParam &param);
    ~CGUIParamTextWidget() override;

    Controls::CParamTextViewer &GetTextViewer() { return m_viewer; }
    Graphics::CTextDrawer &GetTextDrawer() { return m_drawer; }
    Graphics::I2DGraphics &GetGraphics() override { return m_drawer; }

private:
    Controls::CParamTextViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

// The text of a text control drawn in the colour of its visual state (0 disabled to 4 pushed,
// all black at first). Its size is the text drawer's.
class CTextControlGraphics : public Graphics::C2DGraphicsBase {
public:
    CTextControlGraphics(Core::TIConstValue<const char *> &text, CPushableWidgetState &state);
    ~CTextControlGraphics() override;

    // A colour equal to the stored one changes nothing.
    void SetTextColor(int state, const Graphics::CRGBColor &color);
    Graphics::CRGBColor GetTextColor(int state) const;
    Graphics::CTextDrawer &GetTextDrawer() { return m_drawer; }

    void Draw(Graphics::IDrawSurface &surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint &point) override { return m_drawer.HitTest(point); }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetSize(const Core::C2DSize &size) override;

private:
    void UpdateColor();
    void FollowDrawerSize();
    void RelayRedraw(const Core::C2DRectangle &rectangle) { RequestRedraw(rectangle); }

    Graphics::CTextDrawer m_drawer;
    Graphics::CRGBColor m_colors[5];
    CPushableWidgetState &m_state;
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle &> m_redraw;
    Core::TCommand<CTextControlGraphics> m_stateChanged;
    Core::TCommand<CTextControlGraphics> m_sizeChanged;
};

// A parameter's text edited like a knob (PARAM_TEXT_CONTROL): drag, wheel, right button, double
// click and keys as on the knob, the text's colour following the visual state. A transparent
// control paints no background. The parameter is not owned.
class CGUIParamTextControl : public CParamEditWidget {
public:
    // The pixel range is 60 until set.
    CGUIParamTextControl(Objects::ICaptureParam &param, bool transparent);
    ~CGUIParamTextControl() override;

    void SetOrientation(bool horizontal) { m_mouse.SetHorizontal(horizontal); }

    Controls::CParamTextViewer &GetTextViewer() { return m_viewer; }
    CTextControlGraphics &GetTextGraphics() { return m_graphics; }
    CParamKnobMouseControl &GetMouseControl() { return m_mouse; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    CParamKnobMouseControl &KnobMouse() override { return m_mouse; }

    Controls::CParamTextViewer m_viewer;
    CTextControlGraphics m_graphics;
    CParamKnobMouseControl m_mouse;
};

} // namespace Wexel::DataModel::GUIWidgets
