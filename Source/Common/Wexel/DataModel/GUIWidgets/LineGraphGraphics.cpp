/*
 * Connects the size event to the extra pixels event for the drawable's lifetime, and turns a
 * redraw request into one for the whole area from the origin.
 */
#include "Wexel/DataModel/GUIWidgets/LineGraphGraphics.h"

namespace Wexel::DataModel::GUIWidgets {

CLineGraphGraphics::CLineGraphGraphics() {
    GetSizeChangedEvent().AddListener(m_forward);
}

CLineGraphGraphics::~CLineGraphGraphics() {
    GetSizeChangedEvent().RemoveListener(m_forward);
}

bool CLineGraphGraphics::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

void CLineGraphGraphics::RedrawAll() {
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

} // namespace Wexel::DataModel::GUIWidgets
