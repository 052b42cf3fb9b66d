/*
 * Measures the spectrum of its input channels and publishes an instant and a maximum curve per
 * channel. PreProcess feeds samples to the analyses, either one per channel or a single one fed
 * with the channels' mean. OnOutputParamsUpdated lets the analyses refresh their results and notes
 * which changed, and UpdateOutputData copies those into the curve tables and marks them dirty.
 * Sample work is done while a reader is connected; parameter changes are followed at other times
 * too.
 */
#include "Wexel/Audio/DSP/Filters/SpectrumAnalyzer.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>

namespace Wexel::Audio::DSP::Filters {

namespace {

namespace ParamType = DataModel::Objects::ParamType;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;

// Every analysis covers the audible range, whatever the curves' axes show.
constexpr double TopFrequency = 22000.0;
// In decibels. GetTailLength uses its magnitude as the distance a level may have to fall.
constexpr double Floor = -200.0;
constexpr int LowestPrecision = 1;
constexpr int HighestPrecision = 10;

// The order must match the indices from kPrecision to kRelThreshold with which
// OnInputParamsChanged reads the values.
const CBaseCoreDSPFilter::CParamInfoCollection &AnalyzerParamInfos() {
    static const CBaseCoreDSPFilter::CParamInfoCollection infos = [] {
        CBaseCoreDSPFilter::CParamInfoCollection collection;
        collection.Add(CParamInfo(ParamType::Integer, LowestPrecision, HighestPrecision, 7, "Precision", "",
                                  "Precision of the audio to frequencies transform."));
        collection.Add(CParamInfo(ParamType::Real, 0, 200, 100, "Speed", "%", ""));
        collection.Add(CParamInfo(ParamType::Real, 0, 5000, 0, "Attack", "ms", ""));
        collection.Add(CParamInfo(ParamType::Real, 0, 5000, 300, "Release", "ms", ""));
        collection.Add(CParamInfo(ParamType::Real, 0, 60, 0, "Peak Reset", "dB/s", ""));
        collection.Add(CParamInfo(ParamType::Real, -120, 0, -120, "Abs Threshold", "dB", ""));
        collection.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Rel Threshold", "%", ""));
        return collection;
    }();
    return infos;
}

// The power of two nearest to e, a tie at three quarters of the power above going down.
int NearestPowerOfTwo(int e) {
    if (e >= 2 && (e & (e - 1)) == 0)
        return e;
    int bits = 0;
    // Finds the first power above e, stopping at 30 so that the shift below stays within int. For
    // e = 96 that is 128 with the midpoint 96, so the result is 64, and 97 gives 128. Inputs of 1
    // and 0 yield 1 and 0, which is why the caller enforces a minimum of 2.
    while (bits < 30 && (e >> bits) != 0)
        ++bits;
    const int above = 1 << bits;
    return e > (above + above / 2) / 2 ? above : above / 2;
}

// Zero-valued samples for a stream that is flagged silent.
const float Silence = 0.0f;

} // namespace

CSpectrumAnalyzer::CSpectrumAnalyzer() : CSpectrumAnalyzer(Settings()) {}

CSpectrumAnalyzer::CSpectrumAnalyzer(const Settings &settings)
    : m_channelsCount(std::max(settings.channelsCount, 0)), m_processInfo(m_channelsCount, 0),
      m_curvesDirty(2 * m_channelsCount), m_minFrequency(settings.minFrequency), m_maxFrequency(settings.maxFrequency),
      m_minGain(settings.minGain), m_linked(settings.linkChannels && m_channelsCount > 1), m_linkGain(0.0f),
      m_randomOffset(settings.startOffset < 0.0), m_startOffset(std::min(settings.startOffset, 1.0)) {
    // Two slots per channel: index 2c is the instant curve and 2c + 1 the maximum curve. The dirty
    // flags and the curve infos use the same numbering.
    m_curves.SetCount(2 * m_channelsCount);
    m_instantCurves.SetSize(m_channelsCount, false);
    m_maxCurves.SetSize(m_channelsCount, false);
    m_changed.SetSize(m_channelsCount, false);
    for (int c = 0; c < m_channelsCount; ++c)
        m_changed[c] = false;
    if (m_linked) {
        m_analyses.SetSize(1, false);
        // The read cursors are sized once here, so PreProcess only has to fill them in. Until then
        // they point at the single zero sample with stride 0.
        m_readSamples.SetSize(m_channelsCount, false);
        m_readPositions.SetSize(m_channelsCount, false);
        m_readStrides.SetSize(m_channelsCount, false);
        for (int c = 0; c < m_channelsCount; ++c) {
            m_readSamples[c] = &Silence;
            m_readPositions[c] = 0;
            m_readStrides[c] = 0;
        }
        // Scales the sum of the channels to their mean, so the level does not grow with the
        // channel count: four channels give 0.25.
        m_linkGain = m_channelsCount > 0 ? 1.0f / static_cast<float>(m_channelsCount) : 0.0f;
    } else {
        m_analyses.SetSize(m_channelsCount, false);
    }

    SetInputParamInfos(AnalyzerParamInfos());
    const CParamInfo level(ParamType::Real, m_minGain, 0, m_minGain, "Gain", "dB", "");
    const CParamInfo instantFrequency(ParamType::Real, m_minFrequency, m_maxFrequency, m_minFrequency, "Frequency",
                                      "Hz", "");
    // The maximum curve keeps a fixed frequency axis, whereas the instant curve's axis follows the
    // settings.
    const CParamInfo maxFrequency(ParamType::Real, 10, 22000, 10, "Frequency", "Hz", "");
    for (int c = 0; c < m_channelsCount; ++c) {
        char instantName[48] = "Instant Spectrum";
        char maxName[48] = "Max Spectrum";
        // A single channel keeps the plain names; several are numbered from 1, as in "Instant
        // Spectrum(2)" for c = 1.
        if (m_channelsCount > 1) {
            std::snprintf(instantName, sizeof instantName, "Instant Spectrum(%d)", c + 1);
            std::snprintf(maxName, sizeof maxName, "Max Spectrum(%d)", c + 1);
        }
        m_outputCurveInfos.Add(CCurveInfo(instantName, "", instantFrequency, level, nullptr));
        m_outputCurveInfos.Add(CCurveInfo(maxName, "", maxFrequency, level, nullptr));
    }

    // Stores addresses of table elements, so the tables must have their final size by now.
    BindCurves();

    if (m_randomOffset) {
        Math::CRandomGenerator generator;
        // Dropping the low 8 bits of a 32-bit word leaves 24, which a float holds exactly. Scaling
        // by 2^-24 gives a value from 0 up to but not including 1: the word 0x80000000 gives 0.5.
        m_startOffset = static_cast<float>(generator.GetRandomWord() >> 8) * (1.0f / 16777216.0f);
    }
    // Has to come after the draw above, because PrepareAnalysis hands m_startOffset to the
    // analysis.
    for (int i = 0; i < m_analyses.GetCount(); ++i)
        PrepareAnalysis(m_analyses[i]);
}

CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_channelsCount(other.m_channelsCount), m_processInfo(other.m_processInfo),
      m_analyses(other.m_analyses), m_curvesDirty(other.m_curvesDirty), m_instantCurves(other.m_instantCurves),
      m_maxCurves(other.m_maxCurves), m_changed(other.m_changed), m_minFrequency(other.m_minFrequency),
      m_maxFrequency(other.m_maxFrequency), m_minGain(other.m_minGain), m_linked(other.m_linked),
      m_readSamples(other.m_readSamples), m_readPositions(other.m_readPositions), m_readStrides(other.m_readStrides),
      m_linkGain(other.m_linkGain), m_randomOffset(other.m_randomOffset), m_startOffset(other.m_startOffset),
      m_readerConnected(other.m_readerConnected) {
    // The pointer list is rebuilt instead of copied: the other object's pointers lead to its own
    // tables, which would tie the copy to that object's data and lifetime.
    m_curves.SetCount(2 * m_channelsCount);
    BindCurves();
}

CSpectrumAnalyzer::~CSpectrumAnalyzer() = default;

const IConstFilterProductInfo &CSpectrumAnalyzer::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Spectrum Analyzer", "1.0",
                                         "Copyright (c) Vorlin Audio. All rights reserved.", "Spectrum Analyzer", 13,
                                         "");
    return info;
}

