/*
 * A configurable filter for tests: settings such as latency, gain and producesOnSilence are public
 * fields, and so are the records of what callers did. Process and ProcessSilence first note the
 * block's context in Record, then let Run push the input through one delay line per channel.
 * SetInputValues copies the values and flags it is handed but does not let them affect the sound;
 * only the settings do. The small empty lists in front serve the parts of the filter interface
 * that the stub has no content for.
 */
#pragma once
// A filter for tests of bypass managers, aggregates and chains: it multiplies its input by a
// gain after a delay of its latency, and records what it was given.

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/DSP/MIDI/MIDITarget.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace DSPTest {

namespace DSP = Wexel::Audio::DSP;
namespace Objects = Wexel::DataModel::Objects;
namespace Containers = Wexel::Containers;

// An information list with nothing in it.
template <class I> class TEmptyList : public Containers::IConstVector<I> {
public:
    // With a count of 0 no index is valid, so GetAt must not be called; a loop bounded by the
    // count never gets there.
    int GetCount() const override { return 0; }
    const I &GetAt(int) const override { return *static_cast<const I *>(nullptr); }
};

template <class T> class TEmptyValues : public Containers::IConstValueVector<T> {
public:
    int GetCount() const override { return 0; }
    // Any index yields a value-initialised T, which is a null pointer for the text list that uses
    // this.
    T GetValue(int) const override { return T(); }
};

template <class T> class TEmptyReferences : public Containers::IConstValueVector<T &> {
public:
    int GetCount() const override { return 0; }
    T &GetValue(int) const override { return *static_cast<T *>(nullptr); }
};

// The count is 0, yet both GetAt overloads have a real flag to refer to. All indices share it, so
// setting one would show through every other.
class CNoFlags : public Containers::IVector<Wexel::Core::IDirty> {
public:
    int GetCount() const override { return 0; }
    const Wexel::Core::IDirty &GetAt(int) const override { return m_flag; }
    Wexel::Core::IDirty &GetAt(int) override { return m_flag; }

private:
    Wexel::Core::CDirty m_flag;
};

// A custom property whose default value is the empty one.
class CTestCustomPropertyInfo : public Wexel::DataModel::CObjectInfo, public virtual Objects::IConstCustomPropertyInfo {
public:
    explicit CTestCustomPropertyInfo(const char *name) : CObjectInfo(name) {}
    const Objects::IDynamicPropertyValue &GetDefaultValue() const override { return m_default; }

private:
    Objects::CEmptyDynamicPropertyValue m_default;
};

using CDirtyList = Wexel::CoreUtilities::TDynamicCollection<Wexel::Core::CDirty, Wexel::Core::IDirty>;
using CParamInfoList = Wexel::CoreUtilities::TOwnedCollection<Objects::CParamInfo, Objects::IConstParamInfo>;

// The caller receives a raw new object and has to hand it to an owner, as the Add calls on the
// parameter lists below do.
inline Objects::CParamInfo *MakeParam(const std::string &name, double defaultValue = 0.0, double min = 0.0,
                                      double max = 1.0) {
    return new Objects::CParamInfo(2, min, max, defaultValue, name.c_str(), nullptr, nullptr);
}

// Multiplies by `gain` after a delay of `latency` samples; channel i of the output reads input
// channel min(i, inputs - 1). Records every call.
class CStubFilter : public virtual DSP::IFilter {
public:
    // Default values differ by position, 0.125 for the first parameter, 0.25 for the second, so a
    // mix-up shows. Up to eight stay within the range 0 to 1. `values` starts at 0, not at these
    // defaults, which arrive when Initialize resets the input values.
    CStubFilter(int inputs, int outputs, const std::vector<std::string> &params = {})
        : m_processInfo(inputs, outputs),
          m_productInfo("Maker", "Stub", "1.0", "", "", DSP::CFilterProductInfo::UnspecifiedCategory, "Stub") {
        for (size_t j = 0; j < params.size(); ++j)
            m_params.Add(MakeParam(params[j], static_cast<double>(j + 1) / 8.0));
        values.assign(params.size(), 0.0);
        flags.assign(params.size(), false);
    }
    CStubFilter(const CStubFilter &other) = default;

    // Takes `channels` more inputs as a bus "Side Chain" after the main ones, as effects keyed by
    // another signal do.
    void AddSideChain(int channels) {
        // Read before m_processInfo is replaced. With 2 main inputs and 1 more, the side chain bus
        // starts at channel 2 and the filter then reports 3 inputs; the outputs keep their count.
        // Run sizes its delay lines from the new total.
        const int main = m_processInfo.GetInputs().GetCount();
        const DSP::CBusInfo buses[] = {DSP::CBusInfo(main, ""), DSP::CBusInfo(channels, "Side Chain", main)};
        m_processInfo = DSP::CProcessInfo(main + channels, m_processInfo.GetOutputs().GetCount(), nullptr, nullptr, 2,
                                          0, buses, nullptr);
    }

    // The copy takes over settings, call counters and the delayed samples as they stand, so a test
    // that counts calls on a clone starts from the original's numbers.
    IFilter *Clone() const override { return new CStubFilter(*this); }
    const DSP::IConstFilterProductInfo &GetProductInfo() const override { return m_productInfo; }
    void Initialize(double sampleRate, const DSP::CFilterSetup &setup) override {
        ++initializeCalls;
        lastSampleRate = sampleRate;
        lastSetup = setup;
        // Dropping the delay lines keeps sound from before the set-up out of the next block; Run
        // fills them with zeros again.
        m_history.clear();
        // The defaults go through SetInputValues like any other set, so such an Initialize raises
        // valueCalls by one as well.
        if (setup.resetInputValues) {
            DSP::CFilterProperties defaults;
            defaults.InitFromFilter(*this);
            SetInputValues(defaults);
        }
    }
    void Suspend() override { ++suspendCalls; }

    const DSP::CParamInfos &GetInputParamInfos() const override { return m_params; }
    const DSP::CStringInfos &GetInputStringInfos() const override { return m_noStrings; }
    const DSP::CCurveInfos &GetInputCurveInfos() const override { return m_noCurves; }
    const DSP::CSurfaceInfos &GetInputSurfaceInfos() const override { return m_noSurfaces; }
    const DSP::CCustomPropertyInfos &GetInputCustomPropertyInfos() const override { return m_customProperties; }
    // Replaces the earlier record completely, resizing it to the set's own counts, so `values` and
    // `flags` always describe the latest call.
    void SetInputValues(const DSP::IConstFilterProperties &set) override {
        ++valueCalls;
        const int count = set.GetParamsValues().GetCount();
        values.assign(count, 0.0);
        flags.assign(count, false);
        for (int j = 0; j < count; ++j) {
            values[j] = set.GetParamsValues().GetValue(j);
            flags[j] = set.GetDirtyStates(DSP::kParamValues).GetAt(j).IsDirty();
        }
        const int customCount = set.GetCustomPropertiesValues().GetCount();
        customItems.assign(customCount, nullptr);
        customFlags.assign(customCount, false);
        for (int j = 0; j < customCount; ++j) {
            // Only the pointer is kept, for tests to compare. The stub does not own the item,
            // which may be gone once the caller's set is.
            customItems[j] = set.GetCustomPropertiesValues().GetValue(j);
            customFlags[j] = set.GetDirtyStates(DSP::kCustomPropertyValues).GetAt(j).IsDirty();
        }
    }

    const DSP::IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    // The same object answers as process information and as the current configuration, so
    // AddSideChain changes both at once.
    const DSP::IIOConfiguration *GetCurrentIOConfiguration() const override { return &m_processInfo; }
    int32_t GetTailLength() const override { return tail; }
    int32_t GetLatency() const override { return latency; }

    void Process(const DSP::CProcessContext &context) override {
        ++processCalls;
        Record(context);
        // The outputs are dereferenced without a test here, so Process needs them; ProcessSilence
        // accepts a block without outputs.
        Run(context.inputs, *context.outputs, context.samplesCount);
    }
    bool ProcessSilence(const DSP::CProcessContext &context) override {
        ++silenceCalls;
        Record(context);
        // The call is counted and recorded before this return, so a block without outputs still
        // shows up in the records.
        if (!context.outputs)
            return false;
        // Clears the outputs and leaves the delay lines as they are: samples still waiting in them
        // come out in a later block unless Reset or Initialize drops them.
        if (!producesOnSilence) {
            DSP::ClearStreams(*context.outputs);
            return false;
        }
        // Null inputs read as zeros, so this plays out what the delay still holds. With a latency
        // of 3, the last three input samples come first and zeros follow.
        Run(nullptr, *context.outputs, context.samplesCount);
        return true;
    }
    void Reset() override {
        ++resetCalls;
        m_history.clear();
    }
    bool HandlesBypass(const DSP::CProcessContext &) const override { return handlesBypass; }
    // Recorded only; Run does not look at it, so a bypassed stub still applies its gain and delay.
    void SetBypassed(bool value) override { bypassed = value; }
    const void *NeedsProcessingLock() const override { return nullptr; }
    DSP::IOutputDataSync *GetOutputsRefreshClock() override { return nullptr; }
    void UpdateOutputParams() override { ++outputParamsUpdates; }
    void UpdateOutputData() override { ++outputDataUpdates; }

    const DSP::CParamInfos &GetOutputParamInfos() const override { return m_outputParams; }
    const DSP::CConstParamValues &GetOutputParamsValues() const override { return outputValues; }
    const DSP::CParamInfos &GetSecondaryOutputParamInfos() const override { return m_secondaryParams; }
    const DSP::CConstParamValues &GetSecondaryOutputParamsValues() const override { return secondaryValues; }
    const DSP::CStringInfos &GetOutputStringInfos() const override { return m_noStrings; }
    const DSP::CConstStringValues &GetOutputStringsValues() const override { return m_noTexts; }
    // The string, curve, surface and custom property outputs share this one empty list, as none of
    // them has entries.
    DSP::CDirtyStates &GetOutputStringsDirtyStates() override { return m_noFlags; }
    const DSP::CCurveInfos &GetOutputCurveInfos() const override { return m_noCurves; }
    const DSP::CConstCurveValues &GetOutputCurves() const override { return m_noCurveValues; }
    DSP::CDirtyStates &GetOutputCurvesDirtyStates() override { return m_noFlags; }
    const DSP::CSurfaceInfos &GetOutputSurfaceInfos() const override { return m_noSurfaces; }
    const DSP::CConstSurfaceValues &GetOutputSurfaces() const override { return m_noSurfaceValues; }
    DSP::CDirtyStates &GetOutputSurfacesDirtyStates() override { return m_noFlags; }
    const DSP::CCustomPropertyInfos &GetOutputCustomPropertyInfos() const override { return m_noCustomProperties; }
    const DSP::CConstCustomPropertyValues &GetOutputCustomPropertiesValues() const override { return m_noCustomValues; }
    DSP::CDirtyStates &GetOutputCustomPropertiesDirtyStates() override { return m_noFlags; }

    const DSP::ILegacyPresets &GetLegacyPresets() const override {
        // One empty object serves all stubs, built on the first call, so the reference returned
        // stays valid after the filter is gone.
        static const DSP::CLegacyPresets none(0, nullptr);
        return none;
    }
    int GetSpareValue() const override { return 0; }
    int32_t GetSpareIndex() const override { return -1; }

    // Adds output parameters whose values the test sets in outputValues / secondaryValues.
    void AddOutputParam(const std::string &name, bool secondary = false) {
        (secondary ? m_secondaryParams : m_outputParams).Add(MakeParam(name));
        DSP::CDynamicParamsValues &target = secondary ? secondaryValues : outputValues;
        // The count before growing is the index of the new entry, which keeps values and
        // descriptions in step: the third parameter added gets index 2.
        const int count = target.GetCount();
        target.GetValues().SetSize(count + 1, false);
        target.SetValue(count, 0.0);
    }

    // Adds an input parameter of the test's own description (owned from now on).
    void AddInputParam(Objects::CParamInfo *info) {
        // The three lists grow together so that an index means the same parameter in each. The
        // value starts at 0 whatever default the description holds.
        m_params.Add(info);
        values.push_back(0.0);
        flags.push_back(false);
    }

    void AddInputCustomProperty(const std::string &name) {
        // customItems and customFlags do not grow here; they take their size from the next set
        // passed to SetInputValues.
        m_customProperties.Add(new CTestCustomPropertyInfo(name.c_str()));
    }

    // Settings.
    int32_t latency = 0;
    // Only reported to callers. The stub does not ring on for this long by itself; what it still
    // plays after the input ends is set by latency.
    int32_t tail = 0;
    // Applied as a sample leaves the delay, so a change also affects samples already waiting
    // there.
    float gain = 1.0f;
    // Chooses how ProcessSilence answers: false clears the outputs, true runs the delay on with
    // zeros as input.
    bool producesOnSilence = false;
    bool handlesBypass = false;
    // Every output channel then carries the sum of all input channels.
    bool mixInputs = false;

    // What the filter saw.
    int initializeCalls = 0;
    double lastSampleRate = 0.0;
    DSP::CFilterSetup lastSetup;
    int suspendCalls = 0;
    int resetCalls = 0;
    int processCalls = 0;
    int silenceCalls = 0;
    int valueCalls = 0;
    int outputParamsUpdates = 0;
    int outputDataUpdates = 0;
    bool bypassed = false;
    std::vector<double> values;
    std::vector<bool> flags;
    std::vector<const void *> customItems;
    std::vector<bool> customFlags;
    // -1 stands for a block without a list of inputs, which differs from 0, a list without
    // channels.
    int lastInputsCount = -1;
    int lastOutputsCount = -1;
    bool lastHadChanges = false;
    // Per vector of the last block's parameter variations, its entries.
    std::vector<std::vector<double>> lastVariations;
    // The start and end values of the last block's changes, empty when the block brought none.
    std::vector<double> lastStartValues;
    std::vector<bool> lastStartFlags;
    std::vector<double> lastEndValues;
    // Adds up over all blocks, unlike the fields named last, which each block overwrites.
    int midiEventsSeen = 0;
    Wexel::Audio::MIDI::IMIDITarget *lastMidiOutput = nullptr;

    DSP::CDynamicParamsValues outputValues;
    DSP::CDynamicParamsValues secondaryValues;

private:
    void Record(const DSP::CProcessContext &context) {
        lastInputsCount = context.inputs ? context.inputs->GetCount() : -1;
        lastOutputsCount = context.outputs ? context.outputs->GetCount() : -1;
        lastHadChanges = context.changes != nullptr;
        // Cleared before the test for changes, so that a block without any leaves these lists
        // empty and not with the values of an earlier block.
        lastVariations.clear();
        lastStartValues.clear();
        lastStartFlags.clear();
        lastEndValues.clear();
        if (context.changes) {
            const auto &list = context.changes->GetVariations(DSP::kParamValues);
            for (int k = 0; k < list.GetCount(); ++k) {
                // The entries are copied out because the changes belong to the caller, which may
                // reuse them for its next block.
                std::vector<double> entries;
                for (int j = 0; j < list.GetAt(k).GetCount(); ++j)
                    entries.push_back(list.GetAt(k).GetValue(j));
                lastVariations.push_back(entries);
            }
            const auto &startSet = context.changes->GetStartProperties();
            const auto &start = startSet.GetParamsValues();
            for (int j = 0; j < start.GetCount(); ++j) {
                lastStartValues.push_back(start.GetValue(j));
                lastStartFlags.push_back(startSet.GetDirtyStates(DSP::kParamValues).GetAt(j).IsDirty());
            }
            const auto &end = context.changes->GetEndProperties().GetParamsValues();
            for (int j = 0; j < end.GetCount(); ++j)
                lastEndValues.push_back(end.GetValue(j));
        }
        midiEventsSeen += context.midiInput ? context.midiInput->GetCount() : 0;
        lastMidiOutput = context.midiOutput;
    }

    // Reads every input sample before writing, so that in-place processing works.
    void Run(const Containers::IConstVector<DSP::IAudioStream> *inputs, Containers::IVector<DSP::IAudioStream> &outputs,
             int32_t n) {
        // The loops follow the declared inputs, not the ones passed. A channel the caller leaves
        // out counts as zeros, and its delay line still moves on.
        const int inCount = m_processInfo.GetInputs().GetCount();
        const int outCount = std::min(outputs.GetCount(), m_processInfo.GetOutputs().GetCount());
        // At least one entry, so that a filter without inputs still has a block[0] of zeros to
        // write to its outputs.
        m_history.resize(std::max(inCount, 1));
        std::vector<std::vector<float>> block(std::max(inCount, 1), std::vector<float>(n, 0.0f));
        for (int c = 0; c < inCount; ++c) {
            std::deque<float> &history = m_history[c];
            // Between frames a line holds `latency` samples, so a new or shorter one gets zeros in
            // front. With latency 2 and input 1, 2, 3 the output is 0, 0, 1. Lines are only
            // lengthened here: a lowered latency takes hold once Reset or Initialize has cleared
            // them.
            if (history.size() < static_cast<size_t>(latency))
                history.insert(history.begin(), latency - history.size(), 0.0f);
            const DSP::IAudioStream *in = inputs && c < inputs->GetCount() ? &inputs->GetAt(c) : nullptr;
            // A flagged stream is taken as zeros without asking for its samples, whatever its
            // memory holds.
            const float *source = in && !in->IsSilent() ? in->GetConstSamples() : nullptr;
            for (int32_t k = 0; k < n; ++k) {
                // The index is widened before the multiplication, so a long block with a large
                // stride does not overflow 32 bits. Stride 0 reads the same constant for each
                // frame.
                history.push_back(source ? source[static_cast<ptrdiff_t>(k) * in->GetStride()] : 0.0f);
                // Pushing before reading makes latency 0 work: the front is then the sample just
                // added.
                block[c][k] = history.front() * gain;
                history.pop_front();
            }
        }
        // The sum gathers in block[0], which every output then reads. This comes after the loop
        // over all inputs, so each part is already delayed and scaled.
        if (mixInputs) {
            for (int c = 1; c < inCount; ++c)
                for (int32_t k = 0; k < n; ++k)
                    block[0][k] += block[c][k];
        }
        for (int c = 0; c < outCount; ++c) {
            // Outputs beyond the inputs repeat the last one: with 1 input and 2 outputs both read
            // block[0]. The inner maximum keeps the index at 0 when there are no inputs.
            const std::vector<float> &samples = block[mixInputs ? 0 : std::min(c, std::max(inCount - 1, 0))];
            DSP::IAudioStream &out = outputs.GetAt(c);
            float *target = out.GetSamples();
            for (int32_t k = 0; k < n; ++k)
                target[static_cast<ptrdiff_t>(k) * out.GetStride()] = samples[k];
        }
    }

    DSP::CProcessInfo m_processInfo;
    DSP::CFilterProductInfo m_productInfo;
    CParamInfoList m_params;
    CParamInfoList m_outputParams;
    CParamInfoList m_secondaryParams;
    Wexel::CoreUtilities::TOwnedCollection<CTestCustomPropertyInfo, Objects::IConstCustomPropertyInfo>
        m_customProperties;
    TEmptyList<Objects::IConstStringInfo> m_noStrings;
    TEmptyList<Objects::IConstCurveInfo> m_noCurves;
    TEmptyList<Objects::IConstSurfaceInfo> m_noSurfaces;
    TEmptyList<Objects::IConstCustomPropertyInfo> m_noCustomProperties;
    TEmptyValues<const char *> m_noTexts;
    TEmptyReferences<const Wexel::Math::IFunction> m_noCurveValues;
    TEmptyReferences<const Wexel::Math::IBinaryFunction> m_noSurfaceValues;
    TEmptyReferences<const Objects::IDynamicPropertyValue> m_noCustomValues;
    CNoFlags m_noFlags;
    // One delay line per input channel, oldest sample at the front. Empty until Run sizes it, and
    // again after Reset or Initialize.
    std::vector<std::deque<float>> m_history;
};

} // namespace DSPTest
