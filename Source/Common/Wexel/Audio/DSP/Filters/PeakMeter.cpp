#include "Wexel/Audio/DSP/Filters/PeakMeter.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Wexel::Audio::DSP::Filters {

namespace {

namespace ParamType = DataModel::Objects::ParamType;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;

const CBaseCoreDSPFilter::CParamInfoCollection &MeterParamInfos() {
    static const CBaseCoreDSPFilter::CParamInfoCollection infos = [] {
        auto time = [] { return new CParamValueToText("%.0f", false, "{value}"); };
        CBaseCoreDSPFilter::CParamInfoCollection collection;
        collection.Add(CParamInfo(ParamType::Real, 0, 1000, 0, "Attack", "ms", "", time()));
        collection.Add(CParamInfo(ParamType::Real, 0, 500, 0, "Hold", "ms", "", time()));
        collection.Add(CParamInfo(ParamType::Real, 0, 3000, 400, "Release", "ms", "", time()));
        collection.Add(CParamInfo(ParamType::Real, 0, 3000, 1500, "Meter Hold", "ms", "", time()));
        collection.Add(CParamInfo(ParamType::Real, 0, 60, 15, "Hold Reset Speed", "dB/s", "", time()));
        collection.Add(
            CParamInfo(ParamType::Trigger, 0, 1, 0, "Clip Reset", "", "Resets the Clip Memory when value changes"));
        collection.Add(CParamInfo(ParamType::Trigger, 0, 1, 0, "Max Peak Reset", "",
                                  "Resets the Max Value Memory when value changes"));
        return collection;
    }();
    return infos;
}

// The four level outputs of one channel; names get "(channel)" appended when there are several.
void AddOutputParamInfos(CBaseCoreDSPFilter::CParamInfoCollection &infos, const CPeakMeterSetup &setup) {
    auto level = [] { return new CParamValueToText("%+.1f", false, "{value}"); };
    const CParamInfo templates[] = {
        CParamInfo(ParamType::Real, setup.minDb, setup.maxDb, setup.minDb, "Peak", "dB", "", level()),
        CParamInfo(ParamType::Real, setup.minDb, setup.maxDb, setup.minDb, "Peak Hold", "dB", "", level()),
        CParamInfo(ParamType::Real, setup.minDb, setup.maxPeakMaxDb, setup.minDb, "Peak Max", "dB", "", level()),
        CParamInfo(ParamType::Boolean, 0, 1, 0, "Clipped", "", "", new CEnumToText("No Clip;Clip", 0)),
    };
    for (int c = 0; c < setup.channelsCount; ++c) {
        for (const CParamInfo &info : templates) {
            CParamInfo channelInfo(info);
            if (setup.channelsCount > 1) {
                char name[64];
                std::snprintf(name, sizeof name, "%s(%d)", info.GetName(), c + 1);
                channelInfo.SetName(name);
            }
            infos.Add(channelInfo);
        }
    }
}

// Whole samples of a non-negative time, saturated far beyond any tail.
int64_t Truncate(double samples) {
    return samples < 9.2e18 ? static_cast<int64_t>(samples) : INT64_MAX;
}

} // namespace

CPeakMeter::CPeakMeter(const CPeakMeterSetup &setup)
    : m_processInfo(setup.channelsCount, 0), m_maxEnvelopes(std::max(setup.channelsCount, 0), 0.0),
      m_minDb(setup.minDb), m_maxDb(setup.maxDb), m_maxPeakMaxDb(setup.maxPeakMaxDb),
      m_outputValues(std::max(setup.channelsCount, 0) * kOutputsPerChannel) {
    m_main.SetChannelsCount(setup.channelsCount);
    m_hold.SetChannelsCount(setup.channelsCount);
    SetInputParamInfos(MeterParamInfos());
    AddOutputParamInfos(setup.secondaryOutputs ? m_secondaryOutputParamInfos : m_outputParamInfos, setup);
}

const IConstFilterProductInfo &CPeakMeter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Peak Meter", "1.0", "Copyright (c) Vorlin Audio",
                                         "Peak Level Meter", CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

int32_t CPeakMeter::GetTailLength() const {
    const double range = m_maxDb - m_minDb;
    auto part = [](double decibels, const Algorithm::PeakEnvelopeProc &follower) {
        const int32_t release = follower.GetReleaseSamples();
        const int64_t fall = release != 0 ? Truncate(std::fabs(decibels) * 0.05 * release) : 0;
        return fall + follower.GetHoldSamples();
    };
    const int64_t longest = std::max(part(range, m_hold), part(range + 10, m_main));
    return static_cast<int32_t>(std::min(longest, Truncate(GetSampleRate() * 10)));
}

