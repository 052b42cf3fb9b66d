/*
 * Gathers one sample stream into staggered windowed frames and turns them into smoothed bin
 * powers, then into level tables. Setup sizes the storage, the window and the transform; AddSample
 * in the header fills the frames and calls CompleteFrame on each full one, which folds its
 * spectrum into m_powers. UpdateOutputs later reads those powers and writes the instant and
 * maximum tables. The two halves meet in m_outputsChanged, raised by completions, resets and
 * threshold changes, and in m_samplesSinceUpdate, which carries elapsed time to the maximum's
 * decay.
 */
#include "Wexel/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <algorithm>
#include <cmath>

namespace Wexel::Audio::DSP::Algorithm {

namespace {

constexpr double WindowTwoPi = 6.283185307179586476925286766559;
const double Ln10 = std::log(10.0);

// The per-frame coefficient that closes 20 dB of the gap to a steady input over the given time:
// each completion applies it once, and N / overlap samples pass per completion.
double SmoothingCoefficient(double samples, int overlap, int windowLength) {
    if (samples == 0.0)
        return 0.0;
    // With samples equal to N and an overlap of 2 this is e^(-ln 10) = 0.1, and the two
    // completions in that time leave 0.01 of the gap, which is 20 dB in power.
    return std::exp((2.0 / (overlap * samples)) * windowLength * -Ln10);
}

} // namespace

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::Setup(double sampleRate, int windowLength, double attackSamples,
                                                  double releaseSamples, int overlap, double topFrequency) {
    if (overlap < 1)
        overlap = 1;
    const int N = windowLength;
    bool sizeChanged = false;
    if (overlap != m_frames.GetCount() || N != m_windowLength) {
        const int oldLength = m_windowLength;
        m_windowLength = N;
        m_outputsChanged = true;
        m_frames.SetSize(overlap, m_shrinkStorage);
        for (int i = 0; i < overlap; ++i) {
            m_frames[i].buffer.SetSize(N, m_shrinkStorage);
            // Spreads the starts evenly over one window: N = 1024 and an overlap of 4 give 0,
            // -256, -512 and -768, so that a frame later completes every 256 samples.
            m_frames[i].position = -(i * N / overlap);
        }
        m_skippedSinceSample = 0;
        m_fft.SetCount(N);
        if (m_window.GetCount() != N) {
            m_window.SetSize(N, m_shrinkStorage);
            for (int j = 0; j < N; ++j)
                m_window[j] = static_cast<TFrame>(N > 1 ? 0.5 - 0.5 * std::cos(WindowTwoPi * j / (N - 1)) : 1.0);
            m_windowCount = N;
        }
        sizeChanged = N != oldLength;
    }

    const double binWidth = sampleRate > 0.0 && N > 0 ? sampleRate / N : 0.0;
    // Rounds to the nearest bin and counts bin 0: 48000 Hz over 1024 samples gives 46.875 Hz per
    // bin, so a top of 24000 Hz needs 513 entries. Without a positive rate and length one entry
    // remains.
    const int n = binWidth > 0.0 ? static_cast<int>(topFrequency / binWidth + 0.5) + 1 : 1;
    TTable &instant = m_instantTable.GetTable();
    TTable &maximum = m_maxTable.GetTable();
    if (n != instant.GetCount()) {
        m_outputsChanged = true;
        instant.SetCount(n);
        maximum.SetCount(n);
        m_powers.SetSize(n, m_shrinkStorage);
        const int lead = TTable::kLeadingGuards;
        for (int k = lead; k < n + TTable::kGuardEntries; ++k) {
            instant.GetData()[k] = static_cast<TLevel>(m_floor);
            maximum.GetData()[k] = static_cast<TLevel>(m_floor);
        }
        for (int k = 0; k < n; ++k)
            m_powers[k] = TSample(0);
    }
    // Entry k at the frequency of bin k.
    const TLevel top = static_cast<TLevel>((n - 1) * binWidth);
    if (instant.GetMin() != TLevel(0) || instant.GetMax() != top) {
        m_outputsChanged = true;
        instant.SetMin(TLevel(0));
        instant.SetMax(top);
        maximum.SetMin(TLevel(0));
        maximum.SetMax(top);
    }

    m_releaseTime = releaseSamples;
    m_releaseCoef = static_cast<TSample>(SmoothingCoefficient(releaseSamples, overlap, N));
    m_attackCoef = static_cast<TSample>(SmoothingCoefficient(attackSamples, overlap, N));

    if (sizeChanged) {
        Reset();
        ResetMax();
    }
}

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::CompleteFrame(CFFTLocalData &frame) {
    m_outputsChanged = true;
    frame.position = 0;
    const int N = m_windowLength;
    TFrame *a = frame.buffer.GetData();
    // The spectrum replaces the samples. The buffer needs no clearing afterwards, as the next pass
    // assigns every entry before the frame completes again.
    m_fft.RealDFT(N, 1, a);
    const double scale = 4.0 / (m_windowCount * m_windowCount);
    // Bins above topFrequency are dropped; entries above half the sample rate have no bin and keep
    // a power of 0.
    const int bins = std::min(N / 2 + 1, m_powers.GetCount());
    TSample *powers = m_powers.GetData();
    for (int k = 0; k < bins; ++k) {
        double power;
        if (k == 0)
            power = a[0] * a[0];
        else if (k == N / 2)
            power = a[1] * a[1];
        else
            power = a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1];
        power *= scale;
        const double q = powers[k];
        const double coefficient = power >= q ? m_attackCoef : m_releaseCoef;
        // The coefficient is the share of the old gap that stays: q = 1, power = 0 and a
        // coefficient of 0.1 give 0.1, while 0 takes the new power at once.
        powers[k] = FlushDenormal(static_cast<TSample>((q - power) * coefficient + power));
    }
}

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::SkipSamples(int count) {
    if (count <= 0)
        return;
    m_samplesSinceUpdate = count < INT_MAX - m_samplesSinceUpdate ? m_samplesSinceUpdate + count : INT_MAX;
    const int N = m_windowLength;
    // Judged on the samples skipped before this call, since this call's zeros are not written yet.
    // Dividing by 3 instead of multiplying N keeps the test free of overflow.
    const bool zeroed = N > 0 && m_skippedSinceSample / 3 >= N;
    m_skippedSinceSample = count < INT_MAX - m_skippedSinceSample ? m_skippedSinceSample + count : INT_MAX;
    for (int i = 0; i < m_frames.GetCount(); ++i) {
        CFFTLocalData &frame = m_frames[i];
        int remaining = count;
        if (frame.position < 0) {
            const int wait = std::min(remaining, -frame.position);
            frame.position += wait;
            remaining -= wait;
        }
        if (remaining == 0 || N <= 0)
            continue;
        TFrame *buffer = frame.buffer.GetData();
        if (zeroed || remaining >= N) {
            if (!zeroed)
                std::fill(buffer, buffer + N, TFrame(0));
            // Moves as if each zero had been written: for N = 1024, 1000 + 3000 ends at 928. The
            // sum is taken in 64 bits because remaining may be close to INT_MAX.
            frame.position = static_cast<int>((static_cast<long long>(frame.position) + remaining) % N);
            continue;
        }
        for (; remaining > 0; --remaining) {
            buffer[frame.position] = TFrame(0);
            if (++frame.position == N)
                frame.position = 0;
        }
    }
}

