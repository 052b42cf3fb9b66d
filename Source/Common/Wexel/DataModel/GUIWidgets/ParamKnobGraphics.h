#pragma once

#include "Wexel/DataModel/GUIWidgets/ParamFilmStripGraphics.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"

namespace Wexel::DataModel::GUIWidgets {

// What a knob shows: one strip per visual state, 0 disabled to 4 pushed.
using CParamKnobGraphics = TParamFilmStripGraphics<PushableWidget::EStateValue, 5>;

} // namespace Wexel::DataModel::GUIWidgets
