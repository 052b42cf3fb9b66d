#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;
class CSkinUIExtension;

// The skin elements of the image widgets that edit or show one parameter: each builds its widget
// over the skin's placeholder parameter, binds the parameter of "param_id" once the model is
// built, applies the element's attributes and pictures, publishes "<id>.value" (with
// "<id>.positions_count", "<id>.zoom", "<id>.offset" and "<id>.reverse" of its scale) and, for the
// controls, "<id>.pushed", and adds the widget to the current container at the size its pictures
// give. The result is false when a step failed (the later steps still run).
bool BeginImageParamKnob(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginImageParamSlider(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginImageParamMeter(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginImageParamLinearMeter(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);

// IMAGE_PARAM_KNOB, IMAGE_PARAM_SLIDER, IMAGE_PARAM_METER and IMAGE_PARAM_LINEAR_METER, for the
// skin widgets that should show them.
void AddParamControlElements(CSkinUIExtension &extension);

} // namespace Wexel::AppEngine
