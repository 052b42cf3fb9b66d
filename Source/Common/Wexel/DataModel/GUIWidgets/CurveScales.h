#pragma once

#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/GridGraphics.h"
#include "Wexel/DataModel/GUIWidgets/RulerGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The scales of a curve graph, bound to the same curve and taking both axes from it, so that with
// the same axis settings they line up with the drawn curve. They take no input.

// The curve grid of the skins (CURVE_GRID): the grid over the curve's x and y axes.
class CGUICurveGridViewer : public GUI::CLightWidget {
public:
    explicit CGUICurveGridViewer(Objects::IConstCaptureCurve &curve);
    ~CGUICurveGridViewer() override;

    Controls::CCurveViewer &GetViewer() { return m_viewer; }
    CGridGraphics &GetGridGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CCurveViewer m_viewer;
    CGridGraphics m_graphics;
};

// The curve rulers of the skins: the argument axis along the width (CURVE_XSCALE) or the value axis
// along the height from the bottom up (CURVE_YSCALE).
class CGUICurveRuler : public GUI::CLightWidget {
public:
    ~CGUICurveRuler() override;

    Controls::CCurveViewer &GetViewer() { return m_viewer; }
    CGUIRulerGraphics &GetRulerGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

protected:
    CGUICurveRuler(Objects::IConstCaptureCurve &curve, bool valueAxis);

private:
    Controls::CCurveViewer m_viewer;
    CGUIRulerGraphics m_graphics;
};

class CGUIXCurveRuler : public CGUICurveRuler {
public:
    explicit CGUIXCurveRuler(Objects::IConstCaptureCurve &curve) : CGUICurveRuler(curve, false) {}
};

class CGUIYCurveRuler : public CGUICurveRuler {
public:
    explicit CGUIYCurveRuler(Objects::IConstCaptureCurve &curve) : CGUICurveRuler(curve, true) {}
};

} // namespace Wexel::DataModel::GUIWidgets
