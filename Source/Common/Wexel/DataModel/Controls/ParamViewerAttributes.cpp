/*
 * Copies skin attributes into a viewer configuration or a control, building each name from the
 * prefix, so "x_" reads "x_zoom". Validation is left to the setters, which also send the change
 * events.
 */
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/Controls/ParamControl.h"

#include <string>

namespace Wexel::DataModel::Controls {

void ApplyParamViewerAttributes(CParamViewerConfig &config, const Containers::IConstNamedAttributes &attributes,
                                const char *prefix) {
    const std::string p = prefix ? prefix : "";
    // The returned string is a temporary that lives until the end of the calling statement, long
    // enough for its c_str.
    const auto name = [&](const char *attribute) { return p + attribute; };
    // Without this test a missing attribute would pass -1 and discard a count set earlier.
    if (attributes.GetValue(name("positions_count").c_str()))
        config.SetPositionsCount(attributes.GetIntValue(name("positions_count").c_str(), -1));
    // From here on a missing attribute resets its setting to the default.
    config.SetResponseLaw(attributes.GetLinkLaw(name("response_curve").c_str()));
    config.SetReverse(attributes.IsValueEqual(name("reverse").c_str(), "true"));
    config.SetZoom(attributes.GetDoubleValue(name("zoom").c_str(), 1.0));
    config.SetOffset(attributes.GetDoubleValue(name("offset").c_str(), 0.0));
    config.EnablePositionsZoom(attributes.IsValueEqual(name("enable_positions_zoom").c_str(), "true"));
    config.SetPositionsZoomBaseFactor(attributes.GetIntValue(name("positions_zoom_base_factor").c_str(), 1));
    // -1 means no upper limit.
    config.SetMaxPositionsZoom(attributes.GetIntValue(name("max_positions_zoom").c_str(), -1));
    // The log scale takes precedence over the parameter's own curve when both are on.
    config.SetLogScale(attributes.IsValueEqual(name("scale").c_str(), "log"));
    config.SetUseParamCurve(!attributes.IsValueEqual(name("use_parameter_curve").c_str(), "false"));
}

void ApplyParamControlAttributes(CParamControl &control, const Containers::IConstNamedAttributes &attributes,
                                 const char *prefix) {
    ApplyParamViewerAttributes(control, attributes, prefix);
    const std::string ratio = std::string(prefix ? prefix : "") + "fine_ratio";
    // SetFineRatio raises anything below 1 to 1, which makes the fine count equal to the coarse
    // one.
    control.SetFineRatio(attributes.GetIntValue(ratio.c_str(), 10));
}

} // namespace Wexel::DataModel::Controls
