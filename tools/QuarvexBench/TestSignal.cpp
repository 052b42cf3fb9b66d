#include "QuarvexBench/TestSignal.h"

#include <cmath>

namespace QuarvexBench {

namespace {

constexpr double TwoPi = 6.283185307179586;

// xorshift32: the same sequence everywhere, unlike the standard distributions.
class CNoise {
public:
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) * (2.0 / 4294967295.0) - 1.0;
    }

private:
    uint32_t m_state = 0x9E3779B9u;
};

double NoteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A band-limited saw of a few harmonics at phase p (cycles).
double Saw(double p) {
    double v = 0.0;
    for (int h = 1; h <= 6; ++h)
        v += std::sin(TwoPi * h * p) / h;
    return v * 0.55;
}

} // namespace

std::vector<float> MakeTestSignal(double seconds, int sampleRate, int channels) {
    if (channels < 1 || channels > 2 || sampleRate <= 0 || !(seconds > 0.0))
        return {};
    const int64_t frames = static_cast<int64_t>(seconds * sampleRate);
    std::vector<float> samples(static_cast<size_t>(frames * channels));

    // Two beats per second, a chord per bar of four beats.
    static const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    static const int bass[4] = {33, 29, 36, 31};
    const double rate = sampleRate;
    const double beat = rate / 2.0;
    double chordPhase[3] = {};
    double bassPhase = 0.0;
    double kickPhase = 0.0;
    double hatState = 0.0;
    CNoise noise;

    for (int64_t f = 0; f < frames; ++f) {
        const int64_t beatIndex = static_cast<int64_t>(f / beat);
        const double inBeat = (f - beatIndex * beat) / rate;
        const int bar = static_cast<int>((beatIndex / 4) % 4);

        double pad = 0.0;
        for (int v = 0; v < 3; ++v) {
            chordPhase[v] += NoteFrequency(chords[bar][v]) / rate;
            chordPhase[v] -= std::floor(chordPhase[v]);
            pad += Saw(chordPhase[v]);
        }
        pad *= 0.12 * (0.6 + 0.4 * std::exp(-inBeat * 3.0));

        bassPhase += NoteFrequency(bass[bar]) / rate;
        bassPhase -= std::floor(bassPhase);
        const double low = 0.25 * std::sin(TwoPi * bassPhase) * std::exp(-inBeat * 2.0);

        // The kick sweeps down from 150 Hz on every beat.
        kickPhase = inBeat == 0.0 ? 0.0 : kickPhase + (50.0 + 100.0 * std::exp(-inBeat * 30.0)) / rate;
        const double kick = 0.35 * std::sin(TwoPi * kickPhase) * std::exp(-inBeat * 12.0);

        // High-passed noise on the off-beats.
        const double white = noise.Next();
        const double hatInput = white - hatState;
        hatState = white;
        const double offBeat = std::fmod(inBeat + 0.25, 0.5);
        const double hat = 0.08 * hatInput * std::exp(-offBeat * 40.0);

        const double left = pad * 1.1 + low + kick + hat * 0.6;
        const double right = pad * 0.9 + low + kick + hat * 1.3;
        if (channels == 1) {
            samples[static_cast<size_t>(f)] = static_cast<float>(0.5 * (left + right));
        } else {
            samples[static_cast<size_t>(2 * f)] = static_cast<float>(left);
            samples[static_cast<size_t>(2 * f + 1)] = static_cast<float>(right);
        }
    }
    return samples;
}

} // namespace QuarvexBench