// Channels without an analysis of their own (the linked case) show the first one's curves.
void CSpectrumAnalyzer::BindCurves() {
    const int analyses = m_linked ? 1 : m_channelsCount;
    for (int c = 0; c < m_channelsCount; ++c) {
        const int source = c < analyses ? c : 0;
        m_curves.SetPointer(2 * c, &m_instantCurves[source]);
        m_curves.SetPointer(2 * c + 1, &m_maxCurves[source]);
    }
}

// Shared by the constructor and OnInitialize, so an analysis added later starts with the same
// offset and floor as the first ones.
void CSpectrumAnalyzer::PrepareAnalysis(Algorithm::CSpectrumAnalysis &analysis) const {
    analysis.SetStartOffset(m_startOffset);
    analysis.SetShrinkStorage(false);
    analysis.SetFloor(Floor);
}

int32_t CSpectrumAnalyzer::GetTailLength() const {
    if (m_analyses.GetCount() == 0)
        return 0;
    // OnInputParamsChanged gives all analyses the same settings, so the first one can stand for
    // the rest.
    const Algorithm::CSpectrumAnalysis &analysis = m_analyses[0];
    const double floor = std::fabs(analysis.GetFloor());
    // The release time covers 20 dB, so falling 200 dB takes ten of them: 300 ms at 48000 Hz is
    // 14400 samples and gives 144000.
    const int release = static_cast<int>(floor * analysis.GetReleaseTime() * 0.05);
    // The decay is in decibels per sample, and 0 means the peaks do not fall. The lower bound
    // avoids a division by zero and keeps the quotient at or below about 20 million samples.
    const int fall = analysis.GetMaxDecay() > 1e-5 ? static_cast<int>(floor / analysis.GetMaxDecay()) : 0;
    // The two falls run side by side, so the longer one counts, with two window lengths added.
    return std::max(release, fall) + 2 * analysis.GetWindowLength();
}

