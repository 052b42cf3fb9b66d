#pragma once

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace Wave {

// Writes interleaved float audio, or sample bytes already in the file's encoding, as a RIFF/WAVE
// stream, block by block: one or two channels of 8-bit PCM (clipped, scaled by 127, rounded and
// centred on 128), 16-bit PCM (clipped to full scale, scaled by 32767 and rounded) or 32-bit IEEE
// float. The sizes in the header, and the pad byte after data of odd length, are written by Close,
// which needs a seekable stream.
class CWavWriter {
public:
    enum class TFormat { kPCM8, kPCM16, kFloat32 };

    CWavWriter() = default;
    CWavWriter(const CWavWriter &) = delete;
    CWavWriter &operator=(const CWavWriter &) = delete;

    bool Open(const std::string &path, int channels, int sampleRate, TFormat format);
    // The stream is borrowed and must outlive the writer.
    bool Open(std::ostream &stream, int channels, int sampleRate, TFormat format);
    bool Write(const float *samples, int64_t frames);
    // frames * channels samples of the format's size, little-endian.
    bool WriteRaw(const uint8_t *bytes, int64_t frames);
    // Completes the header; false when anything failed since Open.
    bool Close();
    // Empty while nothing failed.
    const std::string &GetError() const { return m_error; }
    // The most frames a file of the channels and format holds: its sizes are 32-bit fields.
    static int64_t MaxFrames(int channels, TFormat format);

private:
    bool Fail(const std::string &error);
    int BytesPerSample() const;

    std::ofstream m_file;
    std::ostream *m_stream = nullptr;
    std::string m_error;
    TFormat m_format = TFormat::kFloat32;
    int m_channels = 0;
    int64_t m_frames = 0;
    uint64_t m_dataBytes = 0;
    std::vector<uint8_t> m_bytes;
};

} // namespace Wave
