/*
 * A gain filter for DSP tests that turns what the base filter does into something a test can read.
 * Hooks append text to one log in call order, and the gain they store in m_gain is what
 * ProcessCore multiplies the samples by. A block without changes runs at that stored gain; a block
 * with changes reloads it from the start properties and adds the variations at each sample offset.
 * Tests steer it through public flags and through base setters made public here.
 */
#pragma once
// The reference single filter of the DSP tests: a gain over n channels that follows its
// parameter's changes sample by sample and logs every hook of the base filter.

#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace DSPTest {

using namespace Wexel::Audio::DSP;

class CGainTestFilter : public CBaseCoreDSPFilter {
public:
    // One "Gain" parameter, 0 to 4, default 1; n inputs and n outputs.
    explicit CGainTestFilter(int channels = 2, int32_t tail = 0)
        : m_productInfo("Tests", "Gain", "1.0", "", "", 13, ""), m_processInfo(channels, channels) {
        m_inputParamInfos.Add(Wexel::DataModel::Objects::CParamInfo(2, 0.0, 4.0, 1.0, "Gain", "", ""));
        SetTailLength(tail);
    }

    // The copy takes the log, both flags and the current gain with it, so a test that counts hooks
    // on a clone starts from the entries already logged.
    IFilter *Clone() const override { return new CGainTestFilter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override { return m_productInfo; }
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }

    // Writable access to the same record that GetProcessInfo hands out, so a change made here
    // shows through pointers obtained earlier.
    CProcessInfo &GetProcessInfoRecord() { return m_processInfo; }
    double GetGain() const { return m_gain; }
    using CBaseCoreDSPFilter::GetInputChannelsCount;
    using CBaseCoreDSPFilter::GetOutputChannelsCount;
    using CBaseCoreDSPFilter::ResetSilenceCounter;
    using CBaseCoreDSPFilter::SetLatency;
    using CBaseCoreDSPFilter::SetTailLength;

    // What the hooks saw, in order: "name" or "name:argument".
    std::vector<std::string> log;
    // Off where a test counts allocations: logging allocates.
    bool logging = true;
    bool keepsRunning = false;

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override {
        // Index 0 is the single parameter added in the constructor. A gain of 0.5 is logged as
        // "OnInputParamsChanged:0.5".
        m_gain = values.GetValue(0);
        if (logging)
            log.push_back("OnInputParamsChanged:" + Number(m_gain));
    }
    void OnSkipSamples(int32_t n) override {
        if (logging)
            log.push_back("OnSkipSamples:" + std::to_string(n));
    }
    void UpdateOutputParamsValues() override {
        if (logging)
            log.push_back("UpdateOutputParamsValues");
    }
    void OnOutputParamsUpdated() override {
        if (logging)
            log.push_back("OnOutputParamsUpdated");
    }
    void OnInitialize(const CFilterSetup &) override {
        if (logging)
            log.push_back("OnInitialize");
    }
    void OnReset() override {
        if (logging)
            log.push_back("OnReset");
    }
    bool KeepsRunningOnSilence() const override { return keepsRunning; }
    void PreProcess(const CConstStreams &inputs, CStreams &, int32_t n,
                    const IConstFilterPropertiesVariations *) override {
        // Two inputs and 64 samples give "PreProcess:2x64".
        if (logging)
            log.push_back("PreProcess:" + std::to_string(inputs.GetCount()) + "x" + std::to_string(n));
    }

    // Applies the start value, follows the change polynomial across the block, ends on the end
    // value.
    void ProcessCore(const CProcessContext &context) override {
        if (logging)
            log.push_back("ProcessCore:" + std::to_string(context.samplesCount));
        const int32_t n = context.samplesCount;
        const CConstVariations *variations = nullptr;
        if (context.changes != nullptr) {
            SetInputValues(context.changes->GetStartProperties());
            // The variations are offsets from the start value, so m_gain must hold it before the
            // sample loop runs.
            m_gain = context.changes->GetStartProperties().GetParamsValues().GetValue(0);
            variations = &context.changes->GetVariations(kParamValues);
        }
        const int outputs = context.outputs->GetCount();
        const int inputs = context.inputs != nullptr ? context.inputs->GetCount() : 0;
        const float zero = 0.0f;
        for (int i = 0; i < outputs; ++i) {
            // A missing or silent input is read as this one zero with stride 0, so the buffer of a
            // silent stream is never touched.
            const float *in = &zero;
            int32_t inStride = 0;
            if (inputs > 0) {
                // Outputs beyond the last input repeat it: with 2 inputs and 3 outputs the sources
                // are 0, 1, 1.
                const IAudioStream &input = context.inputs->GetAt(i < inputs ? i : inputs - 1);
                if (!input.IsSilent()) {
                    in = input.GetConstSamples();
                    inStride = input.GetStride();
                }
            }
            IAudioStream &output = context.outputs->GetAt(i);
            // Taken after the input's silence check, because GetSamples may clear the flag, as
            // CViewStream does, and both may be one stream.
            float *out = output.GetSamples();
            for (int32_t k = 0; k < n; ++k)
                out[k * output.GetStride()] = static_cast<float>(in[k * inStride] * GainAt(variations, k));
        }
        // Offsets stop at n - 1, so the end values are handed over separately. This has to follow
        // the loop, since GainAt reads m_gain, which OnInputParamsChanged rewrites.
        if (context.changes != nullptr)
            SetInputValues(context.changes->GetEndProperties());
    }

private:
    // Entry j is the coefficient of offset to the power j + 1. With m_gain 1 and coefficients 0.5
    // and 0.25, offset 2 gives 1 + 0.5 * 2 + 0.25 * 4 = 3; offset 0 gives m_gain itself.
    double GainAt(const CConstVariations *variations, int32_t offset) const {
        double gain = m_gain;
        if (variations == nullptr)
            return gain;
        double power = offset;
        for (int j = 0; j < variations->GetCount(); ++j) {
            gain += variations->GetAt(j).GetValue(0) * power;
            power *= offset;
        }
        return gain;
    }

    static std::string Number(double value) {
        char text[32];
        // %g drops trailing zeros, so 1.0 is logged as "1"; expected log texts must be written
        // that way.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    CFilterProductInfo m_productInfo;
    CProcessInfo m_processInfo;
    // Stays 0, not the parameter's default of 1, until OnInputParamsChanged or a block with
    // changes sets it.
    double m_gain = 0.0;
};

} // namespace DSPTest