void CSpectrumAnalyzer::OnInputParamsChanged(const CConstParamValues &values) {
    const double sampleRate = GetSampleRate();
    if (sampleRate == 0.0 || values.GetCount() < kParamsCount)
        return;
    const int precision = std::clamp(static_cast<int>(values.GetValue(kPrecision)), LowestPrecision, HighestPrecision);
    // Scales the window with the sample rate so that it spans a similar time at each rate.
    // Precision 7 means 2^11 = 2048 samples at 44100 Hz; at 96000 Hz e is 4458, which rounds to
    // 4096.
    const int e = static_cast<int>(std::ldexp(1.0, precision + 4) * sampleRate / 44100.0 + 0.5);
    const int windowLength = std::max(NearestPowerOfTwo(e), 2);
    // Speed 0 to 200 % becomes a factor of 1 to 20, multiplied by the window's length in seconds.
    // At 44100 Hz and speed 100 the factor is 10.5: a window of 2048 gives 0.49, raised to an
    // overlap of 1, and a window of 16384 gives 3.9, rounded to 4.
    const double rate = windowLength * (1.0 + values.GetValue(kSpeed) * 19.0 * 0.005) / sampleRate;
    const int overlap = static_cast<int>(std::max(rate, 1.0) + 0.5);
    const double attack = values.GetValue(kAttack) * 0.001 * sampleRate;
    const double release = values.GetValue(kRelease) * 0.001 * sampleRate;
    // From decibels per second to decibels per sample, the unit GetTailLength divides by.
    const double decay = values.GetValue(kPeakReset) / sampleRate;
    // Doubling the decibels gives a ratio of powers instead of amplitudes: -60 dB becomes 10^-6.
    const double absThreshold = Math::FunctionsLibrary::FromdB(2.0 * values.GetValue(kAbsThreshold));
    const double relThreshold = values.GetValue(kRelThreshold) * 0.01;
    for (int i = 0; i < m_analyses.GetCount(); ++i) {
        Algorithm::CSpectrumAnalysis &analysis = m_analyses[i];
        analysis.Setup(sampleRate, windowLength, attack, release, overlap, TopFrequency);
        analysis.SetAbsThreshold(absThreshold);
        analysis.SetRelThreshold(relThreshold);
        analysis.SetAbsThresholdOn(true);
        analysis.SetRelThresholdOn(true);
        analysis.SetMaxDecay(decay);
    }
}

void CSpectrumAnalyzer::SetReaderConnected(bool connected) {
    // The restart belongs to the change from disconnected to connected; repeating true leaves a
    // running analysis alone. No samples were taken in while disconnected, so old results and
    // maxima are cleared, and the changed flag makes UpdateOutputData replace the curves even
    // before new audio arrives.
    if (connected && !m_readerConnected) {
        for (int i = 0; i < m_analyses.GetCount(); ++i) {
            Algorithm::CSpectrumAnalysis &analysis = m_analyses[i];
            analysis.Reset();
            analysis.UpdateOutputs();
            analysis.ResetMax();
            m_changed[i] = true;
        }
    }
    m_readerConnected = connected;
}

void CSpectrumAnalyzer::OnSkipSamples(int32_t samplesCount) {
    if (!m_readerConnected)
        return;
    for (int i = 0; i < m_analyses.GetCount(); ++i)
        m_analyses[i].SkipSamples(samplesCount);
}

void CSpectrumAnalyzer::OnOutputParamsUpdated() {
    if (!m_readerConnected)
        return;
    // The flag is only raised here and is lowered by UpdateOutputData, so a refresh that brings
    // nothing new cannot hide an earlier result that has not been copied yet.
    for (int i = 0; i < m_analyses.GetCount(); ++i)
        if (m_analyses[i].UpdateOutputs())
            m_changed[i] = true;
}

