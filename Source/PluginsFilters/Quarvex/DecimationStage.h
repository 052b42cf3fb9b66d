#pragma once

#include "PluginsFilters/Quarvex/HalfBandFilter.h"

#include <vector>

namespace PluginsFilters {

// Reduces the sample rate of one channel by 2^d (d up to 8) and brings it back up, as the
// distortion core's post stage: level k collects pairs of values at 1/2^k of the rate and hands one
// value per pair down; once the deepest level has its value, each level expands the values of the
// level below it back into pairs. Without anti-aliasing a group of 2^d values becomes copies of its
// last value (sample and hold); with it every halving and doubling goes through half-band filters.
class CDecimationStage {
public:
    static constexpr int MaxLevels = 8;

    CDecimationStage();

    // levels rounded to 0..8, antiAlias rounded to 0 (none) .. 6 (the steepest design). Levels no
    // longer used forget their pending values and incomplete pairs.
    void Configure(double levels, double antiAlias);
    int GetLevelsCount() const { return m_levelsCount; }
    bool IsAntiAliased() const { return m_antiAlias; }

    void Clear();

    double Process(double x) {
        if (m_levelsCount == 0)
            return x;
        if (Collect(x))
            Expand();
        SLevel &top = m_levels[0];
        if (top.pending > 0) {
            x = top.output[Oldest(top)];
            --top.pending;
        }
        return x;
    }

private:
    struct SLevel {
        CHalfBandFilter interpolation{1, 1.0};
        CHalfBandFilter decimation{1, 0.5};
        double input[2] = {0.0, 0.0};
        std::vector<double> output;
        int mask = 0;
        int write = 0;
        int toggle = 0;
        int pending = 0;
    };

    static int Oldest(const SLevel &level) { return (level.write - level.pending + 1) & level.mask; }

    static void Push(SLevel &level, double value) {
        level.write = (level.write + 1) & level.mask;
        level.output[level.write] = value;
        ++level.pending;
    }

    // Feeds x into level 0 and each completed pair's value into the next level; true when the
    // deepest level completed a pair, its value left in m_deepest.
    bool Collect(double x) {
        double value = x;
        for (int k = 0; k < m_levelsCount; ++k) {
            SLevel &level = m_levels[k];
            level.input[level.toggle] = value;
            if (level.toggle == 0) {
                level.toggle = 1;
                return false;
            }
            level.toggle = 0;
            value = m_antiAlias ? level.decimation.Decimate(0, level.input[0], level.input[1]) : level.input[1];
        }
        m_deepest = value;
        return true;
    }

    void ExpandInto(SLevel &level, double value) {
        if (m_antiAlias) {
            double first, second;
            level.interpolation.Interpolate(0, value, first, second);
            Push(level, first);
            Push(level, second);
        } else {
            Push(level, value);
            Push(level, value);
        }
    }

    void Expand() {
        ExpandInto(m_levels[m_levelsCount - 1], m_deepest);
        for (int k = m_levelsCount - 2; k >= 0; --k) {
            SLevel &below = m_levels[k + 1];
            while (below.pending > 0) {
                const double value = below.output[Oldest(below)];
                --below.pending;
                ExpandInto(m_levels[k], value);
            }
        }
    }

    SLevel m_levels[MaxLevels];
    int m_levelsCount = 0;
    bool m_antiAlias = false;
    double m_deepest = 0.0;
};

} // namespace PluginsFilters
