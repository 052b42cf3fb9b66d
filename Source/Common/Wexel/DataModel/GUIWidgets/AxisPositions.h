#pragma once

#include "Wexel/DataModel/Controls/ParamViewerConfig.h"

#include <cmath>

namespace Wexel::DataModel::GUIWidgets {

// How the grids and rulers walk the positions of an axis configuration over an extent of pixels.

// The lines (or labels) of an axis: its visible positions, one per pixel when it is continuous, and
// no more than one per pixel when they are denser than four to a pixel (a count from a skin must
// not make a paint endless).
inline double AxisLinesCount(const Controls::IParamViewerConfig &config, int extent) {
    const double count = config.GetVisiblePositionsCount();
    if (count == -1 || count > 4.0 * extent + 4)
        return extent;
    return count;
}

// The display position of the axis parameter's default value, where grids and rulers start; the
// start of the axis when that is not a number.
inline double AxisOrigin(const Controls::IParamViewerConfig &config) {
    const double origin = config.GetDefaultPosition(false);
    return std::isfinite(origin) ? origin : 0.0;
}

// How many steps from the origin a run (direction +1 or -1) starts, so that from an origin far
// outside the window 0..1 it starts one step before the window instead of walking there.
inline double AxisFirstStep(double origin, double step, double direction) {
    const double distance = direction > 0 ? -origin : origin - 1.0;
    return distance > step ? std::ceil(distance / step) - 1 : 1.0;
}

} // namespace Wexel::DataModel::GUIWidgets
