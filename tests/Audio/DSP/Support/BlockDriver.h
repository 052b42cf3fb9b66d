#pragma once
// Drives a filter the way the plug-in layer does (the block protocol): defaults at set-up,
// values written between blocks travel as the next block's changes (start and end sets and one
// linear vector), the sets are swapped after the block, and a block whose input is absent or
// within 1e-10 goes through ProcessSilence. Values applied outside processing go straight to
// SetInputValues.

#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <cstdint>
#include <vector>

namespace DSPTest {

using Wexel::Audio::DSP::CConstStreams;
using Wexel::Audio::DSP::CFilterPropertiesVariations;
using Wexel::Audio::DSP::CFilterSetup;
using Wexel::Audio::DSP::CProcessContext;
using Wexel::Audio::DSP::CStreams;
using Wexel::Audio::DSP::IFilter;

class CBlockDriver {
public:
    explicit CBlockDriver(IFilter &filter) : m_filter(filter) {}

    // Initialises the filter and prepares the changes with its defaults.
    void Initialize(double sampleRate, const CFilterSetup &setup) {
        m_filter.Initialize(sampleRate, setup);
        m_changes.InitFromFilter(m_filter, setup.maxChangeOrder);
        m_changes.GetStart().ClearDirtyStates();
    }

    // Writes a parameter for the next block (or the next ApplyNow), flagged when it changed.
    void SetParam(int index, double value) {
        auto &end = m_changes.GetEnd();
        if (end.GetParamsValues().GetValue(index) == value)
            return;
        end.GetParamsValues().SetValue(index, value);
        end.GetDirtyStates(Wexel::Audio::DSP::kParamValues).GetAt(index).SetDirty();
    }

    // Hands written values to the filter outside processing.
    void ApplyNow() {
        if (m_changes.GetEndProperties().IsAnyDirty())
            m_filter.SetInputValues(m_changes.GetEndProperties());
        m_changes.SwapProperties();
    }

    // One block; inputs may be null. Returns true when the outputs hold processed audio (always
    // for Process, ProcessSilence's answer otherwise).
    bool RunBlock(const CConstStreams *inputs, CStreams &outputs, int32_t n) {
        CProcessContext context;
        context.inputs = inputs;
        context.outputs = &outputs;
        context.samplesCount = n;
        const bool changed = m_changes.GetEndProperties().IsAnyDirty();
        if (changed) {
            m_changes.ComputeVariations(n);
            context.changes = &m_changes;
        }
        bool processed = true;
        if (inputs == nullptr || Wexel::Audio::DSP::AreStreamsSilent(*inputs, 1e-10f))
            processed = m_filter.ProcessSilence(context);
        else
            m_filter.Process(context);
        if (changed)
            m_changes.SwapProperties();
        return processed;
    }

    // One block through the filter in place over the channels given; returns what a reader sees
    // of each output.
    std::vector<std::vector<float>> RunInPlace(const std::vector<std::vector<float>> &channels) {
        Wexel::Audio::DSP::CDynamicAudioStreams streams = MakeStreams(channels);
        const int32_t n = static_cast<int32_t>(channels[0].size());
        RunBlock(&streams, streams, n);
        std::vector<std::vector<float>> outputs;
        for (int c = 0; c < streams.GetCount(); ++c)
            outputs.push_back(Read(streams[c], n));
        return outputs;
    }

    CFilterPropertiesVariations &GetChanges() { return m_changes; }

private:
    IFilter &m_filter;
    CFilterPropertiesVariations m_changes;
};

} // namespace DSPTest
