#pragma once

#include "PluginsFilters/Quarvex/AsymWaveShapingFunction.h"
#include "PluginsFilters/Quarvex/DecimationStage.h"
#include "PluginsFilters/Quarvex/OversamplingChain.h"
#include "PluginsFilters/Quarvex/PhaseShiftNetwork.h"
#include "PluginsFilters/Quarvex/QuarvexCoreInfos.h"
#include "PluginsFilters/Quarvex/TransferFunction.h"
#include "PluginsFilters/Quarvex/WaveShapingFunction.h"
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Audio/DSP/Algorithm/ShapedEnvelopeProc.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/Math/Functions/CircularLUTFunction.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"
#include "Wexel/Math/Functions/Histogram.h"
#include "Wexel/Math/Functions/LUTFunction.h"

#include <cstddef>
#include <vector>

namespace PluginsFilters {

// How a distortion core is built.
struct CQuarvexCoreSetup {
    // Main channels; as many side-chain channels follow them.
    int channelsCount = 2;
};

// The effect's distortion stage: a follower of the side chain sets how much of the shaped signal
// is heard; each channel goes through a phase-shift network, an asymmetric transfer curve run at
// 1, 2 or 4 times the sample rate (with rectification and bit-depth reduction), a sample-rate
// decimation with optional anti-aliasing, and a dry/wet mix against the input run through the
// same resampling filters. It shows its input as a waveform and, with its output, as histograms,
// and its curve with and without drive, rectification, quantisation and mix.
class CQuarvexCore : public Wexel::Audio::DSP::CBaseCoreDSPFilter {
public:
    using CWaveShapingFunction = PluginsFilters::CWaveShapingFunction;
    using CAsymWaveShapingFunction = PluginsFilters::CAsymWaveShapingFunction;
    using CTransferFunction = PluginsFilters::CTransferFunction;
    using CHistogram =
        Wexel::Math::THistogram<Wexel::Core::TLookupTable<float, Wexel::Core::TNearestInterpolator<float, float>>>;

    // Ramp elements kept: the working values and two orders of increments.
    static constexpr int RampElements = 3;
    static constexpr int HistogramBins = 151;

    explicit CQuarvexCore(const CQuarvexCoreSetup &setup = CQuarvexCoreSetup());
    CQuarvexCore(const CQuarvexCore &other);
    CQuarvexCore &operator=(const CQuarvexCore &) = delete;
    ~CQuarvexCore() override;

    IFilter *Clone() const override;
    const Wexel::Audio::DSP::IConstFilterProductInfo &GetProductInfo() const override;
    const Wexel::Audio::DSP::IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    const Wexel::Audio::DSP::CConstParamValues &GetSecondaryOutputParamsValues() const override { return m_levels; }
    const Wexel::Audio::DSP::CConstCurveValues &GetOutputCurves() const override { return m_curves; }
    Wexel::Audio::DSP::CDirtyStates &GetOutputCurvesDirtyStates() override { return m_curvesDirty; }
    // Hands the histograms and the waveform to the curves the display reads; flags every curve.
    void UpdateOutputData() override;

    // Whether anything reads the histograms and the waveform (true from construction). While nothing
    // does they are not kept; when a reader connects again they start empty.
    void SetDisplayConnected(bool connected);
    bool IsDisplayConnected() const { return m_displayConnected; }

    // Working value i of ramp element 0, as the processing reads it.
    double GetWorkingValue(int index) const { return m_ramp[0][index]; }
    const CTransferFunction &GetTransferFunction() const { return m_transfer; }
    const CAsymWaveShapingFunction &GetResponse() const { return m_response; }
    const CHistogram &GetInputHistogram() const { return m_inputHistogram; }
    const CHistogram &GetOutputHistogram() const { return m_outputHistogram; }
    double GetEnvelopeLevel() const { return m_followerState.level; }

protected:
    // Ignored until the sample rate is known.
    void OnInputParamsChanged(const Wexel::Audio::DSP::CConstParamValues &values) override;
    void UpdateOutputParamsValues() override;
    // Normalises the histograms, moves the waveform's read position to its write position and
    // shows a new shape mix in "Full Response" and "Dist Level" while no audio runs.
    void OnOutputParamsUpdated() override;
    void OnInitialize(const Wexel::Audio::DSP::CFilterSetup &setup) override;
    void OnReset() override;
    void ProcessCore(const Wexel::Audio::DSP::CProcessContext &context) override;

private:
    friend class Wexel::Audio::DSP::Algorithm::PerFrameDriver<double>;
    using CDirtyFlags = Wexel::CoreUtilities::TDynamicCollection<Wexel::Core::CDirty, Wexel::Core::IDirty>;
    using CBins = Wexel::Math::CFloatNearestLUTFunction;

    // Steady blocks run in pieces of at most this many frames through the block buffers.
    static constexpr int BlockFrames = 256;