template <class TSample, class TFrame, class TTable> bool TFFTAnalyzer<TSample, TFrame, TTable>::UpdateOutputs() {
    // m_samplesSinceUpdate is not cleared here, so the maximum makes up for the waiting time at
    // the next real update.
    if (!m_outputsChanged)
        return false;
    m_outputsChanged = false;
    using Math::FunctionsLibrary::FromdB;
    using Math::FunctionsLibrary::TodB;
    const double floorPower = FromdB(2.0 * m_floor);
    double threshold = m_absThresholdOn ? std::max(m_absThreshold, floorPower) : floorPower;
    const int n = m_powers.GetCount();
    const TSample *powers = m_powers.GetData();
    if (m_relThresholdOn) {
        TSample largest = TSample(0);
        for (int i = 0; i < n; ++i)
            largest = std::max(largest, powers[i]);
        const double level = TodB(std::max(static_cast<TSample>(floorPower), largest));
        const double floorLevel = 2.0 * m_floor;
        // With a floor of -120 dB, a strongest bin at -20 dB and a fraction of 0.5, (-40 + 240) *
        // 0.5 - 240 = -140, which is a threshold of -70 dB.
        threshold = std::max(threshold, FromdB((level - floorLevel) * m_relThreshold + floorLevel));
    }
    const double decay = m_samplesSinceUpdate * m_maxDecay;
    TLevel *instant = m_instantTable.GetTable().GetData() + TTable::kLeadingGuards;
    TLevel *maximum = m_maxTable.GetTable().GetData() + TTable::kLeadingGuards;
    for (int i = 0; i < n; ++i) {
        const double power = powers[i];
        const TLevel level = static_cast<TLevel>(power >= threshold ? 0.5 * TodB(power) : m_floor);
        instant[i] = level;
        // The maximum falls for the time since the last update but not below the instant level;
        // 480 samples at 0.001 dB each lower it by 0.48 dB.
        maximum[i] = std::max(level, static_cast<TLevel>(maximum[i] - decay));
    }
    for (int g = n; n > 0 && g < n + TTable::kGuardEntries - TTable::kLeadingGuards; ++g) {
        instant[g] = instant[n - 1];
        maximum[g] = maximum[n - 1];
    }
    m_samplesSinceUpdate = 0;
    return true;
}

