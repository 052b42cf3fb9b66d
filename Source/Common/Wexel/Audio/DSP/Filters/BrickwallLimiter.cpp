/*
 * Sets up a linked peak limiter and converts its parameters into the units its frame loop works
 * in. Input values become ramp element 0, from which UpdateDerivedValues feeds the knee level and
 * the envelope follower that the frame code reads. The gain of the last frame goes back out in
 * decibels as a primary or a secondary output parameter, as chosen at construction.
 */
#include "Wexel/Audio/DSP/Filters/BrickwallLimiter.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Core/Containers/LookupTable.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <algorithm>

namespace Wexel::Audio::DSP::Filters {

namespace {

namespace ParamType = DataModel::Objects::ParamType;
using DataModel::Objects::CParamInfo;

// The order must match EInputParam, since the values are read by those indices. The list is built
// once, on first use, and shared by all instances.
const CBaseCoreDSPFilter::CParamInfoCollection &LimiterParamInfos() {
    static const CBaseCoreDSPFilter::CParamInfoCollection infos = [] {
        CBaseCoreDSPFilter::CParamInfoCollection collection;
        collection.Add(CParamInfo(ParamType::Real, 0, 5000, 800, "Decay Time", "ms", ""));
        collection.Add(CParamInfo(ParamType::Real, 0, 30, 0, "Knee", "dB", ""));
        return collection;
    }();
    return infos;
}

const CBaseCoreDSPFilter::CParamInfoCollection &OutputParamInfos() {
    static const CBaseCoreDSPFilter::CParamInfoCollection infos = [] {
        CBaseCoreDSPFilter::CParamInfoCollection collection;
        collection.Add(CParamInfo(ParamType::Real, -60, 0, 0, "Attenuation", "dB", ""));
        return collection;
    }();
    return infos;
}

// Decibels of a gain between FromdB(-60) and 1 without a logarithm at every refresh.
double GainTodB(double gain) {
    using Table = Core::TLookupTable<double, Core::TLinearInterpolator<double, double>>;
    // Interpolates linearly between 2048 precomputed entries, built on the first call.
    static const Table table(2048, &Math::FunctionsLibrary::TodB, Math::FunctionsLibrary::FromdB(-60), 1.0);
    return table.GetValue(gain);
}

} // namespace

CBrickwallLimiter::CBrickwallLimiter(const CBrickwallLimiterSetup &setup)
    : m_driver({setup.channelsCount, setup.channelsCount, 0}), m_processInfo(setup.channelsCount, setup.channelsCount),
      m_outputValues(1) {
    // No decay and a knee at full scale, so GetTailLength has a defined value before any
    // parameters arrive.
    m_ramp[0] = {0.0, 1.0};
    m_follower.SetChannelsCount(setup.channelsCount);
    // The table is built here rather than at the first output refresh, which runs under the
    // processing lock.
    GainTodB(1.0);
    SetInputParamInfos(LimiterParamInfos());
    if (setup.secondaryOutputs)
        m_secondaryOutputParamInfos.Assign(OutputParamInfos());
    else
        SetOutputParamInfos(OutputParamInfos());
}

CBrickwallLimiter::SRampElement CBrickwallLimiter::ToRampElement(const CConstParamValues &values, double sampleRate) {
    // At 48000 Hz, 800 ms gives 38400 samples. The knee is negated because it lies below full
    // scale: 6 dB gives about 0.5. For increments, the same conversion turns a step in decibels
    // into a factor, with 0 dB giving 1, which is why AdvanceRamp multiplies the knee but adds the
    // decay.
    return {values.GetValue(kDecayTime) * sampleRate * 0.001, Math::FunctionsLibrary::FromdB(-values.GetValue(kKnee))};
}

const IConstFilterProductInfo &CBrickwallLimiter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Brickwall Limiter", "1", "Copyright (c) Vorlin Audio", "",
                                         CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

int32_t CBrickwallLimiter::GetTailLength() const {
    // Adding 0.5 rounds to the nearest sample. The limit is applied while the value is still a
    // double, because casting one outside the integer range is undefined.
    return static_cast<int32_t>(std::min<double>(m_ramp[0].decay * 4 + 0.5, INT32_MAX));
}

const CConstParamValues &CBrickwallLimiter::GetOutputParamsValues() const {
    // The constructor fills one of the two info lists, and the same value is served through
    // whichever that is; the other getter falls back to the base class.
    if (m_outputParamInfos.GetCount() == 0)
        return CBaseCoreDSPFilter::GetOutputParamsValues();
    return m_outputValues;
}

const CConstParamValues &CBrickwallLimiter::GetSecondaryOutputParamsValues() const {
    if (m_secondaryOutputParamInfos.GetCount() == 0)
        return CBaseCoreDSPFilter::GetSecondaryOutputParamsValues();
    return m_outputValues;
}

void CBrickwallLimiter::OnInputParamsChanged(const CConstParamValues &values) {
    const double sampleRate = GetSampleRate();
    // Without a sample rate the decay can't be expressed in samples, so the previous settings
    // stay.
    if (sampleRate == 0 || values.GetCount() < kInputParamsCount)
        return;
    m_ramp[0] = ToRampElement(values, sampleRate);
    UpdateDerivedValues();
}

void CBrickwallLimiter::SetupRamp(const CConstParamValues &increments, int element) {
    // Element 0 holds the values in use and is refused here; only the step elements 1 and 2 may be
    // written.
    if (element <= 0 || element >= RampElementsCount || increments.GetCount() < kInputParamsCount)
        return;
    m_ramp[element] = ToRampElement(increments, GetSampleRate());
}

// The envelope takes a rising peak at once and falls by 20 dB per decay length.
void CBrickwallLimiter::UpdateDerivedValues() {
    // ProcessFrame reads this copy and the follower, not the ramp, so a changed element 0 takes
    // effect only through this method.
    m_kneeStart = m_ramp[0].kneeStart;
    m_follower.Setup(0, 0, m_ramp[0].decay);
}

void CBrickwallLimiter::UpdateOutputParamsValues() {
    m_outputValues.SetValue(0, GainTodB(m_gain));
}

void CBrickwallLimiter::OnInitialize(const CFilterSetup &) {
    const int inputs = GetInputChannelsCount();
    const int outputs = GetOutputChannelsCount();
    m_driver.Resize(inputs, outputs);
    // ProcessFrame walks one follower per channel over the frame, so the larger side decides. With
    // 1 input and 2 outputs there are two followers, and ProcessSteadyBlock declines such blocks.
    m_follower.SetChannelsCount(std::max(inputs, outputs));
}

void CBrickwallLimiter::OnReset() {
    m_follower.Reset();
    // The reported attenuation returns to 0 dB along with the cleared envelopes.
    m_gain = 1.0;
}

} // namespace Wexel::Audio::DSP::Filters
