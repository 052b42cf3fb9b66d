/*
 * Keeps the parameters, envelope follower state and attenuation read-out that the derived gain
 * laws work with. Values in decibels and milliseconds are converted into m_ramp[0], and
 * UpdateDerivedValues passes them on as follower times, m_threshold and m_exponent, which the
 * frame routine reads. The gain of the last frame comes back in m_gain and is published in
 * decibels. Any change to m_ramp[0] has to be followed by UpdateDerivedValues to be heard.
 */
#include "Wexel/Audio/DSP/Filters/SimpleDynamics.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/FunctionPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/DataModel/Objects/RatioToText.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <algorithm>

namespace Wexel::Audio::DSP::Filters {

namespace {

namespace ParamType = DataModel::Objects::ParamType;
using DataModel::Objects::CFunctionPositionMapper;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::CRatioToText;

const CParamInfo &AttenuationInfo() {
    static const CParamInfo info(ParamType::Real, -60, 0, 0, "Attenuation", "dB", "");
    return info;
}

CParamValueToText *NumberText() {
    return new CParamValueToText("%.1f", false, "{value}");
}

// A time in ms sits at ln(1 + ms) / ln(1001) of the travel.
CFunctionPositionMapper *TimeLaw() {
    // The logarithmic law gives short times more room: 10 ms sits at ln(11) / ln(1001), about 0.35
    // of the travel.
    return new CFunctionPositionMapper(ParamType::Real, 0, 1000, Math::GetSharedNormExp3Function()->Clone(),
                                       Math::GetSharedNormLog3Function()->Clone());
}

} // namespace

CSimpleDynamics::CParamInfoCollection
CSimpleDynamics::MakeInputParamInfos(double minThreshold, double maxThreshold, double defaultThreshold, double minRatio,
                                     double maxRatio, double defaultRatio, const char *ratioFormat,
                                     DataModel::Objects::IParamPositionMapper *ratioMapper) {
    // The order of the four additions must match EInputParam, since values and increments are read
    // by those indices.
    CParamInfoCollection infos;
    infos.Add(
        CParamInfo(ParamType::Real, minThreshold, maxThreshold, defaultThreshold, "Threshold", "dB", "", NumberText()));
    infos.Add(CParamInfo(ParamType::Real, minRatio, maxRatio, defaultRatio, "Ratio", "", "",
                         new CRatioToText(ratioFormat), ratioMapper));
    infos.Add(CParamInfo(ParamType::Real, 0, 1000, 10, "Attack", "ms", "", NumberText(), TimeLaw()));
    infos.Add(CParamInfo(ParamType::Real, 0, 1000, 400, "Release", "ms", "", NumberText(), TimeLaw()));
    return infos;
}

CSimpleDynamics::CSimpleDynamics(const CSimpleDynamicsSetup &setup, const CParamInfos &inputParamInfos)
    : m_driver({setup.channelsCount, setup.channelsCount, 0}), m_processInfo(setup.channelsCount, setup.channelsCount),
      m_outputValues(1) {
    m_ramp[0] = {1.0, 1.0, 0.0, 0.0};
    m_follower.SetChannelsCount(setup.channelsCount);
    SetInputParamInfos(inputParamInfos);
    m_secondaryOutputParamInfos.Add(AttenuationInfo());
}

int32_t CSimpleDynamics::GetTailLength() const {
    const int32_t release = m_follower.GetReleaseSamples();
    // The release time covers 20 dB, so 80 dB takes four of them: 400 ms at 48000 Hz is 19200
    // samples and gives 76800. The sum is formed in double and capped before the cast, as a larger
    // value would not fit the result.
    const double fall = release != 0 ? 80 * 0.05 * release : 0.0;
    return static_cast<int32_t>(std::min<double>(m_follower.GetHoldSamples() + fall, INT32_MAX));
}

void CSimpleDynamics::OnInputParamsChanged(const CConstParamValues &values) {
    const double sampleRate = GetSampleRate();
    // Without a sample rate the times cannot be expressed in samples, so the earlier state is
    // kept.
    if (sampleRate == 0 || values.GetCount() < kInputParamsCount)
        return;
    const double perMs = sampleRate * 0.001;
    m_ramp[0] = {Math::FunctionsLibrary::FromdB(values.GetValue(kThreshold)), values.GetValue(kRatio),
                 values.GetValue(kAttack) * perMs, values.GetValue(kRelease) * perMs};
    UpdateDerivedValues();
}

// Fills element n + 1 before AdvanceRamp(n) uses it; the array starts at zero, and a threshold
// factor of zero would wipe out the threshold. A step of -0.1 dB becomes the factor 0.9886, while
// the other three members are added and need just the unit conversion.
void CSimpleDynamics::SetupRamp(const CConstParamValues &increments, int element) {
    if (element <= 0 || element >= RampElementsCount || increments.GetCount() < kInputParamsCount)
        return;
    const double perMs = GetSampleRate() * 0.001;
    m_ramp[element] = {Math::FunctionsLibrary::FromdB(increments.GetValue(kThreshold)), increments.GetValue(kRatio),
                       increments.GetValue(kAttack) * perMs, increments.GetValue(kRelease) * perMs};
}

void CSimpleDynamics::UpdateDerivedValues() {
    const SRampElement &current = m_ramp[0];
    m_follower.Setup(current.attack, 0, current.release);
    m_threshold = current.threshold;
    // The gain is (level / threshold)^(ratio - 1). For the compressor a stored ratio of 0.25 gives
    // -0.75: a level 12 dB above the threshold is lowered by 9 dB and leaves 3 dB above it.
    m_exponent = current.ratio - 1;
}

void CSimpleDynamics::UpdateOutputParamsValues() {
    double attenuation = 0.0;
    // An exponent of 0 means no gain change, so 0 dB is reported. Otherwise the gain is limited to
    // -60 to 0 dB: 0.5 reads about -6.02, and a gain of 0 reads -60 without taking the logarithm
    // of zero.
    if (m_exponent != 0)
        attenuation = m_gain > 0 ? std::max(20 * std::log10(m_gain), -60.0) : -60.0;
    m_outputValues.SetValue(0, std::min(attenuation, 0.0));
}

void CSimpleDynamics::OnInitialize(const CFilterSetup &) {
    const int inputs = GetInputChannelsCount();
    const int outputs = GetOutputChannelsCount();
    m_driver.Resize(inputs, outputs);
    // FollowFrame and ApplyGain index the frame up to this count, so it has to agree with the
    // sizes given to the driver just before.
    m_follower.SetChannelsCount(std::max(inputs, outputs));
}

void CSimpleDynamics::OnReset() {
    m_follower.Reset();
    m_gain = 1.0;
}

} // namespace Wexel::Audio::DSP::Filters
