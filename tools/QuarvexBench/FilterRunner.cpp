/*
 * Drives one filter over interleaved audio in blocks. The constructor sets the filter up and sizes
 * the streams from the resulting layout. SetParam only stores a value and marks it dirty; the next
 * Process hands the stored values to the filter, then cuts the audio into blocks for RunBlock,
 * which points the streams straight into the caller's buffer. The filter is held by reference and
 * must outlive the runner.
 */
#include "QuarvexBench/FilterRunner.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"
#include "Wexel/DataModel/Objects/NormalizedParamValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <algorithm>
#include <cstring>

namespace QuarvexBench {

namespace {

using Wexel::Audio::DSP::IFilter;

// The link law of a host's automation: linear in the parameter's mapper positions.
constexpr int LinearLaw = 6;

Wexel::Audio::DSP::CFilterSetup MakeSetup(int maxBlock) {
    Wexel::Audio::DSP::CFilterSetup setup;
    setup.maxBlockSize = maxBlock;
    setup.resetInputValues = true;
    return setup;
}

// The filter's channel counts after set-up: those of its current layout.
int CountChannels(const IFilter &filter, bool inputs) {
    // The layout is read from the filter itself, so the count is right only after Initialize; with
    // no layout it is 0.
    const Wexel::Audio::DSP::IIOConfiguration *layout = filter.GetCurrentIOConfiguration();
    if (layout == nullptr)
        return 0;
    return inputs ? layout->GetInputs().GetCount() : layout->GetOutputs().GetCount();
}

// Returns the filter it was given, so that the set-up can run inside the constructor's initializer
// list, before the members that depend on it.
IFilter &Initialized(IFilter &filter, double sampleRate, int maxBlock) {
    filter.Initialize(sampleRate, MakeSetup(maxBlock));
    return filter;
}

} // namespace

// The members' order of declaration matters: m_filter comes first, so the filter is initialized
// before the channels are counted, and m_maxBlock comes before m_silence, which takes its length
// from it.
CFilterRunner::CFilterRunner(IFilter &filter, double sampleRate, int maxBlock)
    : m_filter(Initialized(filter, sampleRate, maxBlock)), m_maxBlock(std::max(1, maxBlock)),
      m_inputs(CountChannels(filter, true)), m_outputs(CountChannels(filter, false)),
      m_silence(static_cast<size_t>(m_maxBlock), 0.0f) {
    m_changes.InitFromFilter(m_filter, 1);
    m_changes.GetStart().ClearDirtyStates();
    // Inputs past the main channels are the side-chain: with 4 inputs and 2 outputs, inputs 2 and
    // 3 read the silence.
    for (int i = GetMainChannels(); i < GetInputChannels(); ++i)
        m_inputs[i].SetBuffer(m_silence.data(), m_maxBlock, 0, 1, false);
}

std::vector<std::string> CFilterRunner::GetParamNames() const {
    std::vector<std::string> names;
    const Wexel::Audio::DSP::CParamInfos &infos = m_filter.GetInputParamInfos();
    for (int i = 0; i < infos.GetCount(); ++i)
        names.emplace_back(infos.GetAt(i).GetName());
    return names;
}

bool CFilterRunner::SetParam(const std::string &name, double value) {
    const Wexel::Audio::DSP::CParamInfos &infos = m_filter.GetInputParamInfos();
    for (int i = 0; i < infos.GetCount(); ++i) {
        if (name != infos.GetAt(i).GetName())
            continue;
        Wexel::Audio::DSP::CFilterProperties &end = m_changes.GetEnd();
        end.GetParamsValues().SetValue(i, value);
        // Process hands the values over only if something is dirty, so a value stored without this
        // mark could go unnoticed.
        end.GetDirtyStates(Wexel::Audio::DSP::kParamValues).GetAt(i).SetDirty();
        return true;
    }
    return false;
}

// On false, minimum and maximum keep what the caller had in them.
bool CFilterRunner::GetRange(const std::string &name, double &minimum, double &maximum) const {
    const Wexel::Audio::DSP::CParamInfos &infos = m_filter.GetInputParamInfos();
    for (int i = 0; i < infos.GetCount(); ++i) {
        const Wexel::DataModel::Objects::IConstParamInfo &info = infos.GetAt(i);
        if (name != info.GetName())
            continue;
        minimum = info.GetMin();
        maximum = info.GetMax();
        return true;
    }
    return false;
}

bool CFilterRunner::GetPosition(const std::string &name, double value, double &position) const {
    const Wexel::Audio::DSP::CParamInfos &infos = m_filter.GetInputParamInfos();
    for (int i = 0; i < infos.GetCount(); ++i) {
        const Wexel::DataModel::Objects::IConstParamInfo &info = infos.GetAt(i);
        if (name != info.GetName())
            continue;
        // The link's range is the parameter's own minimum and maximum, so the position is relative
        // to its full range.
        position = Wexel::DataModel::Objects::ParamValueToNormalized(info, LinearLaw, info.GetMin(), info.GetMax(), value);
        return true;
    }
    return false;
}

// Stored values are applied once a call, before the first block, even if stopped then ends it at
// once. To change a parameter partway through the audio, call this in pieces with SetParam between
// them.
int64_t CFilterRunner::Process(float *audio, int64_t frames, bool (*stopped)()) {
    // Values written before processing reach the filter at once, as the host applies them
    // outside a block.
    if (m_changes.GetEndProperties().IsAnyDirty())
        m_filter.SetInputValues(m_changes.GetEndProperties());
    m_changes.SwapProperties();
    const int channels = GetMainChannels();
    int64_t done = 0;
    while (done < frames && !(stopped && stopped())) {
        // With blocks of 512, 1000 frames run as 512 and 488. The minimum is taken in 64 bits, so
        // a long remainder is cut to the block size before it is narrowed.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(m_maxBlock, frames - done));
        RunBlock(audio + done * channels, n);
        done += n;
    }
    return done;
}

void CFilterRunner::RunBlock(float *audio, int32_t frames) {
    const int channels = GetMainChannels();
    for (int c = 0; c < channels; ++c) {
        // Input and output are the same view, which makes the processing in place. For 512 stereo
        // frames it spans 1024 samples, starts at c and steps by 2.
        m_inputs[c].SetBuffer(audio, frames * channels, c, channels, false);
        m_outputs[c].SetBuffer(audio, frames * channels, c, channels, false);
    }
    // The silent views are set again for each block, as the last one may be shorter; m_silence
    // holds m_maxBlock samples, which a block never exceeds.
    for (int i = channels; i < GetInputChannels(); ++i)
        m_inputs[i].SetBuffer(m_silence.data(), frames, 0, 1, false);

    Wexel::Audio::DSP::CProcessContext context;
    context.inputs = &m_inputs;
    context.outputs = &m_outputs;
    context.samplesCount = frames;
    if (!Wexel::Audio::DSP::AreStreamsSilent(m_inputs, 1e-10f)) {
        m_filter.Process(context);
        return;
    }
    m_filter.ProcessSilence(context);
    // An output flagged silent may have had nothing written to it, and the audio would still hold
    // the faint input, so zeros are written. Other channels keep what the filter wrote, such as a
    // tail.
    for (int c = 0; c < channels; ++c) {
        if (!m_outputs[c].IsSilent())
            continue;
        for (int32_t k = 0; k < frames; ++k)
            audio[k * channels + c] = 0.0f;
    }
}

} // namespace QuarvexBench
