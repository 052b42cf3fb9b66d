/*
 * Runs one second-order section over all channels and keeps the plotted response curves in step
 * with its coefficients. SetCoefficients only marks the curves as outdated, and UpdateOutputData
 * later passes the coefficients on to them and flags those that changed. OnInitialize sizes the
 * delay lines that both the per-frame step and the steady-block routine advance.
 */
#include "Wexel/Audio/DSP/Filters/BiquadFilter.h"

#include "Wexel/Audio/DSP/Filters/ResponseCurveInfos.h"
#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::Audio::DSP::Filters {

namespace {

// These indices address both the curve pointers and their dirty flags, and the constructor adds
// the curve infos in the same order, so all of them must change together.
enum { kGainCurve, kGainDbCurve, kPhaseCurve, kCurvesCount };

} // namespace

CBiquadFilter::CBiquadFilter(int channelsCount)
    : m_driver({channelsCount, channelsCount, 0}), m_processInfo(channelsCount, channelsCount), m_gainDbResponse(2, 0),
      m_curvesDirty(kCurvesCount) {
    m_outputCurveInfos.Add(GetGainCurveInfo());
    m_outputCurveInfos.Add(GetGainDbCurveInfo());
    m_outputCurveInfos.Add(GetPhaseCurveInfo());
    WireCurves();
}

CBiquadFilter::CBiquadFilter(const CBiquadFilter &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_driver(other.m_driver), m_processInfo(other.m_processInfo),
      m_coefficients(other.m_coefficients), m_states(other.m_states), m_invSampleRate(other.m_invSampleRate),
      m_gainResponse(other.m_gainResponse), m_gainDbResponse(2, 0), m_phaseResponse(other.m_phaseResponse),
      m_curvesChanged(other.m_curvesChanged), m_curvesDirty(other.m_curvesDirty) {
    // The curve pointers and the decibel composition refer to members of their own object. They
    // are wired anew here, as copied ones would point into the source filter.
    WireCurves();
}

void CBiquadFilter::WireCurves() {
    m_curves.SetCount(kCurvesCount);
    m_curves.SetPointer(kGainCurve, &m_gainResponse);
    m_curves.SetPointer(kGainDbCurve, &m_gainDbResponse);
    m_curves.SetPointer(kPhaseCurve, &m_phaseResponse);
    m_gainDbResponse.SetFunction(0, &m_gainResponse);
    m_gainDbResponse.SetFunction(1, Math::GetSharedTodBFunction());
    for (int i = 0; i < kCurvesCount; ++i)
        m_curvesDirty[i].ClearDirty();
}

void CBiquadFilter::UpdateOutputData() {
    if (!m_curvesChanged)
        return;
    m_curvesChanged = false;
    // The sample rate goes in before the coefficients, so that the responses are updated with
    // both.
    m_gainResponse.SetInvSampleRate(m_invSampleRate);
    m_phaseResponse.SetInvSampleRate(m_invSampleRate);
    if (m_gainResponse.UpdateCoefficients(m_coefficients)) {
        m_curvesDirty[kGainCurve].SetDirty();
        // The decibel curve is composed from the gain response and has no coefficients of its own,
        // so it changes exactly when the gain does.
        m_curvesDirty[kGainDbCurve].SetDirty();
    }
    if (m_phaseResponse.UpdateCoefficients(m_coefficients))
        m_curvesDirty[kPhaseCurve].SetDirty();
}

bool CBiquadFilter::ProcessSteadyBlock(const Algorithm::CFrameBlock &block) {
    const int channels = m_states.GetCount();
    // Returning false leaves the block and the delay lines untouched, so the caller can still
    // process it another way.
    if (block.inputsCount != channels || block.outputsCount != channels)
        return false;
    double frame[2];
    if (channels == 1) {
        // Coefficients and state live in locals during the loop, which spares reloading them after
        // each write to the frame. The state must be stored back afterwards, or the next block
        // would continue from old delay values.
        const Algorithm::BiquadCoefficients<double> c = m_coefficients;
        Algorithm::BiquadState<double> state = m_states[0];
        Algorithm::RunFrameBlock<double, 1, 1>(block, frame,
                                               [&](double *f) { f[0] = Algorithm::RunBiquad(c, state, f[0]); });
        m_states[0] = state;
        return true;
    }
    if (channels == 2) {
        // Both channels share the coefficients, so these are duplicated into the two lanes, while
        // lane 0 carries the first channel's state and lane 1 the second's.
        const Algorithm::BiquadCoefficients<Algorithm::DoubleLanes> c = Algorithm::BroadcastPair(m_coefficients);
        Algorithm::BiquadState<Algorithm::DoubleLanes> state = Algorithm::JoinPair(m_states[0], m_states[1]);
        Algorithm::RunFrameBlock<double, 2, 2>(block, frame, [&](double *f) {
            const Algorithm::DoubleLanes y = Algorithm::RunBiquad(c, state, Algorithm::DoubleLanes{f[0], f[1]});
            f[0] = y[0];
            f[1] = y[1];
        });
        Algorithm::SplitPair(state, m_states[0], m_states[1]);
        return true;
    }
    return false;
}

void CBiquadFilter::OnSkipSamples(int32_t samplesCount) {
    if (samplesCount > 0)
        ClearStates();
}

void CBiquadFilter::OnInitialize(const CFilterSetup &) {
    const double rate = GetSampleRate();
    m_invSampleRate = rate != 0 ? 1 / rate : 0;
    m_driver.Resize(GetInputChannelsCount(), GetOutputChannelsCount());
    const int old = m_states.GetCount();
    // Only channels with both an input and an output get a delay line: 2 inputs and 1 output give
    // one.
    const int count =
        GetInputChannelsCount() < GetOutputChannelsCount() ? GetInputChannelsCount() : GetOutputChannelsCount();
    m_states.SetSize(count, true);
    // Only added channels start from a fresh state. Going from 1 to 2 channels keeps the first
    // one's delay line, and clearing them all is left to OnReset.
    for (int i = old; i < count; ++i)
        m_states[i] = Algorithm::BiquadState<double>();
}

void CBiquadFilter::OnReset() {
    ClearStates();
}

void CBiquadFilter::ClearStates() {
    for (int i = 0; i < m_states.GetCount(); ++i)
        m_states[i] = Algorithm::BiquadState<double>();
}

} // namespace Wexel::Audio::DSP::Filters
