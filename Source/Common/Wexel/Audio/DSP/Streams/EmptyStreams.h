#pragma once

#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/Containers/Vector.h"

namespace Wexel::Audio::DSP {

// A stream of n samples without a buffer: one value repeated (stride 0), silent while it is 0.
class CEmptyStream : public IAudioStream {
public:
    explicit CEmptyStream(int32_t samplesCount = 0) : m_samplesCount(samplesCount) {}

    float *GetSamples() override { return &m_sample; }
    const float *GetConstSamples() const override { return &m_sample; }
    int32_t GetSamplesCount() const override { return m_samplesCount; }
    int32_t GetStride() const override { return 0; }
    bool IsSilent() const override { return m_sample == 0.0f; }
    void SetSilent(bool silent) override;

    void SetSamplesCount(int32_t count) { m_samplesCount = count; }

private:
    float m_sample = 0.0f;
    int32_t m_samplesCount;
};

// count silent channels of n samples, all one shared stream: the input of a silent block. Lives
// on the stack for one call.
class CEmptyStreams : public Containers::IVector<IAudioStream> {
public:
    CEmptyStreams(int count, int samplesCount) : m_count(count < 0 ? 0 : count), m_stream(samplesCount) {}

    int GetCount() const override { return m_count; }
    const IAudioStream &GetAt(int) const override { return m_stream; }
    IAudioStream &GetAt(int) override { return m_stream; }

    void SetSamplesCount(int32_t count) { m_stream.SetSamplesCount(count); }

private:
    int m_count;
    CEmptyStream m_stream;
};

} // namespace Wexel::Audio::DSP