// More inputs than channels get no analysis: the curves are the channels'.
void CSpectrumAnalyzer::OnInitialize(const CFilterSetup &) {
    // The linked case keeps its single analysis whatever the number of inputs.
    if (m_linked)
        return;
    const int old = m_analyses.GetCount();
    const int count = std::min(std::max(GetInputChannelsCount(), 0), m_channelsCount);
    m_analyses.SetSize(count, false);
    // Entries that existed before keep their state; the added ones start from a fresh analysis.
    for (int i = old; i < count; ++i) {
        m_analyses[i] = Algorithm::CSpectrumAnalysis();
        PrepareAnalysis(m_analyses[i]);
    }
}

void CSpectrumAnalyzer::OnReset() {
    for (int i = 0; i < m_analyses.GetCount(); ++i)
        m_analyses[i].Reset();
}

void CSpectrumAnalyzer::PreProcess(const CConstStreams &inputs, CStreams &, int32_t samplesCount,
                                   const IConstFilterPropertiesVariations *changes) {
    // The linked mean needs all channels, the separate analyses one stream each. A block with
    // fewer streams is not analysed.
    const int channels = m_linked ? m_channelsCount : m_analyses.GetCount();
    if (inputs.GetCount() < channels)
        return;
    // Without a reader the samples are ignored, but the end values are still taken over so that
    // the settings are up to date when one connects.
    if (!m_readerConnected) {
        if (changes != nullptr)
            SetInputValues(changes->GetEndProperties());
        return;
    }
    // The whole block is analysed with its start values; the end values follow after the last
    // sample.
    if (changes != nullptr)
        SetInputValues(changes->GetStartProperties());
    // A stream flagged silent is read as zeros, whatever its buffer holds.
    const auto samplesOf = [](const IAudioStream &stream, int &stride) {
        const float *samples = stream.GetConstSamples();
        if (stream.IsSilent() || samples == nullptr) {
            // Stride 0 reads the one zero sample again and again, so silence needs no buffer of
            // the block's length and passes through the same loops.
            stride = 0;
            return &Silence;
        }
        stride = stream.GetStride();
        return samples;
    };
    if (m_linked) {
        for (int c = 0; c < channels; ++c) {
            m_readSamples[c] = samplesOf(inputs.GetAt(c), m_readStrides[c]);
            m_readPositions[c] = 0;
        }
        Algorithm::CSpectrumAnalysis &analysis = m_analyses[0];
        // The analysis sees one mixed sample per step: 0.5 and 0.1 on two channels enter as 0.3,
        // and equal signals of opposite sign cancel out.
        for (int32_t j = 0; j < samplesCount; ++j) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) {
                sum += m_readSamples[c][m_readPositions[c]];
                m_readPositions[c] += m_readStrides[c];
            }
            analysis.AddSample(sum * m_linkGain);
        }
    } else {
        for (int i = 0; i < channels; ++i) {
            int stride = 0;
            const float *samples = samplesOf(inputs.GetAt(i), stride);
            Algorithm::CSpectrumAnalysis &analysis = m_analyses[i];
            for (int32_t j = 0; j < samplesCount; ++j)
                analysis.AddSample(samples[static_cast<std::ptrdiff_t>(j) * stride]);
        }
    }
    if (changes != nullptr)
        SetInputValues(changes->GetEndProperties());
}

void CSpectrumAnalyzer::UpdateOutputData() {
    for (int i = 0; i < m_analyses.GetCount(); ++i) {
        if (!m_changed[i])
            continue;
        m_changed[i] = false;
        // Copies the contents into the existing tables, so the pointers set by BindCurves stay
        // valid.
        m_instantCurves[i].GetTable() = m_analyses[i].GetInstantTable().GetTable();
        m_maxCurves[i].GetTable() = m_analyses[i].GetMaxTable().GetTable();
        m_curvesDirty[2 * i].SetDirty();
        m_curvesDirty[2 * i + 1].SetDirty();
    }
    if (!m_linked || m_channelsCount == 0)
        return;
    // The linked channels show the first channel's tables, so its dirty flags are passed on to
    // theirs, kind 0 being instant and 1 maximum. With three channels flag 0 spreads to 2 and 4,
    // and flag 1 to 3 and 5.
    for (int kind = 0; kind < 2; ++kind)
        if (m_curvesDirty[kind].IsDirty())
            for (int c = 1; c < m_channelsCount; ++c)
                m_curvesDirty[2 * c + kind].SetDirty();
}

} // namespace Wexel::Audio::DSP::Filters
