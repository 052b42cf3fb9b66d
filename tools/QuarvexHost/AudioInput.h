#pragma once

#include <cstdint>
#include <vector>

namespace QuarvexHost {

// Audio a source plays into a graph, in the file's own encoding, read in the blocks it delivers.
class IAudioInput {
public:
    virtual int64_t Frames() const = 0;
    // The frames from the first on into destination (frames times the block alignment in bytes);
    // false when they cannot be read.
    virtual bool Read(int64_t first, int64_t frames, uint8_t *destination) const = 0;
    virtual ~IAudioInput() = default;
};

// Audio held in memory by the caller, who keeps it while the input is used.
class CMemoryAudioInput : public IAudioInput {
public:
    CMemoryAudioInput(const std::vector<uint8_t> &samples, int blockAlign)
        : m_samples(samples), m_blockAlign(blockAlign) {}

    int64_t Frames() const override;
    bool Read(int64_t first, int64_t frames, uint8_t *destination) const override;

private:
    const std::vector<uint8_t> &m_samples;
    int m_blockAlign;
};

} // namespace QuarvexHost
