#pragma once

#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/CurveGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The curve graph of the skins (CURVE_GRAPH): one curve drawn over its two axes as a line, bars or
// a filled area. It only shows the curve and takes no input.
class CGUICurveViewer : public GUI::CLightWidget {
public:
    explicit CGUICurveViewer(Objects::IConstCaptureCurve &curve);
    ~CGUICurveViewer() override;

    Controls::CCurveViewer &GetViewer() { return m_viewer; }
    CCurveGraphics &GetCurveGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    Controls::CCurveViewer m_viewer;
    CCurveGraphics m_graphics;
};

} // namespace Wexel::DataModel::GUIWidgets