const CConstParamValues &CPeakMeter::GetOutputParamsValues() const {
    if (m_outputParamInfos.GetCount() == 0)
        return CBaseCoreDSPFilter::GetOutputParamsValues();
    return m_outputValues;
}

const CConstParamValues &CPeakMeter::GetSecondaryOutputParamsValues() const {
    if (m_secondaryOutputParamInfos.GetCount() == 0)
        return CBaseCoreDSPFilter::GetSecondaryOutputParamsValues();
    return m_outputValues;
}

// 2^20 * log2(10) / 20 turns decibels into the upper word of a double's exponent; the lower word
// is left 0, so the result lies a little below 10^(dB / 20).
double CPeakMeter::SilenceThreshold(double minDb) {
    const int64_t upper = static_cast<int32_t>(minDb * 174164.70370123055 + 1072632447);
    const uint64_t bits = static_cast<uint64_t>(upper) << 32;
    double threshold;
    std::memcpy(&threshold, &bits, sizeof threshold);
    return threshold;
}

void CPeakMeter::OnInputParamsChanged(const CConstParamValues &values) {
    const double sampleRate = GetSampleRate();
    if (sampleRate == 0)
        return;
    const double perMs = sampleRate * 0.001;
    m_main.Setup(values.GetValue(kAttack) * perMs, static_cast<int32_t>(Truncate(values.GetValue(kHold) * perMs + 0.5)),
                 values.GetValue(kRelease) * perMs);
    m_hold.SetupHoldFall(static_cast<int32_t>(Truncate(values.GetValue(kMeterHold) * perMs)),
                         values.GetValue(kHoldResetSpeed) * (0.05 / sampleRate));

    const bool clipReset = values.GetValue(kClipReset) > 0.5;
    if (clipReset != m_clipReset) {
        m_clipReset = clipReset;
        for (int c = 0; c < m_main.GetChannelsCount(); ++c)
            m_main.GetChannel(c).clipped = false;
    }
    const bool maxPeakReset = values.GetValue(kMaxPeakReset) > 0.5;
    if (maxPeakReset != m_maxPeakReset) {
        m_maxPeakReset = maxPeakReset;
        std::fill(m_maxEnvelopes.begin(), m_maxEnvelopes.end(), 0.0);
    }
}

double CPeakMeter::ToDb(double level, double maxDb) const {
    const double decibels = level > 0 ? 20 * std::log10(level) : m_minDb;
    return std::max(std::min(decibels, maxDb), m_minDb);
}

void CPeakMeter::UpdateOutputParamsValues() {
    const IIOConfiguration *configuration = GetCurrentIOConfiguration();
    const int inputs = configuration ? configuration->GetInputs().GetCount() : 0;
    const int channels = std::min(inputs, m_main.GetChannelsCount());
    for (int c = 0; c < channels; ++c) {
        const int first = c * kOutputsPerChannel;
        m_outputValues.SetValue(first + kPeak, ToDb(m_main.GetChannel(c).envelope, m_maxDb));
        m_outputValues.SetValue(first + kPeakHold, ToDb(m_hold.GetChannel(c).envelope, m_maxDb));
        m_outputValues.SetValue(first + kPeakMax, ToDb(m_maxEnvelopes[c], m_maxPeakMaxDb));
        m_outputValues.SetValue(first + kClipped, m_main.GetChannel(c).clipped ? 1.0 : 0.0);
    }
}

void CPeakMeter::OnReset() {
    m_main.Reset();
    m_hold.Reset();
}

void CPeakMeter::SetReaderConnected(bool connected) {
    if (connected && !m_readerConnected) {
        OnReset();
        for (int c = 0; c < m_main.GetChannelsCount(); ++c)
            m_main.GetChannel(c).clipped = false;
        std::fill(m_maxEnvelopes.begin(), m_maxEnvelopes.end(), 0.0);
    }
    m_readerConnected = connected;
}

