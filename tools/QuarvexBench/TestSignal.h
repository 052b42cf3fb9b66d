#pragma once

#include <cstdint>
#include <vector>

namespace QuarvexBench {

// A deterministic, music-like test signal: a chord progression of bright tones, a bass line, a
// kick and hats made of noise, panned apart in stereo, peaking near -3 dBFS. The same arguments
// give the same samples on every machine. Interleaved, channels 1 or 2.
std::vector<float> MakeTestSignal(double seconds, int sampleRate, int channels);

} // namespace QuarvexBench
