/*
 * Gives a grid two axis configurations and a ruler one, each built from parameter information
 * before the graphics that refer to them, and disconnects the graphics before they are destroyed.
 */
#include "Wexel/DataModel/GUIWidgets/GUIGridAndRuler.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo &x, const Objects::IConstParamInfo &y)
    : m_x(x), m_y(y), m_graphics(m_x, m_y) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUIGrid::~CGUIGrid() {
    DisconnectGraphics();
}

CGUIRuler::CGUIRuler(const Objects::IConstParamInfo &info) : m_config(info), m_graphics(m_config) {
    SetFocusOnClick(false);
    ConnectGraphics();
}

CGUIRuler::~CGUIRuler() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
