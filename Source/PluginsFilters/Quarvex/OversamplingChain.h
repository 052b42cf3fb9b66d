#pragma once

#include "PluginsFilters/Quarvex/HalfBandFilter.h"

#include <algorithm>

namespace PluginsFilters {

// Runs a shaping function at 1, 2 or 4 times the sample rate: each stage doubles the rate with its
// interpolation filter, hands both values to the stage inside it (the shaper at the innermost
// level) and halves the rate again with its decimation filter. The distortion core keeps two with
// identical designs, one around its transfer function and one around nothing, so that the dry
// signal goes through the same filters as the wet one.
class COversamplingChain {
public:
    static constexpr int MaxStages = 2;

    COversamplingChain();

    // Sizes every stage's states for the channels and designs its filters with the steepest type
    // of the set they last used; the stage count is kept.
    void Setup(int channelsCount);
    // Uses the first `count` stages (0 to 2): stages that come into use start cleared; every used
    // stage gets the oversampling design.
    void SetStagesCount(int count);
    int GetStagesCount() const { return m_stagesCount; }
    const CHalfBandFilter &GetInterpolationFilter(int stage) const { return m_stages[stage].interpolation; }
    const CHalfBandFilter &GetDecimationFilter(int stage) const { return m_stages[stage].decimation; }

    void Clear();

    // x through the used stages of channel c, shaper(value) being evaluated at the highest rate.
    template <class Shaper> double Process(int channel, double x, const Shaper &shaper) {
        return Run(channel, x, m_stagesCount, shaper);
    }

    // Several lanes side by side, each with the values of its own Process call: lane l takes
    // values[l] through chains[l] on channel channels[l], through the shaper where shaped[l]. The
    // lanes' chains of dependent steps are interleaved, so that the processor overlaps them. Every
    // chain has the stage count of the first.
    template <int Lanes, class Shaper>
    static void ProcessLanes(COversamplingChain *const (&chains)[Lanes], const int (&channels)[Lanes],
                             const bool (&shaped)[Lanes], double (&values)[Lanes], const Shaper &shaper) {
        SStage *stages[Lanes];
        for (int l = 0; l < Lanes; ++l)
            stages[l] = chains[l]->m_stages;
        RunLanes<Lanes>(stages, channels, shaped, values, chains[0]->m_stagesCount, shaper);
    }

    // Room ProcessBlock needs besides its input and output, in values of n.
    static constexpr int BlockWorkFactor = 6;

    // n values of a channel (V = double), or of channels c and c + 1 side by side (V = DoubleLanes),
    // through the used stages as Process takes them one by one: every stage runs over the block
    // before the next, and shape(values, count) runs once, in place, on the count = n * 2^stages
    // values at the highest rate (frame f's 2^stages values in a row). work holds
    // BlockWorkFactor * n values; out may be in.
    template <class V, class Shape> void ProcessBlock(int channel, const V *in, V *out, int n, V *work, Shape &&shape) {
        if (m_stagesCount == 0) {
            if (out != in)
                std::copy(in, in + n, out);
            shape(out, n);
        } else if (m_stagesCount == 1) {
            m_stages[0].interpolation.InterpolateBlock(channel, in, work, n);
            shape(work, 2 * n);
            m_stages[0].decimation.DecimateBlock(channel, work, out, n);
        } else {
            V *const inner = work;
            V *const middle = work + 4 * n;
            m_stages[1].interpolation.InterpolateBlock(channel, in, middle, n);
            m_stages[0].interpolation.InterpolateBlock(channel, middle, inner, 2 * n);
            shape(inner, 4 * n);
            m_stages[0].decimation.DecimateBlock(channel, inner, middle, 2 * n);
            m_stages[1].decimation.DecimateBlock(channel, middle, out, n);
        }
    }

private:
    struct SStage {
        CHalfBandFilter interpolation;
        CHalfBandFilter decimation;
    };

    template <class Shaper> double Run(int channel, double x, int level, const Shaper &shaper) {
        if (level == 0)
            return shaper(x);
        SStage &stage = m_stages[level - 1];
        double first, second;
        stage.interpolation.Interpolate(channel, x, first, second);
        first = Run(channel, first, level - 1, shaper);
        second = Run(channel, second, level - 1, shaper);
        return stage.decimation.Decimate(channel, first, second);
    }

    template <int Lanes, class Shaper>
    static void RunLanes(SStage *const (&stages)[Lanes], const int (&channels)[Lanes], const bool (&shaped)[Lanes],
                         double (&values)[Lanes], int level, const Shaper &shaper) {
        if (level == 0) {
            for (int l = 0; l < Lanes; ++l)
                if (shaped[l])
                    values[l] = shaper(values[l]);
            return;
        }
        double first[Lanes], second[Lanes];
        for (int l = 0; l < Lanes; ++l)
            stages[l][level - 1].interpolation.Interpolate(channels[l], values[l], first[l], second[l]);
        RunLanes<Lanes>(stages, channels, shaped, first, level - 1, shaper);
        RunLanes<Lanes>(stages, channels, shaped, second, level - 1, shaper);
        for (int l = 0; l < Lanes; ++l)
            values[l] = stages[l][level - 1].decimation.Decimate(channels[l], first[l], second[l]);
    }

    SStage m_stages[MaxStages];
    int m_stagesCount = 0;
};

} // namespace PluginsFilters
