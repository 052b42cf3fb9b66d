/*
 * Adds to each channel a delayed copy of itself, with the delay set to one period of "Freq" and
 * the copy scaled by "Mix". OnInitialize sizes one delay line per channel and derives the glide
 * coefficient from the sample rate. Parameter changes and the driver's ramp steps both work on
 * ramp element 0, from which UpdateDerivedValues takes the target delay and the gains.
 * ProcessFrame moves the current delay towards that target and splits it into whole and fractional
 * parts for reading the lines. UpdateOutputData passes the gains and the target delay, not the
 * gliding one, to the published response.
 */
#include "Wexel/Audio/DSP/Filters/CombFilter.h"

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/Filters/EqualiserParamTexts.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <algorithm>
#include <cmath>

namespace Wexel::Audio::DSP::Filters {

namespace {

namespace ParamType = DataModel::Objects::ParamType;
using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CLogPositionMapper;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;

// The lowest frequency, which also sizes the delay lines.
constexpr double MinFrequency = 20.0;
constexpr double MaxFrequency = 22000.0;

// Every instance has the same parameters, so the records are built once, on first use, and then
// shared.
const CBaseCoreDSPFilter::CParamInfoCollection &CombParamInfos() {
    static const CBaseCoreDSPFilter::CParamInfoCollection infos = [] {
        CBaseCoreDSPFilter::CParamInfoCollection collection;
        collection.Add(CParamInfo(ParamType::Real, MinFrequency, MaxFrequency, MinFrequency, "Freq", "Hz", "",
                                  NewFrequencyText(), new CLogPositionMapper(2, MinFrequency, MaxFrequency)));
        collection.Add(CParamInfo(ParamType::Real, -100, 100, 0, "Mix", "%", "",
                                  new CParamValueToText("%+.0f", false, "{value}")));
        return collection;
    }();
    return infos;
}

const CBaseCoreDSPFilter::CCurveInfoCollection &OutputCurveInfos() {
    static const CBaseCoreDSPFilter::CCurveInfoCollection infos = [] {
        const CParamInfo frequency(ParamType::Real, MinFrequency, MaxFrequency, MinFrequency, "Frequency", "Hz", "");
        CBaseCoreDSPFilter::CCurveInfoCollection collection;
        // The dry gain is 1 and the wet gain lies between -1 and 1, so the magnitude stays between
        // 0 and 2, which is the range given here.
        collection.Add(CCurveInfo("Frequency Response (Gain)", "", frequency,
                                  CParamInfo(ParamType::Real, 0, 2, Math::FunctionsLibrary::FromdB(0), "Gain", "", ""),
                                  nullptr));
        collection.Add(CCurveInfo("Frequency Response (Gain dB)", "", frequency,
                                  CParamInfo(ParamType::Real, -40, 40, 0, "Gain", "dB", ""), nullptr));
        return collection;
    }();
    return infos;
}

Algorithm::CPerFrameDriverSetup DriverSetup(int channels) {
    Algorithm::CPerFrameDriverSetup setup;
    setup.inputsCount = channels;
    setup.outputsCount = channels;
    setup.updateShift = 0;
    return setup;
}

} // namespace

// A negative channel count is taken as 0 throughout. The delay lines get their length only in
// OnInitialize, when the sample rate is known.
CCombFilter::CCombFilter(const CCombFilterSetup &setup)
    : m_processInfo(std::max(setup.channelsCount, 0), std::max(setup.channelsCount, 0)),
      m_driver(DriverSetup(std::max(setup.channelsCount, 0))), m_responseDb(2, 0), m_curvesDirty(2) {
    m_lines.SetSize(std::max(setup.channelsCount, 0), true);
    SetInputParamInfos(CombParamInfos());
    SetOutputCurveInfos(OutputCurveInfos());
    BindCurves();
}

// The delay lines and the glide position are taken over from the source, but the curve pointers
// are bound again, because they must lead to this object's own response.
CCombFilter::CCombFilter(const CCombFilter &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_processInfo(other.m_processInfo), m_dry(other.m_dry), m_wet(other.m_wet),
      m_fraction(other.m_fraction), m_integer(other.m_integer), m_lines(other.m_lines), m_driver(other.m_driver),
      m_smoothing(other.m_smoothing), m_currentDelay(other.m_currentDelay), m_targetDelay(other.m_targetDelay),
      m_response(other.m_response), m_responseDb(2, 0), m_curvesDirty(2) {
    for (int k = 0; k < RampElementsCount; ++k)
        m_ramp[k] = other.m_ramp[k];
    BindCurves();
}

CCombFilter::~CCombFilter() = default;

const IConstFilterProductInfo &CCombFilter::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Comb Filter", "1.0",
                                         "Copyright (c) Vorlin Audio. All rights reserved.", "", 13, "");
    return info;
}

// The decibel curve is the linear response followed by the shared decibel function, so updating
// m_response updates both. The slots match the order of OutputCurveInfos.
void CCombFilter::BindCurves() {
    m_responseDb.SetFunction(0, &m_response);
    m_responseDb.SetFunction(1, Math::GetSharedTodBFunction());
    m_curves.SetCount(2);
    m_curves.SetPointer(0, &m_response);
    m_curves.SetPointer(1, &m_responseDb);
}

