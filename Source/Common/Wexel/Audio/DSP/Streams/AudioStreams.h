#pragma once

#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/Containers/Vector.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

// An array of streams seen as a stream vector: the plug-in wrapper's channels over the host's
// buffers. Indexes are not tested.
class CAudioStreams : public Containers::IVector<IAudioStream> {
public:
    // count default streams (no buffer).
    explicit CAudioStreams(int count);
    // Wraps an array of count streams, deleted with the vector when owned; a null array counts 0.
    CAudioStreams(int count, CAudioStream *streams, bool ownsStreams);
    // count streams, each owning samplesPerChannel zeros.
    CAudioStreams(int count, int32_t samplesPerChannel);
    // count streams borrowing the channel buffers, each of samplesPerChannel samples, stride 1.
    CAudioStreams(float *const *channelBuffers, int count, int32_t samplesPerChannel = 0);
    CAudioStreams(const CAudioStreams &) = delete;
    CAudioStreams &operator=(const CAudioStreams &) = delete;
    ~CAudioStreams() override;

    int GetCount() const override { return m_count; }
    const IAudioStream &GetAt(int index) const override { return m_streams[index]; }
    IAudioStream &GetAt(int index) override { return m_streams[index]; }
    CAudioStream &operator[](int index) { return m_streams[index]; }

    // Points every stream at its channel buffer (samplesPerChannel samples, stride 1, borrowed).
    void SetChannelBuffers(float *const *channelBuffers, int32_t samplesPerChannel);

private:
    CAudioStream *m_streams;
    int m_count;
    bool m_ownsStreams;
};

// One stream seen as a vector of one: every index gives it. Without a stream the count is 0.
class CAudioStreamToStreams : public Containers::IVector<IAudioStream> {
public:
    explicit CAudioStreamToStreams(IAudioStream *stream = nullptr, bool ownsStream = false)
        : m_stream(stream), m_ownsStream(ownsStream) {}
    CAudioStreamToStreams(const CAudioStreamToStreams &) = delete;
    CAudioStreamToStreams &operator=(const CAudioStreamToStreams &) = delete;
    ~CAudioStreamToStreams() override;

    int GetCount() const override { return m_stream != nullptr ? 1 : 0; }
    const IAudioStream &GetAt(int) const override { return *m_stream; }
    IAudioStream &GetAt(int) override { return *m_stream; }

private:
    IAudioStream *m_stream;
    bool m_ownsStream;
};

} // namespace Wexel::Audio::DSP
