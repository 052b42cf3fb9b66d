/*
 * Synthesises a looping four-bar pattern one frame at a time. Next derives the beat and bar from a
 * running frame counter, then mixes pad, bass, kick and hat. The counter, oscillator phases and
 * noise state persist between calls, so block sizes do not affect the samples, and a restart needs
 * a new object.
 */
#include "QuarvexBench/TestSignal.h"

#include <cmath>

namespace QuarvexBench {

namespace {

constexpr double TwoPi = 6.283185307179586;

// Equal temperament around note 69 at 440 Hz: note 57 is twelve semitones lower, so 220 Hz.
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

CTestSignal::CTestSignal(int sampleRate, int channels) : m_rate(sampleRate), m_channels(channels) {}

// The state must never be zero, since shifts and XORs would then yield zero forever.
uint32_t CTestSignal::NextNoise() {
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    return m_noise;
}

void CTestSignal::Next(float *samples, int64_t frames) {
    // Two beats per second, a chord per bar of four beats.
    static const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    static const int bass[4] = {33, 29, 36, 31};
    const double beat = m_rate / 2.0;
    for (int64_t k = 0; k < frames; ++k, ++m_frame) {
        const int64_t f = m_frame;
        // At 44100 Hz a beat is 22050 frames, so frame 88200 is beat 4 and starts bar 1.
        const int64_t beatIndex = static_cast<int64_t>(f / beat);
        const double inBeat = (f - beatIndex * beat) / m_rate;
        const int bar = static_cast<int>((beatIndex / 4) % 4);

        double pad = 0.0;
        for (int v = 0; v < 3; ++v) {
            m_chordPhase[v] += NoteFrequency(chords[bar][v]) / m_rate;
            // Dropping whole cycles keeps precision over long signals and is inaudible, as Saw
            // uses only integer harmonics.
            m_chordPhase[v] -= std::floor(m_chordPhase[v]);
            pad += Saw(m_chordPhase[v]);
        }
        pad *= 0.12 * (0.6 + 0.4 * std::exp(-inBeat * 3.0));

        m_bassPhase += NoteFrequency(bass[bar]) / m_rate;
        m_bassPhase -= std::floor(m_bassPhase);
        const double low = 0.25 * std::sin(TwoPi * m_bassPhase) * std::exp(-inBeat * 2.0);

        // The kick sweeps down from 150 Hz on every beat.
        m_kickPhase = inBeat == 0.0 ? 0.0 : m_kickPhase + (50.0 + 100.0 * std::exp(-inBeat * 30.0)) / m_rate;
        const double kick = 0.35 * std::sin(TwoPi * m_kickPhase) * std::exp(-inBeat * 12.0);

        // High-passed noise on the off-beats.
        const double white = static_cast<double>(NextNoise()) * (2.0 / 4294967295.0) - 1.0;
        const double hatInput = white - m_hatState;
        m_hatState = white;
        // Zero at 0.25 s into the beat, where the hat is therefore loudest.
        const double offBeat = std::fmod(inBeat + 0.25, 0.5);
        const double hat = 0.08 * hatInput * std::exp(-offBeat * 40.0);

        const double left = pad * 1.1 + low + kick + hat * 0.6;
        const double right = pad * 0.9 + low + kick + hat * 1.3;
        if (m_channels == 1) {
            samples[k] = static_cast<float>(0.5 * (left + right));
        } else {
            samples[2 * k] = static_cast<float>(left);
            samples[2 * k + 1] = static_cast<float>(right);
        }
    }
}

} // namespace QuarvexBench
