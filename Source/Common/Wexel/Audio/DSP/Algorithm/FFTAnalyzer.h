#pragma once

#include "Wexel/Audio/DSP/Algorithm/FFT.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/LookupTable.h"
#include "Wexel/Math/Functions/LUTFunction.h"

#include <climits>

namespace Wexel::Audio::DSP::Algorithm {

// Turns one stream of samples into a smoothed power spectrum for display. The stream is cut into
// Hann-windowed frames of N samples that overlap by a configurable factor; each full frame is
// transformed, its bins become powers normalised so that a full-scale sine reads 0 dB, and each
// bin follows them with its own attack and release. On request the powers become two tables of
// levels in dB over frequency in Hz: the instant spectrum, held above a floor by an absolute and
// a relative threshold, and the maximum spectrum, which falls at a fixed rate. The spectrum
// analyser filter feeds one per analysed channel on the audio thread; nothing allocates there.
//
// TSample is the type of the incoming samples and of the smoothed powers, TFrame that of the
// frames and of the transform, TTable the lookup table behind the two output tables.
template <class TSample, class TFrame, class TTable> class TFFTAnalyzer {
public:
    typedef Math::TLUTFunction<TTable> CTableFunction;

    // One of the overlapping frames: the windowed samples gathered so far.
    struct CFFTLocalData {
        Core::TDynamicVector<TFrame> buffer;
        // Where the next sample goes; negative while the frame waits to start.
        int position = 0;
    };

    TFFTAnalyzer() = default;

    // Configures the analysis. An overlap below 1 counts as 1. A new window length or overlap
    // restarts the frames; a new window length also clears the powers and sets the maximum
    // spectrum to the instant one. Table entry k stands at the frequency of bin k,
    // k x sampleRate / N, up to topFrequency.
    void Setup(double sampleRate, int windowLength, double attackSamples, double releaseSamples, int overlap,
               double topFrequency);

    void AddSample(TSample x) {
        if (m_samplesSinceUpdate < INT_MAX)
            ++m_samplesSinceUpdate;
        m_skippedSinceSample = 0;
        const int count = m_frames.GetCount();
        for (int i = 0; i < count; ++i) {
            CFFTLocalData &frame = m_frames[i];
            if (frame.position >= 0)
                frame.buffer[frame.position] = static_cast<TFrame>(x) * m_window[frame.position];
            if (++frame.position == m_windowLength)
                CompleteFrame(frame);
        }
    }

    // Lets count samples of silence pass: the frames move on over zeros, no transform runs. Once
    // every frame holds nothing but zeros, only their positions move.
    void SkipSamples(int count);
    // Recomputes the tables from the powers; false when nothing changed since the last call.
    bool UpdateOutputs();
    // Clears the powers and restarts the frames; the tables keep their values until the next
    // update.
    void Reset();
    // Sets the maximum spectrum to the instant spectrum.
    void ResetMax();

    const CTableFunction &GetInstantTable() const { return m_instantTable; }
    const CTableFunction &GetMaxTable() const { return m_maxTable; }
    const Core::TDynamicVector<TSample> &GetPowers() const { return m_powers; }

    // Passed to every resize of the analysis storage: false keeps the largest storage ever used.
    void SetShrinkStorage(bool shrink) { m_shrinkStorage = shrink; }
    // The delay of the first frame after a reset, as a fraction of a window.
    void SetStartOffset(double offset) { m_startOffset = offset; }
    double GetStartOffset() const { return m_startOffset; }
    // The level in dB that bins below the thresholds read.
    void SetFloor(double floor);
    double GetFloor() const { return m_floor; }
    // A power, 10^(dB / 10).
    void SetAbsThreshold(double power);
    // A fraction of the way, in decibels, from the floor to the strongest bin.
    void SetRelThreshold(double fraction);
    void SetAbsThresholdOn(bool on);
    void SetRelThresholdOn(bool on);
    // The fall of the maximum spectrum in dB per sample.
    void SetMaxDecay(double dBPerSample) { m_maxDecay = dBPerSample; }
    double GetMaxDecay() const { return m_maxDecay; }

    double GetReleaseTime() const { return m_releaseTime; }
    TSample GetAttackCoef() const { return m_attackCoef; }
    TSample GetReleaseCoef() const { return m_releaseCoef; }
    int GetWindowLength() const { return m_windowLength; }
    int GetFramesCount() const { return m_frames.GetCount(); }
    int GetFramePosition(int frame) const { return m_frames[frame].position; }

private:
    typedef typename TTable::ValueType TLevel;

    void CompleteFrame(CFFTLocalData &frame);

    bool m_shrinkStorage = true;
    double m_startOffset = 0.0;
    Core::TDynamicVector<TSample> m_powers;
    CTableFunction m_instantTable;
    CTableFunction m_maxTable;
    TSample m_attackCoef = TSample(0);
    TSample m_releaseCoef = TSample(0);
    double m_releaseTime = 0.0;
    int m_windowLength = 0;
    double m_floor = -120.0;
    double m_absThreshold = 1e-6;
    double m_relThreshold = 0.0;
    double m_maxDecay = 0.0;
    bool m_absThresholdOn = false;
    bool m_relThresholdOn = false;
    bool m_outputsChanged = true;
    int m_samplesSinceUpdate = 0;
    // Samples skipped since the last one added, Reset or Setup (at most INT_MAX). A frame waits
    // less than two windows after either, then a window of skipped samples has zeroed it: from
    // three windows on every frame is all zeros.
    int m_skippedSinceSample = 0;
    Core::TDynamicVector<CFFTLocalData> m_frames;
    TFFT<TFrame> m_fft;
    Core::TDynamicVector<TFrame> m_window;
    double m_windowCount = 0.0;
};

typedef TFFTAnalyzer<float, double, Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>
    CSpectrumAnalysis;

extern template class TFFTAnalyzer<float, double,
                                   Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>;

} // namespace Wexel::Audio::DSP::Algorithm
