#include "Wexel/Audio/DSP/Filters/PeakMeter.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"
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

// A follower's state from the lanes of a pair stepper; the hold counter ran as a double.
void StoreLevels(Algorithm::PeakEnvelopeProc::SChannel &channel, double envelope, double holdCounter, bool clipped) {
    channel.envelope = envelope;
    channel.holdCounter = static_cast<int32_t>(holdCounter);
    channel.clipped = clipped;
}

using Algorithm::ClearWhere;
using Algorithm::DoubleLanes;
using Algorithm::FlushDenormal;
using Algorithm::Less;
using Algorithm::MaxOf;
using Algorithm::PeakEnvelopeProc;

// The main followers of two channels that attack at once (attack coefficient 0) and never hold,
// each stepped exactly as PeakEnvelopeProc::Step steps it, with a shorter recursion: with a release
// coefficient r >= 0, the released value (envelope - x) r + x lies at or below x when x rises above
// the envelope and at or above x otherwise, and the instant attack gives x itself, so that the new
// envelope is the larger of x and the released value, NaNs included (an infinite x gives NaN both
// ways, and the envelope, finite at rest, never becomes infinite). The clip flag is set from the
// largest x of the block.
class CInstantPairStepper {
public:
    CInstantPairStepper(const PeakEnvelopeProc &follower, const PeakEnvelopeProc::SChannel &low,
                        const PeakEnvelopeProc::SChannel &high)
        : m_releaseCoef(Algorithm::BothLanes(follower.GetReleaseCoef())), m_envelope{low.envelope, high.envelope},
          m_holdCounter{static_cast<double>(low.holdCounter), static_cast<double>(high.holdCounter)},
          m_clippedLow(low.clipped), m_clippedHigh(high.clipped) {}

    void Step(DoubleLanes x) {
        const DoubleLanes released = (m_envelope - x) * m_releaseCoef + x;
        m_holdCounter = ClearWhere(Less(m_envelope, x), m_holdCounter);
        m_envelope = FlushDenormal(MaxOf(x, released));
        m_largest = MaxOf(x, m_largest);
    }
    DoubleLanes GetEnvelope() const { return m_envelope; }

    void StoreLow(PeakEnvelopeProc::SChannel &channel) const {
        StoreLevels(channel, m_envelope[0], m_holdCounter[0], m_clippedLow || m_largest[0] > 1.0);
    }
    void StoreHigh(PeakEnvelopeProc::SChannel &channel) const {
        StoreLevels(channel, m_envelope[1], m_holdCounter[1], m_clippedHigh || m_largest[1] > 1.0);
    }

private:
    DoubleLanes m_releaseCoef;
    DoubleLanes m_envelope;
    DoubleLanes m_holdCounter;
    DoubleLanes m_largest = Algorithm::BothLanes(0.0);
    bool m_clippedLow;
    bool m_clippedHigh;
};

// The held peaks of two channels over a block in which neither can reach the end of its hold
// (CPeakMeter::HoldStaysHeld), each stepped exactly as PeakEnvelopeProc::Step steps it: with the
// instant attack of a held peak, a main envelope above the held one replaces it (the main
// envelope is flushed and never infinite) and restarts the hold; any other keeps it and counts on.
// The held peak is then the running maximum, a recursion of one operation.
class CHoldingPairStepper {
public:
    CHoldingPairStepper(const PeakEnvelopeProc &, const PeakEnvelopeProc::SChannel &low,
                        const PeakEnvelopeProc::SChannel &high)
        : m_envelope{low.envelope, high.envelope},
          m_holdCounter{static_cast<double>(low.holdCounter), static_cast<double>(high.holdCounter)},
          m_clippedLow(low.clipped), m_clippedHigh(high.clipped) {}

    void Step(DoubleLanes x) {
        const Algorithm::MaskLanes rising = Less(m_envelope, x);
        m_envelope = MaxOf(x, m_envelope);
        m_holdCounter = ClearWhere(rising, m_holdCounter + 1.0);
        m_largest = MaxOf(x, m_largest);
    }

