#pragma once
// Streams for DSP tests: owned channels filled from lists, interleaved views, and readers that
// give a channel's samples back as a plain vector.

#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"

#include <cstdint>
#include <vector>

namespace DSPTest {

using Wexel::Audio::DSP::CDynamicAudioStream;
using Wexel::Audio::DSP::CDynamicAudioStreams;
using Wexel::Audio::DSP::IAudioStream;

// A channel over samples it does not own, with any stride: an interleaved host buffer or a
// constant (stride 0).
class CViewStream : public IAudioStream {
public:
    CViewStream(float *samples, int32_t count, int32_t stride) : m_samples(samples), m_count(count), m_stride(stride) {}

    float *GetSamples() override {
        m_silent = false;
        return m_samples;
    }
    const float *GetConstSamples() const override { return m_samples; }
    int32_t GetSamplesCount() const override { return m_count; }
    int32_t GetStride() const override { return m_stride; }
    bool IsSilent() const override { return m_silent; }
    void SetSilent(bool silent) override { m_silent = silent; }

private:
    float *m_samples;
    int32_t m_count;
    int32_t m_stride;
    bool m_silent = false;
};

inline void Fill(CDynamicAudioStream &stream, const std::vector<float> &samples) {
    stream.SetSamplesCount(static_cast<int32_t>(samples.size()));
    float *target = stream.GetSamples();
    for (size_t k = 0; k < samples.size(); ++k)
        target[k] = samples[k];
}

inline CDynamicAudioStreams MakeStreams(const std::vector<std::vector<float>> &channels) {
    CDynamicAudioStreams streams(static_cast<int>(channels.size()));
    for (size_t i = 0; i < channels.size(); ++i)
        Fill(streams[static_cast<int>(i)], channels[i]);
    return streams;
}

// n samples of a stream as a reader sees them: zeros when it is flagged silent.
inline std::vector<float> Read(const IAudioStream &stream, int32_t n = -1) {
    if (n < 0)
        n = stream.GetSamplesCount();
    std::vector<float> samples(n, 0.0f);
    const float *source = stream.GetConstSamples();
    if (stream.IsSilent() || source == nullptr)
        return samples;
    for (int32_t k = 0; k < n; ++k)
        samples[k] = source[k * stream.GetStride()];
    return samples;
}

// The samples in the buffer itself, whatever the flag says.
inline std::vector<float> Raw(const IAudioStream &stream) {
    const float *source = stream.GetConstSamples();
    std::vector<float> samples(stream.GetSamplesCount());
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = source[k * stream.GetStride()];
    return samples;
}

} // namespace DSPTest
