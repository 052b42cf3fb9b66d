/*
 * Multiplies samples by one linear factor, derived from a gain in decibels. ProcessCore picks the
 * path: blocks without a ramp go to ProcessSteadyGain, which works channel by channel or on one
 * interleaved run, and the rest go frame by frame through the driver. On that second path
 * SetupRamp and AdvanceRamp move the gain and ProcessFrame applies it. All paths share m_gain,
 * which ProcessSteadyGain reads once per block, so the start values have to be set before it is
 * called. UpdateOutputData later copies the gain into the published response.
 */
#include "Wexel/Audio/DSP/Filters/Gain.h"

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Wexel::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using Math::FunctionsLibrary::FromdB;

constexpr int kRealParam = 2;
constexpr int kGainCurvesCount = 2;

typedef float CGainFloats __attribute__((vector_size(16)));
typedef std::int32_t CGainBits __attribute__((vector_size(16)));

// run[k] = FlushDenormal(run[k] * gain), four samples at a time: the product's exponent bits
// masked, and the sample cleared where they are all zero.
void ScaleRun(float *run, std::ptrdiff_t count, float gain) {
    std::ptrdiff_t k = 0;
    // Ten samples make two groups of four, and the loop below takes the last two. Copying with
    // memcpy lets the run start at any address, with no 16-byte alignment needed.
    for (; k + 4 <= count; k += 4) {
        CGainFloats product;
        std::memcpy(&product, run + k, sizeof product);
        product *= gain;
        CGainBits bits = reinterpret_cast<CGainBits>(product);
        // The comparison gives all ones in a lane whose exponent is zero, and the inversion turns
        // that into an empty mask. Zeros and denormals thus become +0, while other lanes pass
        // unchanged.
        bits &= ~((bits & 0x7F800000) == 0);
        std::memcpy(run + k, &bits, sizeof bits);
    }
    for (; k < count; ++k)
        run[k] = Algorithm::FlushDenormal(run[k] * gain);
}

// The records are built on the first call and live until the program ends, so the pointer stays
// valid; it leads to exactly kGainCurvesCount entries.
const CCurveInfo *GetCurveInfos() {
    // The range runs from a factor of 0.01 (-40 dB) to 100 (+40 dB), with 1 as the default.
    static const CParamInfo frequency(kRealParam, 20.0, 22000.0, 20.0, "Frequency", "Hz", "");
    // The values are linear factors, shown on a decibel scale.
    static const CParamInfo gain(kRealParam, FromdB(-40.0), FromdB(40.0), FromdB(0.0), "Gain", "dB", "");
    static const CParamInfo phase(kRealParam, 0.0, 1.0, 0.0, "Phase", nullptr, "");
    static const CCurveInfo curves[kGainCurvesCount] = {
        CCurveInfo("Frequency Response (Gain)", "", frequency, gain, nullptr),
        CCurveInfo("Frequency Response (Phase)", "", frequency, phase, nullptr),
    };
    return curves;
}

} // namespace

CGain::CGain(const CGainSetup &setup)
    : m_driver({setup.channelsCount, setup.channelsCount, 0}), m_gainResponse(1.0), m_phaseResponse(0.0),
      m_curvesDirty(kGainCurvesCount), m_processInfo(setup.channelsCount, setup.channelsCount) {
    m_inputParamInfos.Add(CParamInfo(kRealParam, setup.minGainDb, setup.maxGainDb, 0.0, "Gain", "dB", "",
                                     new CParamValueToText(setup.valueFormat.GetCString(), false, "{value}")));
    const CCurveInfo *curves = GetCurveInfos();
    for (int i = 0; i < kGainCurvesCount; ++i)
        m_outputCurveInfos.Add(curves[i]);
    PointCurves();
}

