/*
 * Binds grid and ruler graphics to the axis configurations of a curve viewer that each widget
 * holds itself. The viewer is declared before the graphics that refer to it, and each destructor
 * disconnects the graphics while they still exist.
 */
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"

namespace Wexel::DataModel::GUIWidgets {

CGUICurveGridViewer::CGUICurveGridViewer(Objects::IConstCaptureCurve &curve)
    : m_viewer(curve), m_graphics(m_viewer.GetXConfig(), m_viewer.GetYConfig()) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUICurveGridViewer::~CGUICurveGridViewer() {
    DisconnectGraphics();
}

CGUICurveRuler::CGUICurveRuler(Objects::IConstCaptureCurve &curve, bool valueAxis)
    : m_viewer(curve), m_graphics(valueAxis ? m_viewer.GetYConfig() : m_viewer.GetXConfig()) {
    m_graphics.SetVertical(valueAxis ? 1 : 0);
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUICurveRuler::~CGUICurveRuler() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
