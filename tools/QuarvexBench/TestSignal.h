#pragma once

#include <cstdint>

namespace QuarvexBench {

// A deterministic, music-like test signal: a chord progression of bright tones, a bass line, a
// kick and hats made of noise, panned apart in stereo, peaking near -3 dBFS. The same rate and
// channels give the same samples on every machine, however the frames are asked for: a signal of
// hours is made a block at a time, in the memory of a block.
class CTestSignal {
public:
    // channels 1 or 2, sampleRate above 0.
    CTestSignal(int sampleRate, int channels);

    // The next frames, interleaved.
    void Next(float *samples, int64_t frames);

private:
    // xorshift32: the same sequence everywhere, unlike the standard distributions.
    uint32_t NextNoise();

    double m_rate;
    int m_channels;
    int64_t m_frame = 0;
    double m_chordPhase[3] = {};
    double m_bassPhase = 0.0;
    double m_kickPhase = 0.0;
    double m_hatState = 0.0;
    uint32_t m_noise = 0x9E3779B9u;
};

} // namespace QuarvexBench