    void StoreLow(PeakEnvelopeProc::SChannel &channel) const {
        StoreLevels(channel, m_envelope[0], m_holdCounter[0], m_clippedLow || m_largest[0] > 1.0);
    }
    void StoreHigh(PeakEnvelopeProc::SChannel &channel) const {
        StoreLevels(channel, m_envelope[1], m_holdCounter[1], m_clippedHigh || m_largest[1] > 1.0);
    }

private:
    DoubleLanes m_envelope;
    DoubleLanes m_holdCounter;
    DoubleLanes m_largest = Algorithm::BothLanes(0.0);
    bool m_clippedLow;
    bool m_clippedHigh;
};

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

// The main followers step as their set-up allows (PeakEnvelopeProc::MayHold, an instant attack),
// the held peaks as a running maximum while no hold can end within the block.
void CPeakMeter::RunChannels(const CProcessContext &context, int first, int second, int32_t n) {
    const bool holding = HoldStaysHeld(first, n) && HoldStaysHeld(second, n);
    if (m_main.MayHold(m_main.GetChannel(first)) || m_main.MayHold(m_main.GetChannel(second)))
        RunPair<Algorithm::PeakEnvelopeProc::TPairStepper<true>>(context, first, second, n, holding);
    else if (m_main.GetAttackCoef() == 0.0 && m_main.GetReleaseCoef() >= 0.0)
        RunPair<CInstantPairStepper>(context, first, second, n, holding);
    else
        RunPair<Algorithm::PeakEnvelopeProc::TPairStepper<false>>(context, first, second, n, holding);
}

bool CPeakMeter::HoldStaysHeld(int c, int32_t n) const {
    const int32_t counter = m_hold.GetChannel(c).holdCounter;
    return m_hold.GetAttackCoef() == 0.0 && counter >= 0 &&
           static_cast<int64_t>(counter) + n <= static_cast<int64_t>(m_hold.GetHoldSamples());
}

template <class MainStepper>
void CPeakMeter::RunPair(const CProcessContext &context, int first, int second, int32_t n, bool holding) {
    if (holding)
        RunPair<MainStepper, CHoldingPairStepper>(context, first, second, n);
    else
        RunPair<MainStepper, Algorithm::PeakEnvelopeProc::TPairStepper<true>>(context, first, second, n);
}

template <class MainStepper, class HoldStepper>
void CPeakMeter::RunPair(const CProcessContext &context, int first, int second, int32_t n) {
    // Both followers of the two channels run in the lanes of registers, without a branch on the
    // signal, with their states in locals: the main envelopes and the held peaks that follow them
    // are two recursions, which the processor overlaps. A single channel runs in both lanes.
    const IAudioStream &low = context.inputs->GetAt(first);
    const IAudioStream &high = context.inputs->GetAt(second);
    const float *lowSamples = low.GetConstSamples();
    const float *highSamples = high.GetConstSamples();
    const std::ptrdiff_t lowStride = low.GetStride();
    const std::ptrdiff_t highStride = high.GetStride();
    MainStepper main(m_main, m_main.GetChannel(first), m_main.GetChannel(second));
    HoldStepper hold(m_hold, m_hold.GetChannel(first), m_hold.GetChannel(second));
    DoubleLanes maxEnvelope{m_maxEnvelopes[first], m_maxEnvelopes[second]};
    for (int32_t k = 0; k < n; ++k) {
        main.Step(DoubleLanes{std::fabs(static_cast<double>(lowSamples[k * lowStride])),
                              std::fabs(static_cast<double>(highSamples[k * highStride]))});
        const DoubleLanes envelope = main.GetEnvelope();
        maxEnvelope = MaxOf(envelope, maxEnvelope);
        hold.Step(envelope);
    }
    main.StoreLow(m_main.GetChannel(first));
    main.StoreHigh(m_main.GetChannel(second));
    hold.StoreLow(m_hold.GetChannel(first));
    hold.StoreHigh(m_hold.GetChannel(second));
    m_maxEnvelopes[first] = maxEnvelope[0];
    m_maxEnvelopes[second] = maxEnvelope[1];
}

} // namespace Wexel::Audio::DSP::Filters
