#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"
#include "Wexel/Audio/DSP/Algorithm/LanePower.h"
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"

#include <cmath>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Wexel::Audio::DSP::Algorithm {

// The peak envelope follower of the meters and dynamics filters: per channel, an envelope that
// moves towards a rising input with the attack coefficient, holds a number of samples once the
// input falls, then moves towards it with the release coefficient. A coefficient of
// exp(-ln 10 / N) closes nine tenths of the distance (20 dB) in N samples; 0 moves at once. One
// parameter set is shared by the follower's channels.
class PeakEnvelopeProc {
public:
    struct SChannel {
        int32_t holdCounter = 0;
        // Linear level.
        double envelope = 0.0;
        // Set once an input above 1.0 was seen; cleared only by its owner.
        bool clipped = false;
    };

    // Attack and release in samples (0: instantaneous), hold in whole samples.
    void Setup(double attackSamples, int32_t holdSamples, double releaseSamples);
    // The held-peak set-up of meters: the envelope jumps up at once, holds, then falls by
    // fallPerSample twentieths of a decade per sample (0: never falls).
    void SetupHoldFall(int32_t holdSamples, double fallPerSample);

    // One input value x >= 0 (a sample's magnitude) into a channel. Written without branches on
    // the signal: whether a sample rises above the envelope is a coin toss for the predictor.
    void Step(SChannel &channel, double x) const {
        const double envelope = channel.envelope;
        const bool rising = x > envelope;
        const bool holding = !rising && channel.holdCounter < m_holdSamples;
        const double moved = (envelope - x) * (rising ? m_attackCoef : m_releaseCoef) + x;
        channel.envelope = FlushDenormal(holding ? envelope : moved);
        channel.holdCounter = rising ? 0 : channel.holdCounter + (holding ? 1 : 0);
        channel.clipped |= x > 1.0;
    }

    // Two channels stepped side by side in DoubleLanes, each exactly as Step steps it, with the
    // parameters and states in locals while a block runs; the hold counters run as doubles, which
    // hold every int32_t exactly. Both moves are computed and one is selected, so that no branch
    // depends on the signal. Without MayHold (see MayHold) the hold test is left out.
    template <bool MayHold> class TPairStepper {
    public:
        TPairStepper(const PeakEnvelopeProc &follower, const SChannel &low, const SChannel &high)
            : m_attackCoef(BothLanes(follower.m_attackCoef)), m_releaseCoef(BothLanes(follower.m_releaseCoef)),
              m_holdSamples(BothLanes(static_cast<double>(follower.m_holdSamples))),
              m_envelope{low.envelope, high.envelope},
              m_holdCounter{static_cast<double>(low.holdCounter), static_cast<double>(high.holdCounter)},
              m_clipped{low.clipped ? -1 : 0, high.clipped ? -1 : 0} {}

        void Step(DoubleLanes x) {
            const DoubleLanes distance = m_envelope - x;
            const DoubleLanes attacked = distance * m_attackCoef + x;
            const DoubleLanes released = distance * m_releaseCoef + x;
            const MaskLanes rising = Less(m_envelope, x);
            DoubleLanes moved = Select(rising, attacked, released);
            if constexpr (MayHold) {
                const MaskLanes holding = ~rising & Less(m_holdCounter, m_holdSamples);
                moved = Select(holding, m_envelope, moved);
                m_holdCounter = ClearWhere(rising, m_holdCounter + KeepWhere(holding, m_one));
            } else {
                m_holdCounter = ClearWhere(rising, m_holdCounter);
            }
            m_envelope = FlushDenormal(moved);
            m_clipped |= Less(m_one, x);
        }
        DoubleLanes GetEnvelope() const { return m_envelope; }

        void StoreLow(SChannel &channel) const { Store(channel, m_envelope[0], m_holdCounter[0], m_clipped[0]); }
        void StoreHigh(SChannel &channel) const { Store(channel, m_envelope[1], m_holdCounter[1], m_clipped[1]); }

    private:
        // clipped is a lane of a mask.
        static void Store(SChannel &channel, double envelope, double holdCounter, long long clipped) {
            channel.envelope = envelope;
            channel.holdCounter = static_cast<int32_t>(holdCounter);
            channel.clipped = clipped != 0;
        }

        DoubleLanes m_attackCoef;
        DoubleLanes m_releaseCoef;
        DoubleLanes m_holdSamples;
        DoubleLanes m_one = BothLanes(1.0);
        DoubleLanes m_envelope;
        DoubleLanes m_holdCounter;
        MaskLanes m_clipped;
    };
    // A channel may hold: a hold is set, or its counter lies below 0. Otherwise it never holds, as
    // its counter only returns to 0 or stays.
    bool MayHold(const SChannel &channel) const { return m_holdSamples > 0 || channel.holdCounter < 0; }