    // The per-frame driver's contract.
    void ProcessFrame(double *frame);
    // A block without a ramp, giving what ProcessFrame gives frame by frame, staged over pieces of
    // the block: the follower and the mixes of every frame, then each channel's phase shift, each
    // pair of channels side by side through the oversampling chains (the shaper over all their
    // values at the highest rate), and the decimation and mix. False before the set-up.
    bool ProcessSteadyBlock(const Wexel::Audio::DSP::Algorithm::CFrameBlock &block);
    void ProcessPiece(const Wexel::Audio::DSP::Algorithm::CFrameBlock &block, int start, int n);
    // The outputs of a piece: the wet values flushed and mixed with the dry ones (0 when MixingDry is
    // false), then written as floats, flushed as the driver flushes them.
    template <bool MixingDry>
    static void WriteMixed(float *samples, std::ptrdiff_t stride, const double *wet, const double *dry,
                           const double *mix, int n);
    // The shaper of a piece's values at the highest rate, count / n of them per frame.
    template <class V> void ShapePiece(V *values, int count, int n, bool shaped, bool unshaped) const;
    // This frame's share of the wet signal, which also starts, stops and fades the dry chain.
    double DryMix();
    // DryMix gives the mix and changes nothing from now on (until the mix or the stages change).
    bool IsDryMixSteady() const;
    // A channel's shaped value into the output histogram and the decimation, then mixed with its
    // dry value.
    double Mix(int channel, double wet, double dry, double mix);
    void SetupRamp(const Wexel::Containers::IConstValueVector<double> &values, int element);
    void AdvanceRamp(int element);
    void UpdateDerivedValues();

    void SetCurve(CAsymWaveShapingFunction &curve, double scale) const;
    void PointCurves();

    Wexel::Audio::DSP::Algorithm::PerFrameDriver<double> m_driver;
    Wexel::Audio::DSP::CProcessInfo m_processInfo;
    double m_ramp[RampElements][kQuarvexCoreParamsCount] = {};
    double m_samplesPerMs = 0.0;
    double m_radiansPerSample = 0.0;
    // Main channels, and the reciprocal of the side-chain channel count (0 without one).
    int m_mainChannels = 0;
    double m_sideChainScale = 0.0;

    Wexel::Audio::DSP::Algorithm::ShapedEnvelopeProc<double> m_follower;
    Wexel::Audio::DSP::Algorithm::ShapedEnvelopeProc<double>::SState m_followerState;
    double m_range = 0.0;
    double m_threshold = 0.0;
    double m_ceiling = 1.0;
    double m_shapeMix = 1.0;
    CTransferFunction m_transfer;
    COversamplingChain m_shapingChain;
    COversamplingChain m_dryChain;
    // With oversampling and the mix at 100 %, the dry chain rests; when the mix leaves 100 % it
    // starts cleared and its share fades in from 0 to the mix's over a few milliseconds.
    bool m_dryRunning = true;
    double m_dryFade = 1.0;
    double m_dryFadeStep = 1.0;
    CPhaseShiftNetwork m_phaseShift;
    std::vector<CDecimationStage> m_decimation;
    // The block buffers, BlockFrames values per channel (or per frame, or per frame and pair of
    // channels); sized at the set-up.
    std::vector<double> m_pieceInput;
    std::vector<double> m_pieceShifted;
    std::vector<double> m_pieceWet;
    std::vector<double> m_pieceDry;
    std::vector<double> m_pieceCurveMix;
    std::vector<double> m_pieceMix;
    std::vector<double> m_pieceWork;
    std::vector<DoubleLanes> m_piecePair;
    std::vector<DoubleLanes> m_piecePairWork;
    // A new shape mix is shown before audio runs again.
    bool m_resetDistLevel = true;

    bool m_displayConnected = true;
    CHistogram m_inputHistogram;
    CHistogram m_outputHistogram;
    Wexel::Math::CFloatNearestCircularLUTFunction m_waveform;

    // What the display reads: copies taken at each output refresh, and the live curves.
    Wexel::Math::CFloatNearestCircularLUTFunction m_waveformDisplay;
    CBins m_inputBins;
    Wexel::Math::CConstantFunction m_inputScale;
    Wexel::Math::CFunctionsProduct m_inputValuesCurve;
    CBins m_outputBins;
    Wexel::Math::CConstantFunction m_outputScale;
    Wexel::Math::CFunctionsProduct m_outputValuesCurve;
    CAsymWaveShapingFunction m_response;
    Wexel::Containers::TPointersValueVector<const Wexel::Math::IFunction> m_curves;
    CDirtyFlags m_curvesDirty;
    // "Dyn Level" and "Dist Level".
    Wexel::Audio::DSP::CParamsValues m_levels;
};

} // namespace PluginsFilters
