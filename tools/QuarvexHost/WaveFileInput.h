#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/AudioInput.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QuarvexHost {

// The samples of a WAVE file, read from the file block by block as they are asked for: a long
// file costs neither the memory of its whole audio nor copies of it. Blocks of 64 KiB or more go
// from the file straight into the caller's memory; smaller ones come from a megabyte read ahead in
// one call into the system, which costs as much as copying a few pages. The name is UTF-8.
class CWaveFileInput : public IAudioInput {
public:
    CWaveFileInput() = default;
    CWaveFileInput(const CWaveFileInput &) = delete;
    CWaveFileInput &operator=(const CWaveFileInput &) = delete;
    ~CWaveFileInput() override;

    // Reads the file's header; false with the reason and what to do in error for a file that cannot
    // be opened or holds no audio the host plays. unsupported tells a sound WAVE file in an encoding,
    // channel count or rate the host does not take (the user's choice of file) from one that is not
    // a WAVE file or is damaged.
    bool Open(const std::string &path, std::string *error, bool *unsupported);
    const SAudioFormat &Format() const { return m_format; }

    int64_t Frames() const override { return m_frames; }
    bool Read(int64_t first, int64_t frames, uint8_t *destination) const override;

private:
    bool ReadFromFile(int64_t first, int64_t frames, uint8_t *destination) const;

    HANDLE m_file = INVALID_HANDLE_VALUE;
    SAudioFormat m_format;
    int64_t m_dataStart = 0;
    int64_t m_frames = 0;
    // The frames read ahead, from m_aheadFirst on: a cache of the file that reading fills.
    mutable std::vector<uint8_t> m_ahead;
    mutable int64_t m_aheadFirst = 0;
    mutable int64_t m_aheadFrames = 0;
};

} // namespace QuarvexHost
