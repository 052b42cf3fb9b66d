/*
 * Runs the stages one after another over a shared set of lanes, which are views of the caller's
 * streams and of internal buffers. Initialize works out how many lanes the widest stage needs, and
 * Process points them at the block's streams again each time. The first stage reads the inputs and
 * writes the outputs; from the second on, both lane sets show the same streams and the stages work
 * in place. ProcessSilence asks stage after stage for a tail and goes over to normal processing
 * once one has sounded. Parameter changes are mapped for one stage at a time into a single shared
 * object.
 */
#include "Wexel/Audio/DSP/FilterChain.h"

#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <algorithm>

namespace Wexel::Audio::DSP {

namespace {

int32_t InputCountOf(const IIOConfiguration *configuration) {
    return configuration ? configuration->GetInputs().GetCount() : 0;
}

int32_t OutputCountOf(const IIOConfiguration *configuration) {
    return configuration ? configuration->GetOutputs().GetCount() : 0;
}

int32_t CountOf(const Containers::IConstVector<IAudioStream> *streams) {
    return streams ? streams->GetCount() : 0;
}

const IIOConfiguration *StageConfiguration(const CAggregateFilter::CFilterItem &item) {
    const IFilter *filter = item.GetFilter();
    return filter ? filter->GetCurrentIOConfiguration() : nullptr;
}

} // namespace

CFilterChain::CFilterChain(int itemsCount) : CAggregateFilter(itemsCount) {}

// The lane tables and internal buffers are not taken over, so a copy needs its own Initialize
// before it can process.
CFilterChain::CFilterChain(const CFilterChain &other)
    : IFilter(), CAggregateFilter(other), m_lanesCount(other.m_lanesCount) {}

void CFilterChain::Initialize(double sampleRate, const CFilterSetup &setup) {
    // The base class comes first, because the layouts read below are the ones the stages have
    // after it.
    CAggregateFilter::Initialize(sampleRate, setup);
    const IIOConfiguration *current = GetCurrentIOConfiguration();
    const int32_t in = InputCountOf(current);
    const int32_t out = OutputCountOf(current);
    m_inputsCount = in;
    m_outputsCount = out;
    m_stageLanes.SetSize(GetItemsCount(), true);
    int32_t widest = 0;
    for (int32_t j = 0; j < GetItemsCount(); ++j) {
        const IIOConfiguration *stage = StageConfiguration(GetItem(j));
        CStageLanes &lanes = m_stageLanes[j];
        lanes.inputs = InputCountOf(stage);
        lanes.outputs = OutputCountOf(stage);
        lanes.produced = GetStageChannelCount(j);
        widest = std::max({widest, lanes.inputs, lanes.outputs});
    }
    m_lanesCount = std::max({widest, in, out});
    m_inputLanes.SetCount(m_lanesCount);
    m_outputLanes.SetCount(m_lanesCount);
    // Input lanes from in upwards and output lanes from out upwards are taken from the buffers,
    // both starting at buffer 0, so the smaller count decides. With 4 inputs, 2 outputs and 4
    // lanes there are 2 buffers, serving output lanes 2 and 3.
    const int32_t buffers = std::max(m_lanesCount - std::min(in, out), 0);
    m_internalBuffers.SetSize(buffers, false);
    // Only a starting size, with 256 when no block size is given; PrepareBuffers sets the length
    // again for each block.
    const int32_t length = setup.maxBlockSize >= 0 ? setup.maxBlockSize : 256;
    for (int32_t i = 0; i < buffers; ++i)
        m_internalBuffers[i].SetSamplesCount(length);
}

// The stages run in series, so their delays add up: 64 and 128 give 192. A switched-off stage
// counts too, since its bypass manager delays the dry signal by the same amount.
int32_t CFilterChain::GetLatency() const {
    int32_t latency = 0;
    for (int32_t j = 0; j < GetItemsCount(); ++j)
        latency += GetItem(j).GetFilter()->GetLatency();
    return latency;
}

int32_t CFilterChain::GetTailLength() const {
    // Summed in 64 bits and then limited: two tails of 2,000,000,000 would overflow 32 bits and
    // turn negative, which callers could not read as a length. One endless stage makes the whole
    // chain endless, unless it is marked silentWithInput and skipped.
    int64_t tail = 0;
    for (int32_t j = 0; j < GetItemsCount(); ++j) {
        if (GetItem(j).silentWithInput)
            continue;
        const int32_t stageTail = GetItem(j).GetFilter()->GetTailLength();
        if (stageTail == -1)
            return -1;
        tail += stageTail;
    }
    return static_cast<int32_t>(std::min<int64_t>(tail, INT32_MAX));
}

// A stage's outputs beyond the chain's own do not count as produced; for the first stage,
// CarryForward overwrites those lanes with the input.
int32_t CFilterChain::GetStageChannelCount(int32_t stage) const {
    return std::min(OutputCountOf(StageConfiguration(GetItem(stage))), GetOutputChannelsCount());
}

void CFilterChain::PrepareBuffers(int32_t n, bool skipCarried) {
    // Buffer i is output lane out + i, and input lane in + i while that is a lane.
    const int32_t firstCarried = m_stageLanes.GetCount() > 0 ? m_stageLanes[0].produced : m_lanesCount;
    for (int32_t i = 0; i < m_internalBuffers.GetCount(); ++i) {
        CDynamicAudioStream &buffer = m_internalBuffers[i];
        buffer.SetSamplesCount(n);
        const int32_t lane = m_outputsCount + i;
        // Clearing can be left out when CarryForward will overwrite the buffer with a real input
        // and the first stage does not read it as an input lane. With 4 inputs, 2 outputs, 4 lanes
        // and a first stage producing 2, that holds for both buffers. Any other buffer would show
        // the previous block's samples if it were not cleared.
        if (skipCarried && lane >= firstCarried && lane < m_inputsCount && m_inputsCount + i >= m_lanesCount)
            continue;
        ClearStream(buffer, n);
    }
}

void CFilterChain::PointInputLanesAtOutputs(const CProcessContext &context, int32_t outputs) {
    for (int32_t k = 0; k < m_lanesCount; ++k) {
        if (k < outputs)
            m_inputLanes.Set(k, context.outputs, k);
        else
            m_inputLanes.Set(k, &m_internalBuffers, k - outputs);
    }
}

const IConstFilterPropertiesVariations *CFilterChain::MapStageChanges(int32_t stage, const CProcessContext &context) {
    if (!context.changes)
        return nullptr;
    // The same object is used for all stages, so the result holds only until the next stage is
    // mapped.
    CFilterPropertiesVariations &changes = GetStageChanges();
    GetItem(stage).MapInputVariations(*context.changes, changes, IsBypassed());
    return &changes;
}

void CFilterChain::ProcessStage(int32_t stage, const CProcessContext &context) {
    CFilterItem &item = GetItem(stage);
    const CStageLanes &lanes = m_stageLanes[stage];
    CProcessContext stageContext = context;
    stageContext.changes = MapStageChanges(stage, context);
    // The stage sees just as many lanes as its layout has. Afterwards the full count is shown
    // again, because CarryForward and the next stage reach beyond it.
    m_inputLanes.Show(lanes.inputs);
    m_outputLanes.Show(lanes.outputs);
    stageContext.inputs = &m_inputLanes;
    stageContext.outputs = &m_outputLanes;
    item.Process(stageContext);
    m_inputLanes.Show(m_lanesCount);
    m_outputLanes.Show(m_lanesCount);
}

// Channels that the first stage does not produce still have to reach the later ones. With 4 inputs
// and a first stage producing 2, input lanes 2 and 3 are copied to the output lanes, where the
// second stage finds them.
void CFilterChain::CarryForward(int32_t stage, int32_t n) {
    for (int32_t k = m_stageLanes[stage].produced; k < m_lanesCount; ++k)
        CopyStream(m_inputLanes.GetAt(k), m_outputLanes.GetAt(k), n);
}

// Used when the caller passes fewer streams than the layout asks for. The outputs that do exist
// are silenced, and the filters still get the values valid at the end of the block, so that no
// parameter change is lost.
void CFilterChain::SkipBlock(const CProcessContext &context, int32_t out) {
    const int32_t outputs = std::min(CountOf(context.outputs), out);
    for (int32_t k = 0; k < outputs; ++k)
        ClearStream(context.outputs->GetAt(k), context.samplesCount);
    if (!context.changes)
        return;
    CFilterProperties &values = GetStageChanges().GetEnd();
    for (int32_t j = 0; j < GetItemsCount(); ++j) {
        CFilterItem &item = GetItem(j);
        if (IFilter *filter = item.GetFilter()) {
            item.MapInputValues(context.changes->GetEndProperties(), values, IsBypassed());
            filter->SetInputValues(values);
        }
    }
    values.ReleaseItems();
}

void CFilterChain::Process(const CProcessContext &context) {
    const int32_t in = m_inputsCount;
    const int32_t out = m_outputsCount;
    const int32_t n = context.samplesCount;
    if (CountOf(context.inputs) < in || CountOf(context.outputs) < out) {
        SkipBlock(context, out);
        return;
    }
    PrepareBuffers(n, true);
    for (int32_t k = 0; k < m_lanesCount; ++k) {
        if (k < in)
            m_inputLanes.Set(k, context.inputs, k);
        else
            m_inputLanes.Set(k, &m_internalBuffers, k - in);
        if (k < out)
            m_outputLanes.Set(k, context.outputs, k);
        else
            m_outputLanes.Set(k, &m_internalBuffers, k - out);
    }
    for (int32_t j = 0; j < GetItemsCount(); ++j) {
        // From the second stage on, input and output lanes are the same streams: stages work in
        // place and nothing needs carrying.
        if (j == 1)
            PointInputLanesAtOutputs(context, out);
        ProcessStage(j, context);
        if (j == 0)
            CarryForward(j, n);
    }
    // The mapped changes belong to this block, so the shared object lets go of them before
    // returning.
    if (context.changes)
        GetStageChanges().ReleaseItems();
}

bool CFilterChain::ProcessSilence(const CProcessContext &context) {
    const int32_t out = m_outputsCount;
    const int32_t n = context.samplesCount;
    // Missing inputs are no obstacle here, as they are not read; only the outputs have to be
    // complete.
    if (CountOf(context.outputs) < out) {
        SkipBlock(context, out);
        return false;
    }
    // No input is carried into the buffers in a silent block, so none may skip its clearing.
    PrepareBuffers(n, false);
    for (int32_t k = 0; k < m_lanesCount; ++k)
        m_outputLanes.Set(k, k < out ? context.outputs : &m_internalBuffers, k < out ? k : k - out);
    // With no input to read, the stages work in place from the start.
    PointInputLanesAtOutputs(context, out);

    const int32_t stages = GetItemsCount();
    bool produced = false;
    int32_t j = 0;
    // Stops after the first stage that reports a tail. If the second of three does, the third goes
    // through ProcessStage below, because its input is now real.
    for (; j < stages && !produced; ++j) {
        CFilterItem &item = GetItem(j);
        CProcessContext stageContext = context;
        stageContext.changes = MapStageChanges(j, context);
        m_outputLanes.Show(m_stageLanes[j].outputs);
        stageContext.outputs = &m_outputLanes;
        produced = item.ProcessSilence(stageContext);
        m_outputLanes.Show(m_lanesCount);
        if (j == 0) {
            // Takes the place of CarryForward: the silent input is carried on as silence, which
            // also removes whatever the caller's output streams held in lanes the first stage does
            // not fill.
            for (int32_t k = m_stageLanes[0].produced; k < m_lanesCount; ++k)
                ClearStream(m_outputLanes.GetAt(k), n);
        }
    }
    for (; j < stages; ++j)
        ProcessStage(j, context);
    if (context.changes)
        GetStageChanges().ReleaseItems();
    return produced;
}

} // namespace Wexel::Audio::DSP