template <class TSample, class TFrame, class TTable> void TFFTAnalyzer<TSample, TFrame, TTable>::Reset() {
    for (int k = 0; k < m_powers.GetCount(); ++k)
        m_powers[k] = TSample(0);
    const int frames = m_frames.GetCount();
    for (int i = 0; i < frames; ++i) {
        const int length = m_frames[i].buffer.GetCount();
        // An offset of 0.5 with N = 1024 and four frames gives -512, -768, -1024 and -1280. The
        // buffers keep their old contents, since each entry is rewritten before its frame
        // completes.
        m_frames[i].position = -(static_cast<int>(length * m_startOffset) + i * length / frames);
    }
    m_samplesSinceUpdate = 0;
    m_skippedSinceSample = 0;
    m_outputsChanged = true;
}

template <class TSample, class TFrame, class TTable> void TFFTAnalyzer<TSample, TFrame, TTable>::ResetMax() {
    const int n = m_instantTable.GetTable().GetCount();
    const TLevel *instant = m_instantTable.GetTable().GetData() + TTable::kLeadingGuards;
    TLevel *maximum = m_maxTable.GetTable().GetData() + TTable::kLeadingGuards;
    for (int k = 0; k < n + TTable::kGuardEntries - TTable::kLeadingGuards; ++k)
        maximum[k] = instant[k];
    m_outputsChanged = true;
}

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::SetFloor(double floor) {
    if (floor != m_floor)
        m_outputsChanged = true;
    m_floor = floor;
}

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::SetAbsThreshold(double power) {
    if (power != m_absThreshold)
        m_outputsChanged = true;
    m_absThreshold = power;
}

// While the relative threshold is on, a fraction of 0 leaves it at the floor and 1 raises it to
// the strongest bin.
template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::SetRelThreshold(double fraction) {
    if (fraction != m_relThreshold)
        m_outputsChanged = true;
    m_relThreshold = fraction;
}

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::SetAbsThresholdOn(bool on) {
    if (on != m_absThresholdOn)
        m_outputsChanged = true;
    m_absThresholdOn = on;
}

template <class TSample, class TFrame, class TTable>
void TFFTAnalyzer<TSample, TFrame, TTable>::SetRelThresholdOn(bool on) {
    if (on != m_relThresholdOn)
        m_outputsChanged = true;
    m_relThresholdOn = on;
}

// The member definitions above are visible only here, so another combination of types needs its
// own instantiation in this place.
template class TFFTAnalyzer<float, double,
                            Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>;

} // namespace Wexel::Audio::DSP::Algorithm
