/*
 * Sizes, configures and resets the rate-halving levels that the header's inline Process runs on;
 * Clear empties the signal state but keeps the depth and filter design.
 */
#include "PluginsFilters/Quarvex/DecimationStage.h"

#include <algorithm>
#include <cmath>

namespace PluginsFilters {

namespace {

// The anti-aliasing filters come from the gentle design set.
constexpr int GentleSet = 0;

int Rounded(double value, int low, int high) {
    const double whole = std::round(value);
    // The negated test also sends NaN to low, and both limits are checked before the cast.
    return !(whole >= low) ? low : whole > high ? high : static_cast<int>(whole);
}

} // namespace

CDecimationStage::CDecimationStage() {
    for (int k = 0; k < MaxLevels; ++k) {
        SLevel &level = m_levels[k];
        // At full depth level k receives 2^(8 - k) values per expansion: 256 at level 0, 2 at
        // level 7.
        level.output.assign(std::size_t(1) << (MaxLevels - k), 0.0);
        level.mask = static_cast<int>(level.output.size()) - 1;
    }
}

void CDecimationStage::Configure(double levels, double antiAlias) {
    const int count = Rounded(levels, 0, MaxLevels);
    // Needs the old depth, so it precedes the assignment: 5 to 3 resets levels 3 and 4.
    for (int k = count; k < m_levelsCount; ++k) {
        m_levels[k].toggle = 0;
        m_levels[k].pending = 0;
    }
    m_levelsCount = count;
    const int type = Rounded(antiAlias, 0, 6);
    m_antiAlias = type > 0;
    if (m_antiAlias) {
        for (SLevel &level : m_levels) {
            level.interpolation.Design(type, GentleSet);
            level.decimation.Design(type, GentleSet);
        }
    }
}

void CDecimationStage::Clear() {
    for (SLevel &level : m_levels) {
        level.interpolation.Clear();
        level.decimation.Clear();
        level.input[0] = level.input[1] = 0.0;
        std::fill(level.output.begin(), level.output.end(), 0.0);
        level.write = 0;
        level.toggle = 0;
        level.pending = 0;
    }
}

} // namespace PluginsFilters
