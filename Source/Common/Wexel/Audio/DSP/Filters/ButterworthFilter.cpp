/*
 * Turns a corner frequency and a slope into a filter cascade and runs it over blocks through a
 * per-frame driver. OnInitialize has to see a sample rate first, since it supplies the factor from
 * Hz to radians per sample. Parameter changes then write ramp element 0 and redesign the cascade,
 * and during a glide the driver moves that same element and redesigns. A design only raises
 * m_curvesChanged; the curves are brought up to date later, in UpdateOutputData. The low-pass and
 * high-pass classes add just their band and product information.
 */
#include "Wexel/Audio/DSP/Filters/ButterworthFilter.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Audio/DSP/Algorithm/ButterworthDesign.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/EqualiserParamTexts.h"
#include "Wexel/Audio/DSP/Filters/ResponseCurveInfos.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <cstdio>
#include <string>

namespace Wexel::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CParamInfo;

enum { kButterworthFrequency, kButterworthSlope, kButterworthParamsCount };
enum { kButterworthGainCurve, kButterworthGainDbCurve, kButterworthCurvesCount };

// "0;6;12;...": 6 dB per octave per order.
std::string SlopeTexts(int maxOrder) {
    // The position of a text equals the order it stands for, so the "Slope" value can be used as
    // an order directly. With maxOrder 2 the result is "0;6;12": only the first entry goes without
    // a separator.
    std::string texts;
    for (int i = 0; i <= maxOrder; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, i == 0 ? "%d" : ";%d", 6 * i);
        texts += text;
    }
    return texts;
}

} // namespace

CButterworthFilter::CButterworthFilter(const CButterworthFilterSetup &setup, EPassBand band)
    : m_driver({setup.channelsCount, setup.channelsCount, 0}), m_processInfo(setup.channelsCount, setup.channelsCount),
      m_proc(setup.channelsCount, setup.maxOrder), m_maxOrder(setup.maxOrder), m_band(band), m_gainDbResponse(2, 0),
      m_curvesDirty(kButterworthCurvesCount) {
    // Each band starts at the end of the range where it cuts least: the top for a low-pass, the
    // bottom for a high-pass.
    const double defaultFrequency = band == EPassBand::Low ? 22000 : 20;
    m_inputParamInfos.Add(CParamInfo(2, 20, 22000, defaultFrequency, "Frequency", "Hz", "", NewFrequencyText(),
                                     new DataModel::Objects::CLogPositionMapper(2, 20, 22000)));
    m_inputParamInfos.Add(CParamInfo(1, 0, setup.maxOrder, 0, "Slope", "dB/oct", "",
                                     new DataModel::Objects::CEnumToText(SlopeTexts(setup.maxOrder).c_str(), 0)));
    m_outputCurveInfos.Add(GetGainCurveInfo());
    m_outputCurveInfos.Add(GetGainDbCurveInfo());
    m_gainResponse.Reserve(setup.maxOrder / 2);
    WireCurves();
}

