/*
 * Turns a host envelope's course over one block into coefficients in parameter values.
 * ComputeEnvelopeRamp samples the parameter's law at three positions, fits a quadratic through
 * them and lets StaysInRange decide between that curve and a straight line.
 */
#include "WexelExt/DXPlugin/EnvelopeRamp.h"

#include "WexelExt/DXPlugin/DXParamAdapter.h"

#include <algorithm>

namespace WexelExt {
namespace DXPlugin {

namespace {

double ValueAtPosition(const CDXParamAdapter &adapter, double position) {
    return adapter.NormalizedToValue(static_cast<float>(std::clamp(position, 0.0, 1.0)));
}

bool StaysInRange(const CDXParamAdapter &adapter, const CEnvelopeRamp &ramp, double frames) {
    if (ramp.curvature == 0.0)
        return true;
    const double vertex = -ramp.slope / (2.0 * ramp.curvature);
    // With the turning point outside the block the curve runs one way only, so its two ends, both
    // values of the law, bound it.
    if (!(vertex > 0.0 && vertex < frames))
        return true;
    const double extremum = ramp.start + ramp.slope * vertex + ramp.curvature * vertex * vertex;
    const double a = adapter.NormalizedToValue(0.0f);
    const double b = adapter.NormalizedToValue(1.0f);
    return extremum >= std::min(a, b) && extremum <= std::max(a, b);
}

} // namespace

CEnvelopeRamp ComputeEnvelopeRamp(const CDXParamAdapter &adapter, double x0, double slope, double curvature,
                                  double frames) {
    CEnvelopeRamp ramp;
    const double half = 0.5 * frames;
    ramp.start = ValueAtPosition(adapter, x0);
    ramp.end = ValueAtPosition(adapter, x0 + slope * frames + 0.5 * curvature * frames * (frames - 1.0));
    const double middle = ValueAtPosition(adapter, x0 + slope * half + 0.5 * curvature * half * (half - 1.0));
    // Solves value(frames / 2) = middle and value(frames) = end, so frames must not be 0: start 0,
    // middle 1 and end 4 over 2 frames give slope 0 and curvature 1.
    ramp.slope = -((3.0 * ramp.start + ramp.end - 4.0 * middle) / frames);
    ramp.curvature = 2.0 * (ramp.end + ramp.start - 2.0 * middle) / (frames * frames);
    if (!StaysInRange(adapter, ramp, frames)) {
        ramp.slope = (ramp.end - ramp.start) / frames;
        ramp.curvature = 0.0;
    }
    return ramp;
}

} // namespace DXPlugin
} // namespace WexelExt