    // The dynamics filters' frame routine over a block of Channels channels (1 or 2), the inputs
    // read and the outputs written as RunFrameBlock does, in chunks of frames: each channel's
    // follower steps on its sample's magnitude and the largest envelope of each frame goes into a
    // buffer; pairLaw(levels) then turns the buffer's levels into gains two at a time, in the lanes
    // of a DoubleLanes (a lone last level fills both); and each gain multiplies its frame's
    // channels, flushed. The followers' recurrence is bound by its latency and the law by its
    // arithmetic, which runs best when many of its evaluations are independent. Returns the last
    // frame's gain, `gain` for an empty block.
    template <int Channels, class PairLaw>
    double RunLinkedBlock(const CFrameBlock &block, const PairLaw &pairLaw, double gain) {
        static_assert(Channels == 1 || Channels == 2, "one or two channels");
        if constexpr (Channels == 1) {
            SChannel state = m_channels[0];
            const auto follow = [this, &state](const double *frame) {
                Step(state, std::fabs(frame[0]));
                return state.envelope > 0.0 ? state.envelope : 0.0;
            };
            gain = RunFrameChunks<1>(block, follow, pairLaw, gain);
            m_channels[0] = state;
        } else if (MayHold(m_channels[0]) || MayHold(m_channels[1])) {
            gain = RunStereoBlock<true>(block, pairLaw, gain);
        } else {
            gain = RunStereoBlock<false>(block, pairLaw, gain);
        }
        return gain;
    }

    // Envelopes and hold counters to 0; clip flags stay.
    void Reset();
    // New channels start at rest; spare capacity is released.
    void SetChannelsCount(int count);
    int GetChannelsCount() const { return static_cast<int>(m_channels.size()); }
    SChannel &GetChannel(int index) { return m_channels[index]; }
    const SChannel &GetChannel(int index) const { return m_channels[index]; }

    double GetReleaseCoef() const { return m_releaseCoef; }
    double GetAttackCoef() const { return m_attackCoef; }
    int32_t GetHoldSamples() const { return m_holdSamples; }
    // The release time truncated to whole samples, for tail lengths.
    int32_t GetReleaseSamples() const { return m_releaseSamples; }

private:
    template <bool MayHold, class PairLaw>
    double RunStereoBlock(const CFrameBlock &block, const PairLaw &pairLaw, double gain) {
        TPairStepper<MayHold> stepper(*this, m_channels[0], m_channels[1]);
        const auto follow = [&stepper](const double *frame) {
            stepper.Step(DoubleLanes{std::fabs(frame[0]), std::fabs(frame[1])});
            const DoubleLanes envelope = stepper.GetEnvelope();
            const double low = envelope[0] > 0.0 ? envelope[0] : 0.0;
            return envelope[1] > low ? envelope[1] : low;
        };
        gain = RunFrameChunks<2>(block, follow, pairLaw, gain);
        stepper.StoreLow(m_channels[0]);
        stepper.StoreHigh(m_channels[1]);
        return gain;
    }

    // RunLinkedBlock's loop; follow(frame) steps the followers on a frame and returns its linked
    // level. While the followers run over a chunk, the previous chunk's gains are applied in the
    // same loop: that work fills the time the followers' recurrence waits on its latency. A
    // chunk's inputs are read before any of its outputs is written, which in-place streams allow.
    // The frame routine's flush of the product changes nothing a float can hold, so that only the
    // float is flushed.
    template <int Channels, class Follow, class PairLaw>
    static double RunFrameChunks(const CFrameBlock &block, const Follow &follow, const PairLaw &pairLaw, double gain) {
        constexpr int kChunk = 64;
        CFrameChannel<const float> in[Channels];
        CFrameChannel<float> out[Channels];
        for (int c = 0; c < Channels; ++c) {
            in[c] = block.inputs[c];
            out[c] = block.outputs[c];
        }
        const auto read = [&in](double *frame, std::ptrdiff_t f) {
            for (int c = 0; c < Channels; ++c)
                frame[c] = in[c].samples[f * in[c].stride];
        };
        const auto write = [&out](const double *frame, std::ptrdiff_t f, double frameGain) {
            for (int c = 0; c < Channels; ++c)
                out[c].samples[f * out[c].stride] = FlushDenormal(static_cast<float>(frame[c] * frameGain));
        };
        // The levels of the chunk being followed (turned into its gains in place) and the gains of
        // the chunk waiting to be applied.
        double buffers[2][kChunk];
        double *levels = buffers[0];
        double *gains = buffers[1];
        double frame[Channels];
        const auto apply = [&](std::ptrdiff_t f, double frameGain) {
            read(frame, f);
            write(frame, f, frameGain);
        };
        int pending = 0;
        int pendingStart = 0;
        const int n = block.samplesCount;
        for (int start = 0; start < n; start += kChunk) {
            const int count = n - start < kChunk ? n - start : kChunk;
            const int both = count < pending ? count : pending;
            int i = 0;
            for (; i < both; ++i) {
                read(frame, start + i);
                levels[i] = follow(frame);
                apply(pendingStart + i, gains[i]);
            }
            for (; i < count; ++i) {
                read(frame, start + i);
                levels[i] = follow(frame);
            }
            for (; i < pending; ++i)
                apply(pendingStart + i, gains[i]);
            if (count % 2 != 0)
                levels[count] = levels[count - 1];
            for (int k = 0; k < count; k += 2) {
                DoubleLanes pair;
                std::memcpy(&pair, levels + k, sizeof pair);
                pair = pairLaw(pair);
                std::memcpy(levels + k, &pair, sizeof pair);
            }
            std::swap(levels, gains);
            pending = count;
            pendingStart = start;
            gain = gains[count - 1];
        }
        for (int i = 0; i < pending; ++i)
            apply(pendingStart + i, gains[i]);
        return gain;
    }

    double m_releaseCoef = 0.0;
    double m_attackCoef = 0.0;
    int32_t m_holdSamples = 0;
    int32_t m_releaseSamples = 0;
    std::vector<SChannel> m_channels;
};

} // namespace Wexel::Audio::DSP::Algorithm