int32_t CCombFilter::GetTailLength() const {
    return static_cast<int32_t>(m_integer + m_fraction);
}

void CCombFilter::UpdateOutputData() {
    // Exact comparison is enough, since the response holds plain copies of these same values.
    if (m_dry == m_response.dry && m_wet == m_response.wet && m_targetDelay == m_response.delay)
        return;
    m_response.dry = m_dry;
    m_response.wet = m_wet;
    m_response.delay = m_targetDelay;
    m_curvesDirty[0].SetDirty();
    m_curvesDirty[1].SetDirty();
}

void CCombFilter::OnInputParamsChanged(const CConstParamValues &values) {
    const double sampleRate = GetSampleRate();
    if (sampleRate == 0.0 || values.GetCount() < kParamsCount)
        return;
    // Stored as cycles per sample, so its reciprocal is the delay: 1000 Hz at 48000 Hz gives 1/48,
    // a delay of 48 samples. A mix of 50 becomes 0.5.
    m_ramp[0].frequency = values.GetValue(kFreq) / sampleRate;
    m_ramp[0].mix = values.GetValue(kMix) * 0.01;
    UpdateDerivedValues();
}

void CCombFilter::OnInitialize(const CFilterSetup &) {
    const int inputs = GetInputChannelsCount();
    const int outputs = GetOutputChannelsCount();
    m_driver.Resize(inputs, outputs);
    m_lines.SetSize(std::max(std::min(inputs, outputs), 0), true);
    const double sampleRate = GetSampleRate();
    // One period of the lowest frequency, rounded, plus one more sample for the interpolation: at
    // 44100 Hz, 2205 + 1 = 2206.
    const int length = static_cast<int>(sampleRate / MinFrequency + 0.5) + 1;
    for (int c = 0; c < m_lines.GetCount(); ++c)
        m_lines[c].SetCount(length);
    m_response.invSampleRate = sampleRate != 0.0 ? 1.0 / sampleRate : 0.0;
    // The exponential equals 10^(-20 / rate), the part of the distance left after one frame. At
    // 48000 Hz, 2400 frames (50 ms) leave 10^-1, or 10 %. Without a usable rate the factor is 1
    // and the delay jumps straight to its target.
    m_smoothing = sampleRate > 0.0 ? 1.0 - std::exp(-20.0 / sampleRate * std::log(10.0)) : 1.0;
}

void CCombFilter::OnReset() {
    for (int c = 0; c < m_lines.GetCount(); ++c)
        m_lines[c].Clear(m_lines[c].GetCount());
    // The glide is ended as well, so processing resumes at the target delay instead of sliding
    // there over the emptied lines.
    m_currentDelay = m_targetDelay;
    m_integer = static_cast<int>(m_currentDelay);
    m_fraction = m_currentDelay - m_integer;
}

// The line is written before it is read, so a delay below one sample interpolates between the
// input and the sample before it.
void CCombFilter::ProcessFrame(double *frame) {
    // One glide step per frame, taken before the channel loop so that all channels read at the
    // same delay.
    m_currentDelay = Algorithm::FlushDenormal((m_targetDelay - m_currentDelay) * m_smoothing + m_currentDelay);
    m_integer = static_cast<int>(m_currentDelay);
    m_fraction = m_currentDelay - m_integer;
    const int lines = m_lines.GetCount();
    for (int c = 0; c < lines; ++c) {
        Core::TCircularBuffer<double> &line = m_lines[c];
        const double x = frame[c];
        line.Write(x);
        const int mask = line.GetMask();
        const int read = line.GetWriteIndex() - m_integer;
        // The mask wraps negative positions too: with a mask of 7, write index 2 and a whole delay
        // of 5, read is -3 and -3 & 7 is 5.
        const double d0 = line[read & mask];
        const double d1 = line[(read - 1) & mask];
        // A delay of 44.1 samples reads 0.9 of the sample 44 back and 0.1 of the one 45 back.
        frame[c] = m_dry * x + m_wet * ((d1 - d0) * m_fraction + d0);
    }
}

void CCombFilter::SetupRamp(const Containers::IConstValueVector<double> &increments, int element) {
    const double sampleRate = GetSampleRate();
    if (element < 1 || element >= RampElementsCount || increments.GetCount() < kParamsCount || sampleRate == 0.0)
        return;
    // Increments take the same scaling as the values, so they can be added to them directly. The
    // ramp is therefore linear in frequency, and the delay follows as its reciprocal.
    m_ramp[element].frequency = increments.GetValue(kFreq) / sampleRate;
    m_ramp[element].mix = increments.GetValue(kMix) * 0.01;
}

void CCombFilter::AdvanceRamp(int element) {
    if (element < 0 || element + 1 >= RampElementsCount)
        return;
    // Each element is moved by the one above it: element 1 steps the values, and element 2 steps
    // element 1, which bends the ramp.
    m_ramp[element].frequency += m_ramp[element + 1].frequency;
    m_ramp[element].mix += m_ramp[element + 1].mix;
}

void CCombFilter::UpdateDerivedValues() {
    // A frequency of zero has no period, so the previous target delay is kept.
    if (m_ramp[0].frequency != 0.0)
        m_targetDelay = 1.0 / m_ramp[0].frequency;
    m_wet = m_ramp[0].mix;
    m_dry = 1.0;
}

} // namespace Wexel::Audio::DSP::Filters
