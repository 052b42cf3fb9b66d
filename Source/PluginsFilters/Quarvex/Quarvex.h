#pragma once

#include "PluginsFilters/Quarvex/QuarvexCore.h"
#include "PluginsFilters/Quarvex/QuarvexEqualiser.h"
#include "Wexel/Audio/DSP/DisplayOutputs.h"
#include "Wexel/Audio/DSP/FilterChain.h"
#include "Wexel/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Wexel/Audio/DSP/Filters/Gain.h"
#include "Wexel/Audio/DSP/Filters/PeakMeter.h"
#include "Wexel/Audio/DSP/Filters/SideChainSelector.h"
#include "Wexel/Audio/DSP/Filters/SimpleCompressor.h"
#include "Wexel/Audio/DSP/Filters/SimpleGate.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"

#include <cstdint>

namespace PluginsFilters {

// The effect's whole signal path, the DSP object the plug-in runs: input gain, gate, compressor
// and make-up gain, the pre equaliser, the distortion core with its gain, the post equaliser,
// output gain and brickwall limiter, with meters between the stages. The side-chain channels
// travel next to the main ones; five selectors decide where the core's dynamics follower taps
// them ("Side Chain": the input, after the gate, the compressor or the pre equaliser, or the
// external side-chain input). Every stage that can be switched off fades in and out through its
// bypass switch. Besides the stages' own curves it shows each equaliser's total response in dB.
class CQuarvex : public Wexel::Audio::DSP::CFilterChain, public Wexel::Audio::DSP::IDisplayOutputs {
public:
    explicit CQuarvex(int channelsCount);
    // Copies every stage and builds the chain, its mappings and switches anew around the copies.
    CQuarvex(const CQuarvex &other);
    CQuarvex &operator=(const CQuarvex &) = delete;
    ~CQuarvex() override;

    IFilter *Clone() const override { return new CQuarvex(*this); }
    void Initialize(double sampleRate, const Wexel::Audio::DSP::CFilterSetup &setup) override;
    // A host may pass infinities or NaNs from a broken plug-in upstream: such samples are taken as
    // silence, so no stage's state takes them in. Denormals (and -0) of the main channels are
    // flushed to +0 on the way in, so that no stage spends time on them. Should a block still come
    // out non-finite (a stage overflowed), it comes out silent and every stage starts afresh: the
    // output stays finite, and within full scale while the limiter is on.
    void Process(const Wexel::Audio::DSP::CProcessContext &context) override;
    bool ProcessSilence(const Wexel::Audio::DSP::CProcessContext &context) override;
    // Whether an editor or another reader of the meters' levels, the equalisers' spectra, the
    // core's histograms and its waveform is connected (true from construction). While none is,
    // they are not computed; the audio is the same either way. When one connects, they start from
    // rest and settle.
    void SetDisplayConnected(bool connected) override;
    bool IsDisplayConnected() const { return m_core.IsDisplayConnected(); }
    // Refreshes every stage, then flags an equaliser's total response when one of its stages'
    // responses changed.
    void UpdateOutputData() override;
    // The selectors and the core see the main and side-chain channels; every other stage works on
    // the main channels only.
    void GetSubFilterSetup(Wexel::Audio::DSP::CFilterSetup &setup, int32_t item) const override;
    int32_t GetStageChannelCount(int32_t stage) const override;

private:
    void Setup();
    void AddEqualiser(CQuarvexEqualiser &equaliser, const Wexel::DataModel::Objects::CCurveInfo &curveInfo,
                      const char *switchName, const char *prefix, int32_t &curveIndex);
    void PointEqualiserCurves();
    bool IsSelector(const IFilter *filter) const;
    // Main and side-chain channels of the current layout.
    int32_t GetWideChannelCount() const;
    // The main channels the stages other than the selectors and the core take.
    int32_t GetMainChannelCount() const;
    // Silences the block's outputs and resets every stage when one output is not finite.
    void SilenceNonFiniteOutputs(const Wexel::Audio::DSP::CProcessContext &context);

    Wexel::Audio::DSP::Filters::CGain m_inputGain;
    Wexel::Audio::DSP::Filters::CPeakMeter m_inputMeter;
    Wexel::Audio::DSP::Filters::CSideChainSelector m_selector1;
    Wexel::Audio::DSP::Filters::CSideChainSelector m_selector2;
    Wexel::Audio::DSP::Filters::CSideChainSelector m_selector3;
    Wexel::Audio::DSP::Filters::CSideChainSelector m_selector4;
    Wexel::Audio::DSP::Filters::CSideChainSelector m_selector5;
    Wexel::Audio::DSP::Filters::CSimpleGate m_gate;
    Wexel::Audio::DSP::Filters::CSimpleCompressor m_compressor;
    Wexel::Audio::DSP::Filters::CGain m_makeupGain;
    Wexel::Audio::DSP::Filters::CPeakMeter m_makeupMeter;
    CQuarvexEqualiser m_preEqualiser;
    CQuarvexCore m_core;
    Wexel::Audio::DSP::Filters::CGain m_postCoreGain;
    Wexel::Audio::DSP::Filters::CPeakMeter m_postCoreMeter;
    CQuarvexEqualiser m_postEqualiser;
    Wexel::Audio::DSP::Filters::CGain m_outputGain;
    Wexel::Audio::DSP::Filters::CBrickwallLimiter m_limiter;
    Wexel::Audio::DSP::Filters::CPeakMeter m_outputMeter;
    Wexel::Math::CFunctionsProduct m_preEqProduct;
    Wexel::Math::CFunctionsComposition m_preEqCurve;
    Wexel::Math::CFunctionsProduct m_postEqProduct;
    Wexel::Math::CFunctionsComposition m_postEqCurve;
    // The inputs of a block that carried infinities, NaNs or unflushed values, with those made +0.
    Wexel::Audio::DSP::CDynamicAudioStreams m_finiteInputs;
    // The main channels flushed on the way in: those the input gain takes.
    int32_t m_flushedInputs = 0;
    int32_t m_preEqCurveIndex = -1;
    int32_t m_postEqCurveIndex = -1;
};

// The stereo build's chain: two main channels and two side-chain channels.
class CStereoQuarvex : public CQuarvex {
public:
    CStereoQuarvex() : CQuarvex(2) {}
};

} // namespace PluginsFilters
