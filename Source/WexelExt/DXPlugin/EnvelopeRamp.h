#pragma once

namespace WexelExt {
namespace DXPlugin {

class CDXParamAdapter;

// A parameter's course across one block as the DSP ramps it: value(t) = start + slope t +
// curvature t^2 for t in 0..frames, ending at end.
struct CEnvelopeRamp {
    double start = 0.0;
    double end = 0.0;
    double slope = 0.0;
    double curvature = 0.0;
};

// The ramp that follows a host envelope standing at position x0 with the given slope and curvature
// (first and second differences per sample, so k samples on it stands at x0 + s k + q k (k - 1) / 2)
// through the parameter's law: the quadratic through the values at the block's start, middle and
// end. Positions the curve overshoots are held at 0 and 1; where the quadratic would leave the
// parameter's range between its points (a steep law, such as a frequency swept over decades), the
// ramp is the straight line from start to end.
CEnvelopeRamp ComputeEnvelopeRamp(const CDXParamAdapter &adapter, double x0, double slope, double curvature,
                                  double frames);

} // namespace DXPlugin
} // namespace WexelExt
