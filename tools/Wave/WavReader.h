#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <string>

namespace Wave {

// Reads the audio of a RIFF/WAVE stream block by block, as interleaved floats or as the file's own
// sample bytes: one or two channels of 8-bit PCM (unsigned, centred on 128, scaled by 1/127),
// 16-bit PCM (scaled by 1/32767) or 32-bit IEEE float, from a plain or extensible format record. Anything else is
// refused at Open with a message, and so is a chunk whose size runs past the end of the stream. The stream must be
// seekable.
class CWavReader {
public:
    // What Open found wrong: a file that is not RIFF/WAVE at all, one that is damaged or cut short,
    // or a sound file whose encoding, channel count or sample rate this reader does not take.
    enum class TFault { kNone, kNotWave, kDamaged, kEncoding, kChannels, kSampleRate };

    bool Open(const std::string &path);
    // The stream is borrowed and must outlive the reader.
    bool Open(std::istream &stream);

    int GetChannels() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    int64_t GetFramesCount() const { return m_frames; }
    int GetBitsPerSample() const { return m_bits; }
    bool IsFloat() const { return m_float; }
    // The format chunk's encoding (1 PCM, 3 IEEE float, else a compressed one). It and the bits per
    // sample are kept when Open refused the encoding, to say what a conversion would keep.
    int GetFormatTag() const { return m_tag; }
    int GetBlockAlign() const { return m_channels * m_bits / 8; }
    // Up to frames frames into samples (room for frames * channels); returns how many were read,
    // 0 at the end or after a failure (GetError then says what failed).
    int64_t Read(float *samples, int64_t frames);
    // The same, as the file stores them: frames * GetBlockAlign() little-endian bytes.
    int64_t ReadRaw(uint8_t *bytes, int64_t frames);
    // Empty while nothing failed.
    const std::string &GetError() const { return m_error; }
    TFault GetFault() const { return m_fault; }

private:
    bool Fail(const std::string &error, TFault fault = TFault::kDamaged);
    bool ReadHeader();

    std::ifstream m_file;
    std::istream *m_stream = nullptr;
    std::string m_error;
    TFault m_fault = TFault::kNone;
    bool m_float = false;
    int m_tag = 0;
    int m_channels = 0;
    int m_bits = 0;
    int m_sampleRate = 0;
    int64_t m_frames = 0;
    int64_t m_framesLeft = 0;
};

} // namespace Wave
