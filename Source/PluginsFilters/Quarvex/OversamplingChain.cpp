/*
 * Prepares the nested half-band stages that the header's templates run; Setup must come before
 * processing because it sizes the per-channel states.
 */
#include "PluginsFilters/Quarvex/OversamplingChain.h"

namespace PluginsFilters {

namespace {

// The oversampling filters come from the steep design set; set-up designs them with its last type.
constexpr int SteepSet = 1;
constexpr int OversamplingType = 3;
constexpr int SteepestType = 6;

} // namespace

COversamplingChain::COversamplingChain() {
    // Zero-stuffing halves the level, so interpolation needs twice the gain of decimation, which
    // keeps its default 0.5.
    for (SStage &stage : m_stages)
        stage.interpolation.SetGain(1.0);
}

void COversamplingChain::Setup(int channelsCount) {
    for (SStage &stage : m_stages) {
        stage.interpolation.SetChannelsCount(channelsCount);
        stage.decimation.SetChannelsCount(channelsCount);
        // Setup leaves type 6 in place, so SetStagesCount must follow it to give the used stages
        // type 3, even when the count is unchanged.
        stage.interpolation.Design(SteepestType, stage.interpolation.GetDesignSet());
        stage.decimation.Design(SteepestType, stage.decimation.GetDesignSet());
    }
}

void COversamplingChain::SetStagesCount(int count) {
    count = count < 0 ? 0 : count > MaxStages ? MaxStages : count;
    // Only newly used stages are cleared: going from 1 to 2 clears stage 1 and leaves stage 0
    // running.
    for (int i = m_stagesCount; i < count; ++i) {
        m_stages[i].interpolation.Clear();
        m_stages[i].decimation.Clear();
    }
    m_stagesCount = count;
    for (int i = 0; i < count; ++i) {
        m_stages[i].interpolation.Design(OversamplingType, SteepSet);
        m_stages[i].decimation.Design(OversamplingType, SteepSet);
    }
}

void COversamplingChain::Clear() {
    for (SStage &stage : m_stages) {
        stage.interpolation.Clear();
        stage.decimation.Clear();
    }
}

} // namespace PluginsFilters
