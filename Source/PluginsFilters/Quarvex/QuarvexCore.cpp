/*
 * Shapes the main channels with a distortion curve whose share follows the level of the side-chain
 * channels. Parameter values enter m_ramp, are converted to working units there, and
 * UpdateDerivedValues passes them to the follower, the curve and the phase shift. Audio goes
 * through m_driver along one of two paths, ProcessFrame for single frames and ProcessSteadyBlock
 * for blocks with constant parameters; both keep the same state and have to compute the same
 * result. On either path a channel is phase-shifted, resampled and shaped, decimated and mixed
 * with a dry signal. Histograms and a waveform ring are filled along the way, and UpdateOutputData
 * copies them for display.
 */
#include "PluginsFilters/Quarvex/QuarvexCore.h"

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <emmintrin.h>

namespace PluginsFilters {

namespace {

using Wexel::Audio::DSP::CBusInfo;
using Wexel::Audio::DSP::CIOConfiguration;
using Wexel::Audio::DSP::CProcessInfo;

constexpr double TwoPi = 6.283185307179586;
// Length of the waveform and of the histograms' windows, in seconds.
constexpr double HistorySeconds = 0.2;
// The cross-fade that brings the dry signal's resampling back in once the mix leaves 100 %: longer
// than the resampling filters take to settle from rest.
constexpr double DryFadeMs = 10.0;

// The main bus, then the side chain, of k channels each; k outputs.
CIOConfiguration MakeLayout(int k) {
    const CBusInfo buses[] = {CBusInfo(k, ""), CBusInfo(k, "Side Chain")};
    return CIOConfiguration(2 * k, k, "", nullptr, nullptr, 2, 0, buses, nullptr);
}

// FlushDenormal on the two low single-precision lanes (the driver's flush of what it writes).
__m128 FlushSingles(__m128 values) {
    // Masking leaves just the exponent bits, which are all zero for a zero or a denormal;
    // infinities and NaNs have them all set and so pass unchanged. A negative zero comes out as
    // +0.
    const __m128 exponent = _mm_castsi128_ps(_mm_set1_epi32(0x7F800000));
    const __m128 tiny = _mm_cmpeq_ps(_mm_and_ps(values, exponent), _mm_setzero_ps());
    // The conversion from two doubles leaves zeros in the upper lanes, which would match every
    // time, so only the lower two bits decide.
    if ((_mm_movemask_ps(tiny) & 3) != 0)
        return _mm_andnot_ps(tiny, values);
    return values;
}

// 0.5 becomes 50. The tests are ordered so that a NaN fails both and comes out as 0.
double Percent(double value) {
    value *= 100.0;
    return value > 100.0 ? 100.0 : value > 0.0 ? value : 0.0;
}

} // namespace

CQuarvexCore::CQuarvexCore(const CQuarvexCoreSetup &setup)
    : m_driver({2 * (setup.channelsCount > 0 ? setup.channelsCount : 0),
                setup.channelsCount > 0 ? setup.channelsCount : 0, 0}),
      m_inputHistogram(HistogramBins, -1.0f, 1.0f), m_outputHistogram(HistogramBins, -1.0f, 1.0f),
      m_waveform(0, nullptr, -0.2f, 0.0f), m_waveformDisplay(0, nullptr, -0.2f, 0.0f),
      m_inputBins(HistogramBins, nullptr, -1.0f, 1.0f), m_inputValuesCurve(2, 0),
      m_outputBins(HistogramBins, nullptr, -1.0f, 1.0f), m_outputValuesCurve(2, 0),
      m_curvesDirty(kQuarvexCoreCurvesCount), m_levels(kQuarvexCoreOutputsCount) {
    // A negative count is treated as 0, here and in the initialisers.
    const int n = setup.channelsCount > 0 ? setup.channelsCount : 0;
    const CBusInfo buses[] = {CBusInfo(n, ""), CBusInfo(n, "Side Chain")};
    m_processInfo = CProcessInfo(2 * n, n, nullptr, nullptr, 2, 0, buses, nullptr);
    // Channel counts below the full one are offered too: for n = 2 the list holds 2 inputs with 1
    // output and 4 inputs with 2 outputs.
    if (n > 1) {
        CProcessInfo::CIOConfigurations &layouts = m_processInfo.GetIOConfigurationList();
        layouts.SetSize(n, false);
        for (int k = 1; k <= n; ++k)
            layouts[k - 1] = MakeLayout(k);
    }
    // Sized for the channels already, so that a block that comes before the set-up finds them.
    m_phaseShift.Setup(n);
    m_decimation.resize(n);
    m_shapingChain.Setup(n);
    m_dryChain.Setup(n);
    SetInputParamInfos(GetQuarvexCoreParamInfos());
    m_secondaryOutputParamInfos.Assign(GetQuarvexCoreOutputInfos());
    SetOutputCurveInfos(GetQuarvexCoreCurveInfos());
    PointCurves();
}

// Takes over the parameters, the filter states and the work buffers. The histograms and the
// waveform start empty; the waveform has no samples until OnInitialize sizes it, and the
// processing skips it while its count is 0.
CQuarvexCore::CQuarvexCore(const CQuarvexCore &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_driver(other.m_driver), m_processInfo(other.m_processInfo),
      m_samplesPerMs(other.m_samplesPerMs), m_radiansPerSample(other.m_radiansPerSample),
      m_mainChannels(other.m_mainChannels), m_sideChainScale(other.m_sideChainScale), m_follower(other.m_follower),
      m_followerState(other.m_followerState), m_range(other.m_range), m_threshold(other.m_threshold),
      m_ceiling(other.m_ceiling), m_shapeMix(other.m_shapeMix), m_transfer(other.m_transfer),
      m_shapingChain(other.m_shapingChain), m_dryChain(other.m_dryChain), m_dryRunning(other.m_dryRunning),
      m_dryFade(other.m_dryFade), m_dryFadeStep(other.m_dryFadeStep), m_phaseShift(other.m_phaseShift),
      m_decimation(other.m_decimation), m_pieceInput(other.m_pieceInput), m_pieceShifted(other.m_pieceShifted),
      m_pieceWet(other.m_pieceWet), m_pieceDry(other.m_pieceDry), m_pieceCurveMix(other.m_pieceCurveMix),
      m_pieceMix(other.m_pieceMix), m_pieceWork(other.m_pieceWork), m_piecePair(other.m_piecePair),
      m_piecePairWork(other.m_piecePairWork), m_resetDistLevel(other.m_resetDistLevel),
      m_displayConnected(other.m_displayConnected),
      m_inputHistogram(HistogramBins, -1.0f, 1.0f), m_outputHistogram(HistogramBins, -1.0f, 1.0f),
      m_waveform(0, nullptr, -0.2f, 0.0f), m_waveformDisplay(0, nullptr, -0.2f, 0.0f),
      m_inputBins(HistogramBins, nullptr, -1.0f, 1.0f), m_inputValuesCurve(2, 0),
      m_outputBins(HistogramBins, nullptr, -1.0f, 1.0f), m_outputValuesCurve(2, 0), m_response(other.m_response),
      m_curvesDirty(other.m_curvesDirty), m_levels(other.m_levels) {
    // An array member cannot be copied whole in the initialiser list, so it is done here, steps
    // included.
    for (int e = 0; e < RampElements; ++e)
        for (int i = 0; i < kQuarvexCoreParamsCount; ++i)
            m_ramp[e][i] = other.m_ramp[e][i];
    // The curve list holds addresses of members, so it is built for this object and not copied.
    PointCurves();
}

CQuarvexCore::~CQuarvexCore() = default;

Wexel::Audio::DSP::IFilter *CQuarvexCore::Clone() const {
    return new CQuarvexCore(*this);
}

const Wexel::Audio::DSP::IConstFilterProductInfo &CQuarvexCore::GetProductInfo() const {
    static const Wexel::Audio::DSP::CFilterProductInfo info(
        "Vorlin Audio", "QuarvexCore", "1.0", "Copyright (c) Vorlin Audio", "",
        Wexel::Audio::DSP::CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

// Copies the live histograms and waveform into the objects that the curve list points to, so a
// reader does not see them change while audio runs. The two response curves are listed directly
// and need no copy, but are flagged along with the rest.
void CQuarvexCore::UpdateOutputData() {
    m_inputBins.GetTable() = m_inputHistogram.GetBins().GetTable();
    m_inputScale.SetValue(m_inputHistogram.GetScale().GetValue());
    m_outputBins.GetTable() = m_outputHistogram.GetBins().GetTable();
    m_outputScale.SetValue(m_outputHistogram.GetScale().GetValue());
    m_waveformDisplay = m_waveform;
    for (int i = 0; i < kQuarvexCoreCurvesCount; ++i)
        m_curvesDirty[i].SetDirty();
}

void CQuarvexCore::SetDisplayConnected(bool connected) {
    // Acts only on the change from off to on. Calling it again while connected keeps the history,
    // and disconnecting leaves the old data in place.
    if (connected && !m_displayConnected) {
        m_inputHistogram.Clear();
        m_outputHistogram.Clear();
        float *const samples = m_waveform.GetTable().GetData();
        // The guard entries around the table are cleared as well, or old samples would remain at
        // its edges.
        std::fill(samples, samples + m_waveform.GetCount() + CBins::TableType::kGuardEntries, 0.0f);
    }
    m_displayConnected = connected;
}

void CQuarvexCore::OnInputParamsChanged(const Wexel::Audio::DSP::CConstParamValues &values) {
    // Without a sample rate the conversions to samples and radians have no meaning, so the values
    // are ignored.
    if (GetSampleRate() == 0.0 || values.GetCount() != kQuarvexCoreParamsCount)
        return;
    SetupRamp(values, 0);
    const double *w = m_ramp[0];
    const int stages = static_cast<int>(std::lround(w[kOversample]));
    m_shapingChain.SetStagesCount(stages);
    m_dryChain.SetStagesCount(stages);
    // Compares the new share with the old one, so it must come before UpdateDerivedValues, which
    // overwrites m_shapeMix.
    m_resetDistLevel = w[kShapeMix] != m_shapeMix;
    UpdateDerivedValues();
    for (CDecimationStage &stage : m_decimation)
        stage.Configure(w[kDecimation], w[kAntiAlias]);
    // The displayed response leaves the drive out by using a scale of 1; the curve that shapes the
    // audio gets the drive in UpdateDerivedValues.
    SetCurve(m_response, 1.0);
}

void CQuarvexCore::UpdateOutputParamsValues() {
    // Both levels run from 0 to 1 inside and are published as percentages: a follower level of
    // 0.25 reads 25.
    m_levels.SetValue(kDynLevel, Percent(m_followerState.level));
    m_levels.SetValue(kDistLevel, Percent(m_transfer.GetMix()));
}

void CQuarvexCore::OnOutputParamsUpdated() {
    m_inputHistogram.Normalize();
    m_outputHistogram.Normalize();
    // The next position to write is also the oldest sample of the ring, so the displayed stretch
    // starts there and ends with the newest one.
    m_waveform.SetOffset(m_waveform.GetCurrentIndex());
    m_waveform.SetLimit(m_waveform.GetCurrentIndex());
    // After a change of the shape mix with no audio since, no frame has computed a new share; the
    // parameter's value stands in so that the level and the full response follow the control.
    if (m_resetDistLevel)
        m_transfer.SetMix(m_shapeMix);
    m_resetDistLevel = false;
}

void CQuarvexCore::OnInitialize(const Wexel::Audio::DSP::CFilterSetup &) {
    const double sampleRate = GetSampleRate();
    const int outputs = GetOutputChannelsCount();
    m_driver.Resize(GetInputChannelsCount(), outputs);
    const Wexel::Audio::DSP::IIOConfiguration *layout = GetCurrentIOConfiguration();
    const int inputs = layout ? layout->GetInputs().GetCount() : GetInputChannelsCount();
    // The layout carries main and side-chain channels in equal numbers, main first: with 4 inputs,
    // channels 0 and 1 are main and the side chain starts at 2.
    m_mainChannels = inputs / 2;

    m_phaseShift.Setup(outputs);
    m_decimation.resize(outputs > 0 ? outputs : 0);
    for (CDecimationStage &stage : m_decimation)
        stage.Configure(m_ramp[0][kDecimation], m_ramp[0][kAntiAlias]);
    m_shapingChain.Setup(outputs);
    m_dryChain.Setup(outputs);
    // A channel's values lie together, channel c starting at c * BlockFrames. ProcessSteadyBlock
    // checks the size of these buffers before it uses them, and nothing is allocated while audio
    // runs.
    const std::size_t channelValues = static_cast<std::size_t>(outputs > 0 ? outputs : 0) * BlockFrames;
    m_pieceInput.assign(channelValues, 0.0);
    m_pieceShifted.assign(channelValues, 0.0);
    m_pieceWet.assign(channelValues, 0.0);
    m_pieceDry.assign(channelValues, 0.0);
    m_pieceCurveMix.assign(BlockFrames, 0.0);
    m_pieceMix.assign(BlockFrames, 0.0);
    m_pieceWork.assign(COversamplingChain::BlockWorkFactor * BlockFrames, 0.0);
    m_piecePair.assign(BlockFrames, DoubleLanes{});
    m_piecePairWork.assign(COversamplingChain::BlockWorkFactor * BlockFrames, DoubleLanes{});

    m_samplesPerMs = sampleRate * 0.001;
    // The step per frame that takes the fade from 0 to 1: at 48000 Hz there are 48 samples per
    // millisecond, so it is 1/480. It needs m_samplesPerMs, set just before.
    m_dryFadeStep = sampleRate > 0.0 ? 1.0 / (DryFadeMs * m_samplesPerMs) : 1.0;
    if (sampleRate != 0.0)
        m_radiansPerSample = TwoPi / sampleRate;

    const int history = static_cast<int>(HistorySeconds * sampleRate);
    // A frame adds one value per output, so the window holds the same time for any channel count:
    // at 48000 Hz with two outputs, 2 * 9600 = 19200 values.
    m_inputHistogram.SetWindow(outputs * history);
    m_outputHistogram.SetWindow(outputs * history);
    m_waveform.SetCount(history);
    // After a change to a lower sample rate the old write position could lie beyond the shorter
    // ring.
    if (m_waveform.GetCurrentIndex() >= history)
        m_waveform.SetCurrentIndex(0);

    const int sideChain = inputs - m_mainChannels;
    // Turns the sum over the side-chain channels into their average; with no such channels the
    // follower is fed 0.
    m_sideChainScale = sideChain > 0 ? 1.0 / sideChain : 0.0;
    SetTailLength(static_cast<int32_t>(std::lround(2.0 * sampleRate)));
}

void CQuarvexCore::OnReset() {
    for (CDecimationStage &stage : m_decimation)
        stage.Clear();
    m_followerState.level = 0.0;
    m_shapingChain.Clear();
    m_dryChain.Clear();
    // Both chains start from rest together, so they are in step and the dry signal needs no
    // fade-in.
    m_dryRunning = true;
    m_dryFade = 1.0;
    m_inputHistogram.Clear();
    m_outputHistogram.Clear();
}

void CQuarvexCore::ProcessCore(const Wexel::Audio::DSP::CProcessContext &context) {
    // Frames about to be processed set the share themselves, so OnOutputParamsUpdated must not
    // replace it with the plain parameter value.
    if (context.inputs != nullptr && GetInputChannelsCount() > 0 && context.samplesCount > 0)
        m_resetDistLevel = false;
    m_driver.Process(*this, context);
}

// Handles one frame in place: frame holds the inputs on entry, and its first channels are
// overwritten with the outputs. The side chain is therefore read before the channel loops.
void CQuarvexCore::ProcessFrame(double *frame) {
    const int inputs = m_driver.GetInputsCount();
    const int outputs = m_driver.GetOutputsCount();

    double level = 0.0;
    for (int j = m_mainChannels; j < inputs; ++j)
        level += std::fabs(frame[j]);
    m_follower.Process(m_followerState, level * m_sideChainScale);
    // From 0 at the threshold to 1 at the ceiling; a threshold equal to the ceiling switches.
    double amount = (m_followerState.level - m_threshold) / (m_ceiling - m_threshold);
    // Written as !(amount <= 1.0) so that the NaN of 0/0, when level, threshold and ceiling are
    // all equal, counts as 1. With threshold 0.2, ceiling 0.6 and level 0.3 the amount is 0.25; a
    // range of 0.8 and full shape mix then give a share of 0.8 * 0.25 + 0.2 = 0.4.
    amount = !(amount <= 1.0) ? 1.0 : amount < 0.0 ? 0.0 : amount;
    m_transfer.SetMix((m_range * amount + 1.0 - m_range) * m_shapeMix);

    // Called once per frame and not per channel, because the call also advances the dry fade. It
    // decides m_dryRunning too, which the loops below test.
    const double mix = DryMix();
    const CTransferFunction &transfer = m_transfer;
    const auto shape = [&transfer](double v) { return transfer.Evaluate(v); };
    double sum = 0.0;
    int c = 0;
    // Channels two at a time: the dry and the wet chains of both run side by side.
    for (; c + 1 < outputs; c += 2) {
        const double x[2] = {frame[c], frame[c + 1]};
        double shifted[2];
        for (int i = 0; i < 2; ++i) {
            shifted[i] = m_phaseShift.ProcessSample(c + i, x[i]);
            sum += shifted[i];
        }
        if (m_displayConnected) {
            m_inputHistogram.Add(static_cast<float>(shifted[0]));
            m_inputHistogram.Add(static_cast<float>(shifted[1]));
        }
        if (m_dryRunning) {
            // The dry signal goes through the same resampling filters as the wet one.
            COversamplingChain *const chains[4] = {&m_shapingChain, &m_dryChain, &m_shapingChain, &m_dryChain};
            const int channels[4] = {c, c, c + 1, c + 1};
            const bool shaped[4] = {true, false, true, false};
            double values[4] = {shifted[0], x[0], shifted[1], x[1]};
            // The four lanes are wet and dry of channel c, then wet and dry of c + 1. The shaped
            // flags keep the curve off the dry lanes, so wet and dry differ by the shaping and the
            // phase shift but not by the resampling.
            COversamplingChain::ProcessLanes(chains, channels, shaped, values, shape);
            for (int i = 0; i < 2; ++i)
                frame[c + i] = Mix(c + i, values[2 * i], values[2 * i + 1], mix);
        } else {
            // The dry chain is stopped only at a mix of 1 or more, and at 1 the dry term cancels,
            // so 0 can stand in for it.
            COversamplingChain *const chains[2] = {&m_shapingChain, &m_shapingChain};
            const int channels[2] = {c, c + 1};
            const bool shaped[2] = {true, true};
            double values[2] = {shifted[0], shifted[1]};
            COversamplingChain::ProcessLanes(chains, channels, shaped, values, shape);
            for (int i = 0; i < 2; ++i)
                frame[c + i] = Mix(c + i, values[i], 0.0, mix);
        }
    }
    // Takes the channel left over by an odd count: with three outputs, channels 0 and 1 go as a
    // pair and channel 2 comes here.
    for (; c < outputs; ++c) {
        const double x = frame[c];
        const double shifted = m_phaseShift.ProcessSample(c, x);
        if (m_displayConnected)
            m_inputHistogram.Add(static_cast<float>(shifted));
        sum += shifted;
        if (m_dryRunning) {
            COversamplingChain *const chains[2] = {&m_shapingChain, &m_dryChain};
            const int channels[2] = {c, c};
            const bool shaped[2] = {true, false};
            double values[2] = {shifted, x};
            COversamplingChain::ProcessLanes(chains, channels, shaped, values, shape);
            frame[c] = Mix(c, values[0], values[1], mix);
        } else {
            frame[c] = Mix(c, m_shapingChain.Process(c, shifted, shape), 0.0, mix);
        }
    }

    const int history = m_waveform.GetCount();
    if (history > 0 && m_displayConnected) {
        int index = m_waveform.GetCurrentIndex();
        // One value per frame, the average of the phase-shifted channels. The side-chain scale
        // serves for it because both buses have the same number of channels. Samples start behind
        // the table's leading guard entries.
        m_waveform.GetTable().GetData()[CBins::TableType::kLeadingGuards + index] =
            static_cast<float>(sum * m_sideChainScale);
        m_waveform.SetCurrentIndex(++index < history ? index : 0);
    }
}

// The block form of ProcessFrame for parameters that stand still: m_ramp is read but not advanced.
// It returns false, with nothing changed, when the buffers are too small for the outputs, as they
// are before OnInitialize. Longer blocks are cut into pieces of at most BlockFrames, the size of
// the work buffers.
bool CQuarvexCore::ProcessSteadyBlock(const Wexel::Audio::DSP::Algorithm::CFrameBlock &block) {
    if (m_pieceInput.size() < static_cast<std::size_t>(block.outputsCount) * BlockFrames ||
        m_decimation.size() < static_cast<std::size_t>(block.outputsCount))
        return false;
    for (int start = 0; start < block.samplesCount; start += BlockFrames)
        ProcessPiece(block, start, std::min(BlockFrames, block.samplesCount - start));
    return true;
}

void CQuarvexCore::ProcessPiece(const Wexel::Audio::DSP::Algorithm::CFrameBlock &block, int start, int n) {
    using Wexel::Audio::DSP::Algorithm::CFrameChannel;
    const int inputs = block.inputsCount;
    const int outputs = block.outputsCount;
    // Finds frame f of the piece in a channel whose samples may lie stride apart, as they do in
    // interleaved buffers.
    const auto at = [start](const auto &channel, int f) -> auto & {
        return channel.samples[static_cast<std::ptrdiff_t>(start + f) * channel.stride];
    };

    // Every input is read before any output is written: they may share their samples.
    double *const input = m_pieceInput.data();
    for (int c = 0; c < outputs; ++c) {
        double *const x = input + c * BlockFrames;
        // An output without a matching input is fed silence.
        if (c < inputs) {
            const CFrameChannel<const float> &channel = block.inputs[c];
            for (int f = 0; f < n; ++f)
                x[f] = at(channel, f);
        } else {
            std::fill(x, x + n, 0.0);
        }
    }
    double *const curveMix = m_pieceCurveMix.data();
    double *const mix = m_pieceMix.data();
    // These stay true while the share is exactly 1, or exactly 0, in all frames of the piece,
    // which lets ShapePiece skip the blending.
    bool shaped = true, unshaped = true;
    // Worked on as a local copy and stored back after the loop, so the next piece or frame carries
    // on from it.
    Wexel::Audio::DSP::Algorithm::ShapedEnvelopeProc<double>::SState follower = m_followerState;
    const double threshold = m_threshold, span = m_ceiling - m_threshold, range = m_range, shapeMix = m_shapeMix;
    for (int f = 0; f < n; ++f) {
        double level = 0.0;
        for (int j = m_mainChannels; j < inputs; ++j)
            level += std::fabs(static_cast<double>(at(block.inputs[j], f)));
        m_follower.Process(follower, level * m_sideChainScale);
        // The same formula as in ProcessFrame, including the NaN case; the two must be changed
        // together, or the sound would differ between the paths.
        double amount = (follower.level - threshold) / span;
        amount = !(amount <= 1.0) ? 1.0 : amount < 0.0 ? 0.0 : amount;
        const double share = (range * amount + 1.0 - range) * shapeMix;
        curveMix[f] = share;
        shaped = shaped && share == 1.0;
        unshaped = unshaped && share == 0.0;
    }
    m_followerState = follower;
    // DryMix is called frame by frame just while the dry fade or its switching is still under way;
    // the rest of the piece takes the constant mix. This must come before m_dryRunning is read
    // below.
    int f = 0;
    for (; f < n && !IsDryMixSteady(); ++f)
        mix[f] = DryMix();
    std::fill(mix + f, mix + n, m_ramp[0][kMix]);
    // Leaves the share of the last frame behind, as ProcessFrame would, for the published level
    // and the displayed curve.
    m_transfer.SetMix(curveMix[n - 1]);

    const auto &shift = m_phaseShift.GetProcessor();
    // With no sections and no first-order weight the network passes its input unchanged, so the
    // input buffer itself serves as the shifted signal.
    const bool shifting = shift.GetSectionsCount() != 0 || shift.GetFirstOrderWeight() != 0;
    double *const shifted = shifting ? m_pieceShifted.data() : input;
    if (shifting) {
        for (int c = 0; c < outputs; ++c)
            for (int f = 0; f < n; ++f)
                shifted[c * BlockFrames + f] = m_phaseShift.ProcessSample(c, input[c * BlockFrames + f]);
    }
    if (m_displayConnected) {
        const int history = m_waveform.GetCount();
        // Frame by frame and then channel by channel, so that values enter the histogram in the
        // same order as in ProcessFrame.
        for (int f = 0; f < n; ++f) {
            double sum = 0.0;
            for (int c = 0; c < outputs; ++c) {
                const double value = shifted[c * BlockFrames + f];
                sum += value;
                m_inputHistogram.Add(static_cast<float>(value));
            }
            if (history > 0) {
                int index = m_waveform.GetCurrentIndex();
                m_waveform.GetTable().GetData()[CBins::TableType::kLeadingGuards + index] =
                    static_cast<float>(sum * m_sideChainScale);
                m_waveform.SetCurrentIndex(++index < history ? index : 0);
            }
        }
    }

    // The dry signal goes through the same resampling filters as the wet one, unless it is left
    // out (then it counts as 0) or there are none.
    const bool resampling = m_shapingChain.GetStagesCount() > 0;
    double *const wet = m_pieceWet.data();
    // Without resampling the input already is the dry signal. If the dry chain is stopped this
    // pointer is not used for output.
    double *const dry = m_dryRunning && resampling ? m_pieceDry.data() : input;
    const auto shape = [&](auto *values, int count) { ShapePiece(values, count, n, shaped, unshaped); };
    const auto keep = [](auto *, int) {};
    DoubleLanes *const pair = m_piecePair.data();
    int c = 0;
    for (; c + 1 < outputs; c += 2) {
        // Packs two channels into the lanes of one vector, runs the chain on them in place and
        // spreads them out again. The chain keeps state per channel, so c has to be the first of
        // the pair.
        const auto run = [&](COversamplingChain &chain, const double *from, double *to, const auto &shaper) {
            for (int f = 0; f < n; ++f)
                pair[f] = DoubleLanes{from[c * BlockFrames + f], from[(c + 1) * BlockFrames + f]};
            chain.ProcessBlock(c, pair, pair, n, m_piecePairWork.data(), shaper);
            for (int f = 0; f < n; ++f) {
                to[c * BlockFrames + f] = pair[f][0];
                to[(c + 1) * BlockFrames + f] = pair[f][1];
            }
        };
        run(m_shapingChain, shifted, wet, shape);
        // The shaper given here does nothing: the dry signal is resampled and left unshaped.
        if (m_dryRunning && resampling)
            run(m_dryChain, input, dry, keep);
    }
    for (; c < outputs; ++c) {
        m_shapingChain.ProcessBlock(c, shifted + c * BlockFrames, wet + c * BlockFrames, n, m_pieceWork.data(), shape);
        if (m_dryRunning && resampling)
            m_dryChain.ProcessBlock(c, input + c * BlockFrames, dry + c * BlockFrames, n, m_pieceWork.data(), keep);
    }

    // Taken before the decimation, as in Mix, so the histogram shows the curve's output on both
    // paths.
    if (m_displayConnected) {
        for (int f = 0; f < n; ++f)
            for (int k = 0; k < outputs; ++k)
                m_outputHistogram.Add(static_cast<float>(wet[k * BlockFrames + f]));
    }
    for (int k = 0; k < outputs; ++k) {
        double *const w = wet + k * BlockFrames;
        CDecimationStage &decimation = m_decimation[k];
        // A stage without levels is skipped altogether. The outputs are written from here on,
        // after all inputs of the piece have been read.
        if (decimation.GetLevelsCount() > 0) {
            for (int f = 0; f < n; ++f)
                w[f] = decimation.Process(w[f]);
        }
        float *const samples = &at(block.outputs[k], 0);
        const std::ptrdiff_t stride = block.outputs[k].stride;
        if (m_dryRunning)
            WriteMixed<true>(samples, stride, w, dry + k * BlockFrames, mix, n);
        else
            WriteMixed<false>(samples, stride, w, nullptr, mix, n);
    }
}

// The template flag drops the dry input from the loop when the dry chain is stopped; dry is then
// null and must not be read.
template <bool MixingDry>
void CQuarvexCore::WriteMixed(float *samples, std::ptrdiff_t stride, const double *wet, const double *dry,
                              const double *mix, int n) {
    using Wexel::Audio::DSP::Algorithm::FlushDenormal;
    int f = 0;
    for (; f + 2 <= n; f += 2) {
        // Two samples at a time, with the same steps as Mix: the wet value is flushed before
        // mixing and the result again as single precision. With dry 0.2, wet 0.6 and mix 0.25 a
        // sample comes out as 0.2 + 0.4 * 0.25 = 0.3.
        const DoubleLanes shaped = PluginsFilters::FlushDenormal(LoadLanes(wet + f));
        const DoubleLanes dryValue = MixingDry ? LoadLanes(dry + f) : DoubleLanes{};
        const __m128 values = FlushSingles(_mm_cvtpd_ps(reinterpret_cast<__m128d>(dryValue + (shaped - dryValue) * LoadLanes(mix + f))));
        samples[f * stride] = _mm_cvtss_f32(values);
        samples[(f + 1) * stride] = _mm_cvtss_f32(_mm_shuffle_ps(values, values, 1));
    }
    // The last sample of an odd count, computed in the same way.
    for (; f < n; ++f) {
        const double shaped = FlushDenormal(wet[f]);
        const double dryValue = MixingDry ? dry[f] : 0.0;
        samples[f * stride] = FlushDenormal(static_cast<float>(dryValue + (shaped - dryValue) * mix[f]));
    }
}

// Called by the resampling chain at the raised rate, so count is n times the oversampling factor.
// If the share is 1 throughout, the whole block goes through the curve; if it is 0 throughout, the
// values stay as they are.
template <class V> void CQuarvexCore::ShapePiece(V *values, int count, int n, bool shaped, bool unshaped) const {
    if (shaped) {
        m_transfer.ShapeBlock(values, count);
        return;
    }
    if (unshaped)
        return;
    // The curve's share moves with the follower: the rare and costly case, value by value.
    const int perFrame = count / n;
    // The share is known per original frame and held for the values made from it. With n = 32 and
    // count = 128 there are 4 values per frame, so value 9 uses the share of frame 2.
    const double *const curveMix = m_pieceCurveMix.data();
    for (int i = 0; i < count; ++i) {
        const double share = curveMix[i / perFrame];
        if constexpr (std::is_same_v<V, double>) {
            values[i] = CTransferFunction::Mix(values[i], m_transfer.Shape(values[i]), share);
        } else {
            for (int lane = 0; lane < 2; ++lane)
                values[i][lane] = CTransferFunction::Mix(values[i][lane], m_transfer.Shape(values[i][lane]), share);
        }
    }
}

// True when DryMix would return the plain mix and change no state. Its cases mirror those of
// DryMix, and ProcessPiece relies on that when it fills in the rest of a piece without calling it.
bool CQuarvexCore::IsDryMixSteady() const {
    if (m_shapingChain.GetStagesCount() == 0)
        return m_dryRunning;
    if (m_ramp[0][kMix] >= 1.0)
        return !m_dryRunning;
    return m_dryRunning && !(m_dryFade < 1.0);
}

// Returns the wet share for one frame and decides whether the dry chain runs. It advances the
// fade, so it may be called just once per frame.
double CQuarvexCore::DryMix() {
    double mix = m_ramp[0][kMix];
    // Without resampling there is no dry chain to settle, so the dry signal is available at once
    // and no fade is needed.
    if (m_shapingChain.GetStagesCount() == 0) {
        m_dryRunning = true;
        return mix;
    }
    // A fully wet output does not need the dry signal, so its chain is stopped to save the work.
    if (mix >= 1.0) {
        m_dryRunning = false;
        return mix;
    }
    if (!m_dryRunning) {
        // The chain's state dates from when it was stopped; it starts from rest and is faded in
        // while its filters settle.
        m_dryChain.Clear();
        m_dryRunning = true;
        m_dryFade = 0.0;
    }
    if (m_dryFade < 1.0) {
        // Moves from fully wet to the wanted mix. For a mix of 0.4 it gives 1.0 at fade 0, 0.7 at
        // fade 0.5 and 0.4 at the end, so leaving 100 % causes no jump.
        mix = 1.0 - m_dryFade * (1.0 - mix);
        m_dryFade += m_dryFadeStep;
    }
    return mix;
}

double CQuarvexCore::Mix(int channel, double wet, double dry, double mix) {
    // The value is recorded before the decimation stage changes it. That stage keeps state per
    // channel, so Mix has to run once per channel and frame.
    if (m_displayConnected)
        m_outputHistogram.Add(static_cast<float>(wet));
    wet = Wexel::Audio::DSP::Algorithm::FlushDenormal(m_decimation[channel].Process(wet));
    return dry + (wet - dry) * mix;
}

// Converts parameter units to working units. Element 0 takes the values and the element after it
// their change per frame, so a conversion must hold for both: scaling does, while a constant
// offset belongs to the value alone. A wrong count or element leaves the ramp as it was.
void CQuarvexCore::SetupRamp(const Wexel::Containers::IConstValueVector<double> &values, int element) {
    if (values.GetCount() != kQuarvexCoreParamsCount || element < 0 || element >= RampElements)
        return;
    double *e = m_ramp[element];
    for (int i = 0; i < kQuarvexCoreParamsCount; ++i)
        e[i] = values.GetValue(i);
    // A shape of 50 becomes 1.5 as a value, but a change of 50 becomes 0.5; adding the 1 to the
    // step as well would raise the shape by 1 in each frame.
    const double shapeOffset = element == 0 ? 1.0 : 0.0;
    e[kDynRange] *= 0.01;
    e[kDynAttack] *= m_samplesPerMs;
    e[kDynRelease] *= m_samplesPerMs;
    e[kDynAttackShape] = e[kDynAttackShape] * 0.01 + shapeOffset;
    e[kDynReleaseShape] = e[kDynReleaseShape] * 0.01 + shapeOffset;
    e[kDynThreshold] *= 0.01;
    e[kDynCeiling] *= 0.01;
    e[kShiftFreq] *= m_radiansPerSample;
    // Relies on the enum keeping the parameters of the negative half next to each other, from
    // kXMinusDown to kYMinusMax.
    for (int i = kXMinusDown; i <= kYMinusMax; ++i)
        e[i] = -e[i];
    e[kSmooth] *= 0.01;
    // The constant 1 of this conversion is added in UpdateDerivedValues, so that steps scale
    // correctly here: 100 gives -2 and then a factor of -1, while 0 gives 1.
    e[kRectify] *= -0.02;
    e[kShapeMix] *= 0.01;
    // A drive of 1 is -6 dB, a factor of about 0.5. In decibels a sum is a product of factors, so
    // a converted step is a factor too, and an unchanged drive has the step 1.
    e[kDrive] = Wexel::Math::FunctionsLibrary::FromdB(-6.0 * e[kDrive]);
    e[kMix] *= 0.01;
}

void CQuarvexCore::AdvanceRamp(int element) {
    // The last element has no step behind it and cannot be advanced.
    if (element < 0 || element + 1 >= RampElements)
        return;
    double *value = m_ramp[element];
    const double *step = m_ramp[element + 1];
    // The drive factor moves geometrically: its step is a factor.
    const double drive = value[kDrive] * step[kDrive];
    // The loop adds to the drive entry as well; the product taken beforehand then replaces that
    // sum.
    for (int i = 0; i < kQuarvexCoreParamsCount; ++i)
        value[i] += step[i];
    value[kDrive] = drive;
}

// Passes the converted values on to the objects that process audio. It has to run after a change
// of m_ramp[0], as they do not read the ramp themselves.
void CQuarvexCore::UpdateDerivedValues() {
    const double *w = m_ramp[0];
    m_follower.SetAttack(w[kDynAttack], w[kDynAttackShape]);
    m_follower.SetRelease(w[kDynRelease], w[kDynReleaseShape]);
    m_transfer.SetRectify(1.0 + w[kRectify]);
    m_transfer.SetMaxValue(CTransferFunction::MaxValueForBitDepth(w[kBitDepth]));
    SetCurve(m_transfer.GetResponseCurve(), w[kDrive]);
    m_range = w[kDynRange];
    m_threshold = w[kDynThreshold];
    m_ceiling = w[kDynCeiling];
    m_shapeMix = w[kShapeMix];
    // Cheap to call when nothing moved: Design returns at once if order and frequency are the same
    // as before.
    m_phaseShift.Design(w[kShiftAmount], w[kShiftFreq]);
}

// The scale separates the two uses: the drive for the curve that shapes the audio, and 1 for the
// displayed response.
void CQuarvexCore::SetCurve(CAsymWaveShapingFunction &curve, double scale) const {
    const double *w = m_ramp[0];
    curve.GetPositive().Set(w[kXPlusDown], w[kYPlusDown], w[kXPlusUp], w[kYPlusUp], w[kSmooth], scale, w[kYPlusMax]);
    // The switch is a number in the ramp and may pass through fractions, so it is split at one
    // half. When it is on, the settings of the negative half are ignored and the positive half is
    // copied.
    if (w[kSymmetric] > 0.5)
        curve.GetNegative() = curve.GetPositive();
    else
        curve.GetNegative().Set(w[kXMinusDown], w[kYMinusDown], w[kXMinusUp], w[kYMinusUp], w[kSmooth], scale,
                                w[kYMinusMax]);
}

// Needed by both constructors, since the list and the compositions hold addresses of this object's
// members. A histogram curve looks up the bin first and then applies the scale. The waveform and
// histogram entries use the display copies, while kFullResponse is the transfer function in use,
// with its current share.
void CQuarvexCore::PointCurves() {
    m_inputValuesCurve.SetFunction(0, &m_inputBins);
    m_inputValuesCurve.SetFunction(1, &m_inputScale);
    m_outputValuesCurve.SetFunction(0, &m_outputBins);
    m_outputValuesCurve.SetFunction(1, &m_outputScale);
    m_curves.SetCount(kQuarvexCoreCurvesCount);
    m_curves.SetPointer(kInputWaveform, &m_waveformDisplay);
    m_curves.SetPointer(kInputValues, &m_inputValuesCurve);
    m_curves.SetPointer(kResponse, &m_response);
    m_curves.SetPointer(kFullResponse, &m_transfer);
    m_curves.SetPointer(kOutputValues, &m_outputValuesCurve);
}

} // namespace PluginsFilters
