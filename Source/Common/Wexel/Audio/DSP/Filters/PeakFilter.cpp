/*
 * Turns centre frequency, bandwidth and gain into the three numbers a peak biquad is designed
 * from. The methods share m_ramp: OnInputParamsChanged writes the working values in element 0 and
 * redesigns at once, while SetupRamp writes per-frame increments in the elements above it.
 * ProcessCore hands the block to the driver, which gets this object to work on.
 */
#include "Wexel/Audio/DSP/Filters/PeakFilter.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/EqualiserParamTexts.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

namespace Wexel::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CLogPositionMapper;
using DataModel::Objects::CParamInfo;
using Math::FunctionsLibrary::FromdB;

// Positions in the value lists, so the order must match the infos below.
enum { kFrequency, kBandwidth, kGain, kParamsCount };

const CParamInfo (&PeakParamInfos())[kParamsCount] {
    static const CParamInfo infos[kParamsCount] = {
        CParamInfo(2, 20, 22000, 650, "Frequency", "Hz", "", NewFrequencyText(), new CLogPositionMapper(2, 20, 22000)),
        CParamInfo(2, 0.01, 5, 1, "Bandwidth", "Oct", "", NewFrequencyText(), new CLogPositionMapper(2, 0.01, 5)),
        CParamInfo(2, -40, 40, 0, "Gain", "dB", "", NewGainText()),
    };
    return infos;
}

} // namespace

CPeakFilter::CPeakFilter(int channelsCount) : CBiquadFilter(channelsCount) {
    for (const CParamInfo &info : PeakParamInfos())
        m_inputParamInfos.Add(info);
}

const IConstFilterProductInfo &CPeakFilter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Peak Filter", "1.0", "Copyright (c) Vorlin Audio", "", 13,
                                         "");
    return info;
}

void CPeakFilter::SetupRamp(const CConstParamValues &increments, int element) {
    // Element 0 holds the working values, so an increment written there would overwrite them.
    if (element <= 0 || element >= kRampElements || increments.GetCount() != kParamsCount)
        return;
    m_ramp[element].w = increments.GetValue(kFrequency) * Algorithm::kTwoPi * GetInvSampleRate();
    m_ramp[element].h = increments.GetValue(kBandwidth) * 0.5;
    // A step in decibels becomes a factor: no change gives 1, which leaves the amplitude as it is
    // when multiplied.
    m_ramp[element].A = FromdB(increments.GetValue(kGain) * 0.5);
}

void CPeakFilter::OnInputParamsChanged(const CConstParamValues &values) {
    // The angle needs a sample rate; until there is one, element 0 and the coefficients stay as
    // they are.
    if (GetSampleRate() == 0 || values.GetCount() != kParamsCount)
        return;
    m_ramp[0].w = values.GetValue(kFrequency) * Algorithm::kTwoPi * GetInvSampleRate();
    m_ramp[0].h = values.GetValue(kBandwidth) * 0.5;
    // Half the decibels are converted, so +40 dB gives 10, not 100.
    m_ramp[0].A = FromdB(values.GetValue(kGain) * 0.5);
    Design();
}

void CPeakFilter::Design() {
    SetCoefficients(Algorithm::DesignPeak(m_ramp[0].w, m_ramp[0].h, m_ramp[0].A));
}

void CPeakFilter::ProcessCore(const CProcessContext &context) {
    GetDriver().Process(*this, context);
}

} // namespace Wexel::Audio::DSP::Filters
