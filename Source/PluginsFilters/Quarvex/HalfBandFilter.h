#pragma once

#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"
#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <array>
#include <type_traits>
#include <vector>

namespace PluginsFilters {

// The two-lane values the blocks of a channel pair run on.
using Wexel::Audio::DSP::Algorithm::DoubleLanes;
using Wexel::Audio::DSP::Algorithm::FlushDenormal;

// A polyphase IIR half-band low-pass: two branches of second-order allpass sections in z^-2, the
// second delayed by one sample, H(z) = g (A(z^2) + z^-1 B(z^2)). Run at the high rate, it removes
// the images of a zero-stuffed signal (interpolation, g = 1) or what would alias when every other
// value is dropped (decimation, g = 0.5). The distortion core's oversampling chains and its
// decimation post stage are built from it. States are kept per channel; nothing is allocated
// while running. Blocks run one channel (V = double) or two side by side (V = DoubleLanes,
// channels c and c + 1), with the states in locals, giving what the per-value calls give.
class CHalfBandFilter {
public:
    static constexpr int MaxCoefficients = 6;

    explicit CHalfBandFilter(int channelsCount = 0, double gain = 0.5);

    // New channels start cleared.
    void SetChannelsCount(int count);
    int GetChannelsCount() const { return static_cast<int>(m_channels.size()); }
    void SetGain(double gain) { m_gain = gain; }
    double GetGain() const { return m_gain; }

    // Takes `type` coefficients per branch from design set `set`: set 0 holds the gentle
    // transitions of the anti-aliasing filters, set 1 the steep ones of the oversampling filters.
    // Types run from 1 (one section per branch) to 6; set 1 also has type 0, which passes the
    // input through both branches. Other types get type 4. The states are kept.
    void Design(int type, int set);
    int GetDesignSet() const { return m_designSet; }
    int GetCoefficientsCount() const { return m_count; }
    const double *GetBranchA() const { return m_branchA; }
    const double *GetBranchB() const { return m_branchB; }

    void Clear();

    // One value at the high rate.
    double Step(int channel, double x) {
        SChannel &state = m_channels[channel];
        const double y = Flush((RunBranch(m_branchA, state.a, x) + state.held) * m_gain);
        state.held = RunBranch(m_branchB, state.b, x);
        return y;
    }

    // x brought to twice the rate: the value and a stuffed zero, filtered. The values are those
    // of the two Steps, computed in half the work: every section runs in z^-2, so its even and
    // odd samples form two separate filters, and the odd ones, fed only stuffed zeros, stay at
    // rest from a cleared state on (a filter used this way is never stepped otherwise).
    void Interpolate(int channel, double x, double &first, double &second) {
        SChannel &state = m_channels[channel];
        first = Flush((RunEvenPhase(m_branchA, state.a, x) + state.held) * m_gain);
        // Branch A's odd phase at rest gives 0.
        second = Flush((0.0 + RunEvenPhase(m_branchB, state.b, x)) * m_gain);
        // And so does branch B's, which the next value takes up.
        state.held = 0.0;
    }

    // A pair of high-rate values brought down to one: the value of the first of two Steps. What
    // the second Step computes only for its dropped output (branch A's odd phase) and what it
    // overwrites unused (branch B's even phase) is skipped; a filter used this way is never
    // stepped otherwise.
    double Decimate(int channel, double first, double second) {
        SChannel &state = m_channels[channel];
        const double y = Flush((RunEvenPhase(m_branchA, state.a, first) + state.held) * m_gain);
        state.held = RunOddPhase(m_branchB, state.b, second);
        return y;
    }

    // Interpolate on n values of a channel (or of a pair of channels): out receives 2 n values.
    template <class V> void InterpolateBlock(int channel, const V *in, V *out, int n) {
        RunBlock<V, true>(channel, in, out, n);
    }
    // Decimate on the n pairs of high-rate values in (2 n values): out receives n values. out may be
    // in itself.
    template <class V> void DecimateBlock(int channel, const V *in, V *out, int n) {
        RunBlock<V, false>(channel, in, out, n);
    }

private:
    // The last two inputs and outputs of one allpass section.
    struct SSection {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    struct SChannel {
        SSection a[MaxCoefficients];
        SSection b[MaxCoefficients];
        double held = 0.0;
    };

    static double Flush(double value) { return Wexel::Audio::DSP::Algorithm::FlushDenormal(value); }

    // y[n] = c (x[n] - y[n-2]) + x[n-2] per section, in coefficient order.
    double RunBranch(const double *coefficients, SSection *sections, double x) const {
        for (int k = 0; k < m_count; ++k) {
            SSection &s = sections[k];
            const double y = Flush(coefficients[k] * (x - s.y2) + s.x2);
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            x = y;
        }
        return x;
    }

    // One phase of the sections alone, two high-rate samples apart: the even phase keeps its
    // history where Step leaves it after an odd sample (x2, y2), the odd phase in x1, y1.
    double RunEvenPhase(const double *coefficients, SSection *sections, double x) const {
        for (int k = 0; k < m_count; ++k) {
            SSection &s = sections[k];
            const double y = Flush(coefficients[k] * (x - s.y2) + s.x2);
            s.x2 = x;
            s.y2 = y;
            x = y;
        }
        return x;
    }
    double RunOddPhase(const double *coefficients, SSection *sections, double x) const {
        for (int k = 0; k < m_count; ++k) {
            SSection &s = sections[k];
            const double y = Flush(coefficients[k] * (x - s.y1) + s.x1);
            s.x1 = x;
            s.y1 = y;
            x = y;
        }
        return x;
    }

