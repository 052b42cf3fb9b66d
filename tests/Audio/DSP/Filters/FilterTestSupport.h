#pragma once
// Helpers of the ready-made filters' tests: channels gathered from streams of any kind (views of
// interleaved buffers among them).

#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/Containers/Vector.h"

#include <vector>

namespace DSPTest {

// Borrowed streams seen as one channel list.
class CStreamList : public Wexel::Containers::IVector<Wexel::Audio::DSP::IAudioStream> {
public:
    CStreamList(std::initializer_list<Wexel::Audio::DSP::IAudioStream *> streams) : m_streams(streams) {}

    int GetCount() const override { return static_cast<int>(m_streams.size()); }
    const Wexel::Audio::DSP::IAudioStream &GetAt(int index) const override { return *m_streams[index]; }
    Wexel::Audio::DSP::IAudioStream &GetAt(int index) override { return *m_streams[index]; }

private:
    std::vector<Wexel::Audio::DSP::IAudioStream *> m_streams;
};

} // namespace DSPTest