void CPeakMeter::ProcessCore(const CProcessContext &context) {
    if (context.inputs == nullptr || context.outputs == nullptr || context.inputs->GetCount() < GetInputChannelsCount())
        return;
    if (!m_readerConnected) {
        if (context.changes != nullptr)
            SetInputValues(context.changes->GetEndProperties());
        return;
    }
    if (context.changes != nullptr)
        SetInputValues(context.changes->GetStartProperties());

    const double threshold = SilenceThreshold(m_minDb);
    const int channels = std::min(GetInputChannelsCount(), m_main.GetChannelsCount());
    const int32_t n = context.samplesCount;
    // Channels with samples run two at a time: their followers are two independent chains of
    // dependent steps, which the processor overlaps.
    int pending = -1;
    for (int c = 0; c < channels; ++c) {
        const IAudioStream &stream = context.inputs->GetAt(c);
        if (!stream.IsSilent()) {
            if (pending < 0) {
                pending = c;
            } else {
                RunChannels(context, pending, c, n);
                pending = -1;
            }
            continue;
        }
        Algorithm::PeakEnvelopeProc::SChannel main = m_main.GetChannel(c);
        Algorithm::PeakEnvelopeProc::SChannel hold = m_hold.GetChannel(c);
        if (main.envelope <= threshold && hold.envelope <= threshold)
            continue;
        // A silent stream reads as zeros whatever its buffer holds.
        for (int32_t k = 0; k < n; ++k) {
            m_main.Step(main, 0.0);
            m_hold.Step(hold, main.envelope);
        }
        m_main.GetChannel(c) = main;
        m_hold.GetChannel(c) = hold;
    }
    if (pending >= 0)
        RunChannels(context, pending, pending, n);

    if (context.changes != nullptr)
        SetInputValues(context.changes->GetEndProperties());
}

void CPeakMeter::RunChannels(const CProcessContext &context, int first, int second, int32_t n) {
    if (first == second)
        RunChannel(context, first, n);
    else if (m_main.MayHold(m_main.GetChannel(first)) || m_main.MayHold(m_main.GetChannel(second)))
        RunPair<true>(context, first, second, n);
    else
        RunPair<false>(context, first, second, n);
}

void CPeakMeter::RunChannel(const CProcessContext &context, int c, int32_t n) {
    // The states are worked on in locals, which the compiler keeps in registers.
    const IAudioStream &stream = context.inputs->GetAt(c);
    const float *samples = stream.GetConstSamples();
    const std::ptrdiff_t stride = stream.GetStride();
    Algorithm::PeakEnvelopeProc::SChannel main = m_main.GetChannel(c);
    Algorithm::PeakEnvelopeProc::SChannel hold = m_hold.GetChannel(c);
    double maxEnvelope = m_maxEnvelopes[c];
    for (int32_t k = 0; k < n; ++k) {
        m_main.Step(main, std::fabs(static_cast<double>(samples[k * stride])));
        maxEnvelope = main.envelope > maxEnvelope ? main.envelope : maxEnvelope;
        m_hold.Step(hold, main.envelope);
    }
    m_main.GetChannel(c) = main;
    m_hold.GetChannel(c) = hold;
    m_maxEnvelopes[c] = maxEnvelope;
}

template <bool MayHold> void CPeakMeter::RunPair(const CProcessContext &context, int first, int second, int32_t n) {
    // The main followers of the two channels run in the lanes of one register, without a branch
    // on the signal, which rises above the envelope at random; the held peaks, which seldom rise,
    // run on their own with branches that the processor predicts.
    const IAudioStream &low = context.inputs->GetAt(first);
    const IAudioStream &high = context.inputs->GetAt(second);
    const float *lowSamples = low.GetConstSamples();
    const float *highSamples = high.GetConstSamples();
    const std::ptrdiff_t lowStride = low.GetStride();
    const std::ptrdiff_t highStride = high.GetStride();
    Algorithm::PeakEnvelopeProc::TPairStepper<MayHold> main(m_main, m_main.GetChannel(first),
                                                            m_main.GetChannel(second));
    Algorithm::PeakEnvelopeProc::SChannel lowHold = m_hold.GetChannel(first);
    Algorithm::PeakEnvelopeProc::SChannel highHold = m_hold.GetChannel(second);
    Algorithm::DoublePair maxEnvelope(m_maxEnvelopes[first], m_maxEnvelopes[second]);
    for (int32_t k = 0; k < n; ++k) {
        main.Step(Algorithm::DoublePair(std::fabs(static_cast<double>(lowSamples[k * lowStride])),
                                        std::fabs(static_cast<double>(highSamples[k * highStride]))));
        const Algorithm::DoublePair envelope = main.GetEnvelope();
        maxEnvelope = MaxOf(envelope, maxEnvelope);
        m_hold.Step(lowHold, envelope.Low());
        m_hold.Step(highHold, envelope.High());
    }
    main.StoreLow(m_main.GetChannel(first));
    main.StoreHigh(m_main.GetChannel(second));
    m_hold.GetChannel(first) = lowHold;
    m_hold.GetChannel(second) = highHold;
    m_maxEnvelopes[first] = maxEnvelope.Low();
    m_maxEnvelopes[second] = maxEnvelope.High();
}

} // namespace Wexel::Audio::DSP::Filters
