#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/AudioInput.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace QuarvexHost {

// The samples of a WAVE file, read from the file block by block as they are asked for: a long
// file costs neither the memory of its whole audio nor copies of it. The name is UTF-8.
class CWaveFileInput : public IAudioInput {
public:
    CWaveFileInput() = default;
    CWaveFileInput(const CWaveFileInput &) = delete;
    CWaveFileInput &operator=(const CWaveFileInput &) = delete;
    ~CWaveFileInput() override;

    // Reads the file's header; false with the reason in error for a file that cannot be opened or
    // holds no audio the host plays.
    bool Open(const std::string &path, std::string *error);
    const SAudioFormat &Format() const { return m_format; }

    int64_t Frames() const override { return m_frames; }
    bool Read(int64_t first, int64_t frames, uint8_t *destination) const override;

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    SAudioFormat m_format;
    int64_t m_dataStart = 0;
    int64_t m_frames = 0;
};

} // namespace QuarvexHost
