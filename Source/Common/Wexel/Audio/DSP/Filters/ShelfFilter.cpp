/*
 * Turns "Frequency" and "Gain" into biquad coefficients for a low or a high shelf. The two
 * concrete classes differ in the design function they hand to the base constructor and in their
 * product record. Parameter values become a corner angle and an amplitude root in m_ramp[0], from
 * which the section is designed. During a glide the per-frame driver fills the further elements
 * through SetupRamp, steps element 0 and asks for a new design.
 */
#include "Wexel/Audio/DSP/Filters/ShelfFilter.h"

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

enum { kShelfFrequency, kShelfGain, kShelfParamsCount };

// The order must follow the enum above, since the values are read back by those indices.
const CParamInfo (&ShelfParamInfos())[kShelfParamsCount] {
    static const CParamInfo infos[kShelfParamsCount] = {
        CParamInfo(2, 10, 22000, 500, "Frequency", "Hz", "", NewFrequencyText(), new CLogPositionMapper(2, 10, 22000)),
        CParamInfo(2, -40, 40, 0, "Gain", "dB", "", NewGainText()),
    };
    return infos;
}

} // namespace

CShelfFilter::CShelfFilter(int channelsCount, FDesign design) : CBiquadFilter(channelsCount), m_design(design) {
    for (const CParamInfo &info : ShelfParamInfos())
        m_inputParamInfos.Add(info);
}

void CShelfFilter::SetupRamp(const CConstParamValues &increments, int element) {
    // Element 0 holds the working values and is set by OnInputParamsChanged, so only the increment
    // elements are accepted here.
    if (element <= 0 || element >= kRampElements || increments.GetCount() != kShelfParamsCount)
        return;
    m_ramp[element].w = increments.GetValue(kShelfFrequency) * Algorithm::kTwoPi * GetInvSampleRate();
    // A quarter of the decibels gives 10^(gain / 80): +40 dB becomes FromdB(10), about 3.162.
    // Steps in decibels turn into factors, which is why AdvanceRamp multiplies this member and
    // adds to the angle.
    m_ramp[element].g = FromdB(increments.GetValue(kShelfGain) * 0.25);
}

void CShelfFilter::OnInputParamsChanged(const CConstParamValues &values) {
    if (GetSampleRate() == 0 || values.GetCount() != kShelfParamsCount)
        return;
    // Radians per sample: 1000 Hz at 48000 Hz gives about 0.131.
    m_ramp[0].w = values.GetValue(kShelfFrequency) * Algorithm::kTwoPi * GetInvSampleRate();
    m_ramp[0].g = FromdB(values.GetValue(kShelfGain) * 0.25);
    Design();
}

void CShelfFilter::ProcessCore(const CProcessContext &context) {
    GetDriver().Process(*this, context);
}

CLowShelfFilter::CLowShelfFilter(int channelsCount) : CShelfFilter(channelsCount, Algorithm::DesignLowShelf) {}

const IConstFilterProductInfo &CLowShelfFilter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Low Shelf Filter", "1.0", "Copyright (c) Vorlin Audio", "",
                                         13, "");
    return info;
}

CHighShelfFilter::CHighShelfFilter(int channelsCount) : CShelfFilter(channelsCount, Algorithm::DesignHighShelf) {}

const IConstFilterProductInfo &CHighShelfFilter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "High Shelf Filter", "1.0", "Copyright (c) Vorlin Audio", "",
                                         13, "");
    return info;
}

} // namespace Wexel::Audio::DSP::Filters