// The current gain and ramp step come along, but the curve list is pointed at this object's own
// responses, as the source's pointers would dangle once the source is gone.
CGain::CGain(const CGain &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_driver(other.m_driver), m_gain(other.m_gain),
      m_gainStep(other.m_gainStep), m_gainResponse(other.m_gainResponse), m_phaseResponse(0.0),
      m_curvesDirty(kGainCurvesCount), m_processInfo(other.m_processInfo) {
    PointCurves();
}

CGain::~CGain() = default;

IFilter *CGain::Clone() const {
    return new CGain(*this);
}

const IConstFilterProductInfo &CGain::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Vorlin's Gain", "2.0", "Copyright (c) Vorlin Audio", "",
                                         CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

void CGain::UpdateOutputData() {
    // Only the gain curve can change and be marked; the phase is constantly zero.
    if (m_gainResponse.GetValue() != m_gain) {
        m_gainResponse.SetValue(m_gain);
        m_curvesDirty[0].SetDirty();
    }
    m_phaseResponse.SetValue(0.0);
}

void CGain::OnInputParamsChanged(const CConstParamValues &values) {
    if (GetSampleRate() == 0.0 || values.GetCount() != 1)
        return;
    // 0 dB gives exactly the factor 1, which the steady path tests for, and -20 dB gives 0.1.
    m_gain = static_cast<float>(FromdB(values.GetValue(0)));
}

void CGain::OnInitialize(const CFilterSetup &) {
    m_driver.Resize(GetInputChannelsCount(), GetOutputChannelsCount());
}

// A block whose changes carry no ramp applies its start values, runs steady and ends on its end
// values, as the driver would run it.
void CGain::ProcessCore(const CProcessContext &context) {
    const IConstFilterPropertiesVariations *changes = context.changes;
    if (changes == nullptr || changes->GetVariations(kParamValues).GetCount() == 0) {
        if (changes != nullptr)
            SetInputValues(changes->GetStartProperties());
        // A refusal comes before any sample is written, so the driver can still process the whole
        // block from its beginning.
        if (ProcessSteadyGain(context)) {
            if (changes != nullptr)
                SetInputValues(changes->GetEndProperties());
            return;
        }
    }
    m_driver.Process(*this, context);
}

bool CGain::ProcessSteadyGain(const CProcessContext &context) {
    const int inputs = m_driver.GetInputsCount();
    const int outputs = m_driver.GetOutputsCount();
    if (context.inputs == nullptr || context.outputs == nullptr || context.inputs->GetCount() < inputs ||
        context.outputs->GetCount() < outputs)
        return false;
    // Channel by channel gives what frame by frame gives unless an output is another input.
    for (int j = 0; j < outputs; ++j)
        for (int i = 0; i < inputs; ++i)
            if (i != j && StreamsShareSamples(context.inputs->GetAt(i), context.outputs->GetAt(j)))
                return false;

    const float gain = m_gain;
    const std::ptrdiff_t n = context.samplesCount;
    // The interleaved views of one buffer worked in place (a host's buffer) are one run of memory.
    if (outputs > 1 && inputs == outputs && InterleavedChannels(*context.outputs, 0, outputs) == outputs &&
        InterleavedChannels(*context.inputs, 0, inputs) == inputs &&
        context.inputs->GetAt(0).GetConstSamples() == context.outputs->GetAt(0).GetConstSamples()) {
        if (gain != 1.0f)
            ScaleRun(context.outputs->GetAt(0).GetSamples(), n * outputs, gain);
        return true;
    }
    for (int j = 0; j < outputs; ++j) {
        // Outputs beyond the last input have no source. Stream 0 only stands in to give the
        // reference something to bind to; src is null and its stride goes unused.
        const IAudioStream &in = context.inputs->GetAt(j < inputs ? j : 0);
        const float *src = j < inputs ? in.GetConstSamples() : nullptr;
        IAudioStream &out = context.outputs->GetAt(j);
        const std::ptrdiff_t srcStride = in.GetStride();
        const std::ptrdiff_t dstStride = out.GetStride();
        // Unity leaves the samples alone: denormals are the chain's to flush at its input.
        if (gain == 1.0f && src != nullptr && srcStride == dstStride && src == out.GetConstSamples())
            continue;
        float *dst = out.GetSamples();
        // An output without memory is skipped, and the other channels are still written.
        if (dst == nullptr)
            continue;
        // Copies without flushing, so unity gain gives the same samples whether or not input and
        // output share memory.
        if (gain == 1.0f && src != nullptr) {
            for (std::ptrdiff_t k = 0; k < n; ++k)
                dst[k * dstStride] = src[k * srcStride];
        } else if (src == nullptr) {
            // A missing source counts as zeros, so a single value computed once fills the whole
            // channel.
            const float silence = Algorithm::FlushDenormal(0.0f * gain);
            for (std::ptrdiff_t k = 0; k < n; ++k)
                dst[k * dstStride] = silence;
        } else if (srcStride == 1 && dstStride == 1 && src == dst) {
            // In place with adjacent samples, the channel can use the four-at-a-time loop; the
            // branches below cover separate buffers and wider strides.
            ScaleRun(dst, n, gain);
        } else if (srcStride == 1 && dstStride == 1) {
            for (std::ptrdiff_t k = 0; k < n; ++k)
                dst[k] = Algorithm::FlushDenormal(src[k] * gain);
        } else {
            for (std::ptrdiff_t k = 0; k < n; ++k)
                dst[k * dstStride] = Algorithm::FlushDenormal(src[k * srcStride] * gain);
        }
    }
    return true;
}

void CGain::ProcessFrame(float *frame) {
    const int outputs = m_driver.GetOutputsCount();
    const float gain = m_gain;
    for (int j = 0; j < outputs; ++j)
        frame[j] = Algorithm::FlushDenormal(frame[j] * gain);
}

void CGain::SetupRamp(const Containers::IConstValueVector<double> &increments, int element) {
    // Adding decibels means multiplying factors, so the increment becomes a ratio. A rise of 6 dB
    // over 100 frames is 0.06 dB per frame, a factor of about 1.0069, and 100 such steps give
    // about 1.995. Higher elements are ignored, as the ramp has a single step.
    if (element == 1 && increments.GetCount() == 1)
        m_gainStep = static_cast<float>(FromdB(increments.GetValue(0)));
}

void CGain::AdvanceRamp(int element) {
    // Only element 0, the gain itself, moves; the ratio stays constant through the ramp, so the
    // gain changes evenly in decibels.
    if (element == 0)
        m_gain *= m_gainStep;
}

// Called by both constructors; the slots keep the order of GetCurveInfos, gain and then phase.
void CGain::PointCurves() {
    m_curves.SetCount(kGainCurvesCount);
    m_curves.SetPointer(0, &m_gainResponse);
    m_curves.SetPointer(1, &m_phaseResponse);
}

} // namespace Wexel::Audio::DSP::Filters
