#pragma once

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::DataModel::Controls {

class CParamViewerConfig;
class CParamControl;

// The viewer settings of a skin element, each attribute named by the prefix ("", "x_", "y_",
// "z_") and its name, applied in this order: "positions_count" (only when present),
// "response_curve" (a link law, the identity by default), "reverse" ("true"), "zoom" (1),
// "offset" (0), "enable_positions_zoom" ("true"), "positions_zoom_base_factor" (1),
// "max_positions_zoom" (-1), "scale" ("log"), "use_parameter_curve" (on unless "false").
void ApplyParamViewerAttributes(CParamViewerConfig &config, const Containers::IConstNamedAttributes &attributes,
                                const char *prefix);

// The viewer settings, then "fine_ratio" (10 by default).
void ApplyParamControlAttributes(CParamControl &control, const Containers::IConstNamedAttributes &attributes,
                                 const char *prefix);

} // namespace Wexel::DataModel::Controls