    template <class V, bool Interpolating> void RunBlock(int channel, const V *in, V *out, int n) {
        switch (m_count) {
        case 0:
            return RunBlock<V, Interpolating, 0>(channel, in, out, n);
        case 1:
            return RunBlock<V, Interpolating, 1>(channel, in, out, n);
        case 2:
            return RunBlock<V, Interpolating, 2>(channel, in, out, n);
        case 3:
            return RunBlock<V, Interpolating, 3>(channel, in, out, n);
        case 4:
            return RunBlock<V, Interpolating, 4>(channel, in, out, n);
        case 5:
            return RunBlock<V, Interpolating, 5>(channel, in, out, n);
        default:
            return RunBlock<V, Interpolating, 6>(channel, in, out, n);
        }
    }

    // A state field of the block's channel, or of its two channels as lanes.
    template <class V, class Field> static V Gather(const SChannel *channels, Field field) {
        if constexpr (std::is_same_v<V, double>)
            return field(channels[0]);
        else
            return V{field(channels[0]), field(channels[1])};
    }
    template <class V, class Field> static void Scatter(SChannel *channels, V value, Field field) {
        if constexpr (std::is_same_v<V, double>) {
            field(channels[0]) = value;
        } else {
            field(channels[0]) = value[0];
            field(channels[1]) = value[1];
        }
    }

    static SSection &Section(SChannel &channel, bool branchA, int k) { return branchA ? channel.a[k] : channel.b[k]; }
    static const SSection &Section(const SChannel &channel, bool branchA, int k) {
        return branchA ? channel.a[k] : channel.b[k];
    }

    // One phase of a branch's Count sections in locals: the coefficients (in both lanes) and the
    // inputs and outputs kept (x2, y2 for the even phase, x1, y1 for the odd one).
    template <class V, int Count> struct SPhase {
        std::array<V, Count> c, x, y;

        V Run(V value) {
#pragma GCC unroll 8
            for (int k = 0; k < Count; ++k) {
                const V out = FlushDenormal(c[k] * (value - y[k]) + x[k]);
                x[k] = value;
                y[k] = out;
                value = out;
            }
            return value;
        }
    };

    template <class V, int Count>
    SPhase<V, Count> LoadPhase(const SChannel *channels, bool branchA, bool even) const {
        SPhase<V, Count> phase;
#pragma GCC unroll 8
        for (int k = 0; k < Count; ++k) {
            phase.c[k] = Gather<V>(channels, [&](const SChannel &) { return (branchA ? m_branchA : m_branchB)[k]; });
            phase.x[k] = Gather<V>(channels, [&](const SChannel &s) {
                const SSection &section = Section(s, branchA, k);
                return even ? section.x2 : section.x1;
            });
            phase.y[k] = Gather<V>(channels, [&](const SChannel &s) {
                const SSection &section = Section(s, branchA, k);
                return even ? section.y2 : section.y1;
            });
        }
        return phase;
    }
    template <class V, int Count>
    static void StorePhase(const SPhase<V, Count> &phase, SChannel *channels, bool branchA, bool even) {
#pragma GCC unroll 8
        for (int k = 0; k < Count; ++k) {
            Scatter<V>(channels, phase.x[k], [&](SChannel &s) -> double & {
                SSection &section = Section(s, branchA, k);
                return even ? section.x2 : section.x1;
            });
            Scatter<V>(channels, phase.y[k], [&](SChannel &s) -> double & {
                SSection &section = Section(s, branchA, k);
                return even ? section.y2 : section.y1;
            });
        }
    }

    template <class V, bool Interpolating, int Count> void RunBlock(int channel, const V *in, V *out, int n) {
        if (n <= 0)
            return;
        SChannel *const channels = &m_channels[channel];
        // Interpolation runs both branches' even phases; decimation branch A's even phase and
        // branch B's odd one.
        SPhase<V, Count> a = LoadPhase<V, Count>(channels, true, true);
        SPhase<V, Count> b = LoadPhase<V, Count>(channels, false, Interpolating);
        V held = Gather<V>(channels, [](const SChannel &s) { return s.held; });
        const double gain = m_gain;
        if constexpr (Interpolating) {
            const auto step = [&](int i) {
                const V x = in[i];
                const V first = FlushDenormal((a.Run(x) + held) * gain);
                const V second = FlushDenormal((0.0 + b.Run(x)) * gain);
                out[2 * i] = first;
                out[2 * i + 1] = second;
                held = V{};
            };
            step(0);
            if (Count > 0 && gain == 1.0) {
                // Held at 0 and a gain of 1, the outputs are the branches' own: adding 0 and
                // multiplying by 1 change no value but -0, and the flush no value it made (each
                // branch ends in a section, whose output it flushed).
                for (int i = 1; i < n; ++i) {
                    const V x = in[i];
                    out[2 * i] = a.Run(x);
                    out[2 * i + 1] = b.Run(x);
                }
            } else {
                for (int i = 1; i < n; ++i)
                    step(i);
            }
        } else {
            for (int i = 0; i < n; ++i) {
                const V second = in[2 * i + 1];
                out[i] = FlushDenormal((a.Run(in[2 * i]) + held) * gain);
                held = b.Run(second);
            }
        }
        StorePhase(a, channels, true, true);
        StorePhase(b, channels, false, Interpolating);
        Scatter<V>(channels, held, [](SChannel &s) -> double & { return s.held; });
    }

    double m_branchA[MaxCoefficients] = {};
    double m_branchB[MaxCoefficients] = {};
    int m_count = 0;
    double m_gain;
    int m_designSet = 0;
    std::vector<SChannel> m_channels;
};

} // namespace PluginsFilters
