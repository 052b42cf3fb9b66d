#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

#include <memory>

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;
class CSkinUIExtension;

// The skin elements of the widgets that drive two, three or six parameters with one gesture. Each
// builds its widget over the skin's placeholder parameter, binds each axis whose
// "<axis>param_id" is given once the model is built, applies the parameter-control attributes
// behind the axis' prefix ("x_fine_ratio"), publishes the axes' "<id>.<axis>value" and the
// widget's own properties, and adds the widget to the current container ("width" and "height",
// automatic when -1). The result is false when a step failed (the later steps still run).
bool BeginXYZParamScratchPad(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginXYParamPad(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginXYZoomSelectPad(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginXYZImageParamJoystick(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);

// XYZ_PARAM_SCRATCH_PAD, XY_PARAM_PAD, XY_ZOOM_SELECT_PAD and XYZ_IMAGE_PARAM_JOYSTICK.
void AddPadElements(CSkinUIExtension &extension);
// The pads' elements as an extension of their own, for the skin widgets that should show them.
std::shared_ptr<CSkinUIExtension> MakePadsSkinExtension();

} // namespace Wexel::AppEngine
