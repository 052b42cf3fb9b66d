/*
 * Joins a curve viewer to the graphics that draw it; the viewer is built first because the
 * graphics refer to it.
 */
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"

namespace Wexel::DataModel::GUIWidgets {

CGUICurveViewer::CGUICurveViewer(Objects::IConstCaptureCurve &curve) : m_viewer(curve), m_graphics(m_viewer) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUICurveViewer::~CGUICurveViewer() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
