#include "WexelExt/DXPlugin/EnvelopeRamp.h"

#include "WexelExt/DXPlugin/DXParamAdapter.h"

#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace EnvelopeRampTest {

using WexelExt::DXPlugin::CDXParamAdapter;
using WexelExt::DXPlugin::CEnvelopeRamp;
using WexelExt::DXPlugin::ComputeEnvelopeRamp;
namespace Objects = Wexel::DataModel::Objects;

double ValueAt(const CEnvelopeRamp &ramp, double t) {
    return ramp.start + ramp.slope * t + ramp.curvature * t * t;
}

struct CRampCase {
    bool logarithmic;
    double x0, slope, curvature;
};

// Envelopes over a frequency on a logarithmic scale (20 Hz to 20 kHz) and over a linear range
// (0 to 10): sweeps across the whole range, curves that overshoot the ends, curvatures both ways,
// and envelopes standing at or moving by non-finite amounts. Between the block's ends the DSP's ramp
// never leaves the parameter's range: a quadratic through three points of a sweep over three
// decades dips to about -2 kHz, a frequency no filter can take, and an infinite start would give
// NaN.
TEST(EnvelopeRamp, StaysWithinTheParametersRangeAcrossTheBlock) {
    const double frames = 100.0;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CRampCase cases[] = {
        {true, 0.0, 0.01, 0.0},  {true, 1.0, -0.01, 0.0},     {true, 0.0, 0.0, 0.0002},
        {true, 0.9, 0.01, 0.0},  {true, 0.5, 0.02, -0.0004},  {true, 0.1, -0.01, 0.0},
        {false, 0.0, 0.01, 0.0}, {false, 0.2, 0.03, -0.0006}, {false, 0.95, 0.01, 0.0001},
        {false, inf, -inf, 0.0}, {true, inf, 0.0, 0.0},       {false, -inf, inf, 0.0},
        {false, nan, 0.0, 0.0},  {true, 0.5, nan, 0.0},       {false, 0.5, 0.0, inf},
    };
    for (const CRampCase &c : cases) {
        Objects::IParamPositionMapper *mapper =
            c.logarithmic ? new Objects::CLogPositionMapper(Objects::ParamType::Real, 20.0, 20000.0) : nullptr;
        const double max = c.logarithmic ? 20000.0 : 10.0;
        const double min = c.logarithmic ? 20.0 : 0.0;
        CDXParamAdapter adapter;
        adapter.SetParamInfo(
            Objects::CParamInfo(Objects::ParamType::Real, min, max, min, "Freq", "Hz", "", nullptr, mapper));
        const CEnvelopeRamp ramp = ComputeEnvelopeRamp(adapter, c.x0, c.slope, c.curvature, frames);
        for (double t = 0.0; t <= frames; t += 0.5) {
            const double value = ValueAt(ramp, t);
            EXPECT_GE(value, min * (1.0 - 1e-9)) << c.x0 << " " << c.slope << " at " << t;
            EXPECT_LE(value, max * (1.0 + 1e-9)) << c.x0 << " " << c.slope << " at " << t;
        }
        EXPECT_NEAR(ramp.end, ValueAt(ramp, frames), 1e-6 * max);
    }
}

// On a linear law the ramp is the host's curve itself: exact at every sample.
TEST(EnvelopeRamp, FollowsACurveOnALinearLawExactly) {
    CDXParamAdapter adapter;
    adapter.SetParamInfo(Objects::CParamInfo(Objects::ParamType::Real, 0.0, 10.0, 0.0, "Level", "", ""));
    const double x0 = 0.2, slope = 0.004, curvature = 0.00004, frames = 100.0;
    const CEnvelopeRamp ramp = ComputeEnvelopeRamp(adapter, x0, slope, curvature, frames);
    for (int k = 0; k <= 100; k += 7) {
        const double expected = 10.0 * (x0 + slope * k + 0.5 * curvature * k * (k - 1.0));
        EXPECT_NEAR(expected, ValueAt(ramp, k), 1e-4) << k;
    }
}

} // namespace EnvelopeRampTest