// The decibel curve and the curve list hold pointers to members, so they are built anew and wired
// to this object; copied pointers would lead into the source.
CButterworthFilter::CButterworthFilter(const CButterworthFilter &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_driver(other.m_driver), m_processInfo(other.m_processInfo),
      m_proc(other.m_proc), m_angleFactor(other.m_angleFactor), m_maxOrder(other.m_maxOrder), m_band(other.m_band),
      m_gainResponse(other.m_gainResponse), m_gainDbResponse(2, 0), m_curvesChanged(other.m_curvesChanged),
      m_curvesDirty(other.m_curvesDirty) {
    for (int i = 0; i < kRampElements; ++i)
        m_ramp[i] = other.m_ramp[i];
    m_gainResponse.Reserve(m_maxOrder / 2);
    WireCurves();
}

// Both constructors end here. The slots must follow the order in which the curve infos were added,
// gain before decibels, and both curves start out dirty so that a first reader fetches them.
void CButterworthFilter::WireCurves() {
    m_curves.SetCount(kButterworthCurvesCount);
    m_curves.SetPointer(kButterworthGainCurve, &m_gainResponse);
    m_curves.SetPointer(kButterworthGainDbCurve, &m_gainDbResponse);
    m_gainDbResponse.SetFunction(0, &m_gainResponse);
    m_gainDbResponse.SetFunction(1, Math::GetSharedTodBFunction());
    for (int i = 0; i < kButterworthCurvesCount; ++i)
        m_curvesDirty[i].SetDirty();
}

void CButterworthFilter::SetupRamp(const CConstParamValues &increments, int element) {
    // Element 0 holds the working values and belongs to OnInputParamsChanged, so only the
    // increments above it may be set here.
    if (element <= 0 || element >= kRampElements || increments.GetCount() != kButterworthParamsCount)
        return;
    m_ramp[element].w = increments.GetValue(kButterworthFrequency) * m_angleFactor;
    m_ramp[element].s = increments.GetValue(kButterworthSlope);
}

void CButterworthFilter::OnInputParamsChanged(const CConstParamValues &values) {
    // Without a sample rate the angle factor may still be 0, which would put the corner at 0; such
    // values are dropped and the present design stays.
    if (GetSampleRate() == 0 || values.GetCount() != kButterworthParamsCount)
        return;
    // At 48000 Hz a corner of 1000 Hz becomes 1000 * 2 pi / 48000, about 0.131 radians per sample.
    m_ramp[0].w = values.GetValue(kButterworthFrequency) * m_angleFactor;
    m_ramp[0].s = values.GetValue(kButterworthSlope);
    Design();
}

void CButterworthFilter::Design() {
    // The design functions receive only the processor and the angle, so the order must be set
    // before they run.
    m_proc.SetOrder(m_ramp[0].s);
    if (m_band == EPassBand::Low)
        Algorithm::DesignButterworthLowPass(m_proc, m_ramp[0].w);
    else
        Algorithm::DesignButterworthHighPass(m_proc, m_ramp[0].w);
    // Design can run for each frame of a glide, so it leaves the costlier curve refresh to
    // UpdateOutputData, which does it once for however many designs came before.
    m_curvesChanged = true;
}

void CButterworthFilter::UpdateOutputData() {
    if (!m_curvesChanged)
        return;
    m_curvesChanged = false;
    m_gainResponse.SetSampleRate(GetSampleRate());
    if (m_gainResponse.UpdateFrom(m_proc)) {
        m_curvesDirty[kButterworthGainCurve].SetDirty();
        // The decibel curve is computed from the gain curve, so it changes whenever that one does.
        m_curvesDirty[kButterworthGainDbCurve].SetDirty();
    }
}

void CButterworthFilter::OnSkipSamples(int32_t samplesCount) {
    if (samplesCount > 0)
        m_proc.ClearStates();
}

// The processor keeps its design: a filter initialised again (a new rate, new channels) runs the
// sections it was designed with until the next parameter change brings a new design.
void CButterworthFilter::OnInitialize(const CFilterSetup &) {
    // Guards the division; with no rate the previous factor is kept.
    if (GetSampleRate() != 0)
        m_angleFactor = Algorithm::kTwoPi / GetSampleRate();
    m_driver.Resize(GetInputChannelsCount(), GetOutputChannelsCount());
    // Only channels with both an input and an output are filtered: 2 inputs and 1 output give 1.
    m_proc.SetChannelsCount(GetInputChannelsCount() < GetOutputChannelsCount() ? GetInputChannelsCount()
                                                                               : GetOutputChannelsCount());
    // Prepared for the maximum order, not the current one, because a later parameter change can
    // raise the slope that far.
    m_proc.Prepare(m_maxOrder);
    m_gainResponse.Reserve(m_maxOrder / 2);
}

void CButterworthFilter::OnReset() {
    m_proc.ClearStates();
}

void CButterworthFilter::ProcessCore(const CProcessContext &context) {
    m_driver.Process(*this, context);
}

CButterworthLowPassFilter::CButterworthLowPassFilter(const CButterworthFilterSetup &setup)
    : CButterworthFilter(setup, EPassBand::Low) {}

const IConstFilterProductInfo &CButterworthLowPassFilter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Butterworth LP Filter", "1.1", "Copyright (c) Vorlin Audio",
                                         "", 13, "");
    return info;
}

CButterworthHighPassFilter::CButterworthHighPassFilter(const CButterworthFilterSetup &setup)
    : CButterworthFilter(setup, EPassBand::High) {}

const IConstFilterProductInfo &CButterworthHighPassFilter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Butterworth HP Filter", "1.1", "Copyright (c) Vorlin Audio",
                                         "", 13, "");
    return info;
}

} // namespace Wexel::Audio::DSP::Filters
