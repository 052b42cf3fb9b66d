/*
 * Writes a header with zero sizes, then the samples, and goes back at Close to fill the sizes in.
 * Write converts floats into m_bytes and hands them to WriteRaw, which checks the size limit and
 * counts the bytes and frames that Close needs. The first error after Open stays in m_error and
 * blocks further writes and the completion of the header, but Close still closes a file opened by
 * path.
 */
#include "Wave/WavWriter.h"

#include "Wave/WavFormat.h"

#include <cmath>
#include <cstring>

namespace Wave {

using namespace WavFormat;

namespace {

// The sizes are 32-bit fields: the data stops short of 4 GiB, less the header.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFu - 64;

// Float files carry a fact chunk (the frame count), as the format asks of non-PCM data.
constexpr int PCMHeaderBytes = 44;
// The 44 bytes of a PCM header, 2 for the empty extension's size and 12 for the fact chunk.
constexpr int FloatHeaderBytes = 58;
// 12 bytes of RIFF header, 8 + 18 of format chunk, and the fact chunk's own name and size: 12 + 26
// + 8 = 46.
constexpr int FactFramesOffset = 46;

int SampleBytes(CWavWriter::TFormat format) {
    return format == CWavWriter::TFormat::kPCM8 ? 1 : format == CWavWriter::TFormat::kPCM16 ? 2 : 4;
}

} // namespace

bool CWavWriter::Open(const std::string &path, int channels, int sampleRate, TFormat format) {
    // An existing file is emptied here, so any comparison of path with an input has to come before
    // this call.
    m_file.open(path, std::ios::binary | std::ios::trunc);
    if (!m_file)
        return Fail("cannot write " + path);
    if (!Open(m_file, channels, sampleRate, format))
        return Fail(path + ": " + m_error);
    return true;
}

bool CWavWriter::Open(std::ostream &stream, int channels, int sampleRate, TFormat format) {
    m_stream = &stream;
    m_error.clear();
    m_format = format;
    m_channels = channels;
    m_frames = 0;
    m_dataBytes = 0;
    if (channels < 1 || channels > 2 || sampleRate <= 0)
        return Fail("mono or stereo audio at a positive rate is needed");

    const bool pcm = format != TFormat::kFloat32;
    const auto bytesPerSample = static_cast<uint16_t>(BytesPerSample());
    // Sized for the longer float header; a PCM one uses the first 44 bytes.
    uint8_t header[FloatHeaderBytes];
    uint8_t *p = header;
    std::memcpy(p, "RIFF", 4);
    // This size, the fact chunk's frame count and the data size stay zero until Close. It finds
    // them by fixed offsets, so a change of layout here must change the constants above too.
    p = Put32(p + 4, 0);
    std::memcpy(p, "WAVEfmt ", 8);
    p = Put32(p + 8, pcm ? 16 : 18);
    p = Put16(p, pcm ? kPCM : kFloat);
    p = Put16(p, static_cast<uint16_t>(channels));
    p = Put32(p, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz stereo at 16 bits gives 48000 * 4 = 192000.
    p = Put32(p, static_cast<uint32_t>(sampleRate) * static_cast<uint32_t>(channels * bytesPerSample));
    p = Put16(p, static_cast<uint16_t>(channels * bytesPerSample));
    p = Put16(p, static_cast<uint16_t>(8 * bytesPerSample));
    if (!pcm) {
        p = Put16(p, 0);
        std::memcpy(p, "fact", 4);
        p = Put32(p + 4, 4);
        p = Put32(p, 0);
    }
    std::memcpy(p, "data", 4);
    p = Put32(p + 4, 0);
    if (!stream.write(reinterpret_cast<const char *>(header), p - header))
        return Fail("cannot write the header");
    return true;
}

bool CWavWriter::Write(const float *samples, int64_t frames) {
    // Also refuses writes after Close, which clears m_stream.
    if (m_stream == nullptr || !m_error.empty())
        return false;
    if (frames <= 0)
        return true;
    // Floats go out as they are, neither clipped nor checked for NaN.
    if (m_format == TFormat::kFloat32 && HostIsLittleEndian())
        return WriteRaw(reinterpret_cast<const uint8_t *>(samples), frames);
    const size_t count = static_cast<size_t>(frames) * m_channels;
    // The buffer is a member so that its memory is reused from block to block.
    m_bytes.resize(count * BytesPerSample());
    uint8_t *p = m_bytes.data();
    if (m_format == TFormat::kFloat32) {
        for (size_t k = 0; k < count; ++k) {
            uint32_t word;
            std::memcpy(&word, samples + k, sizeof(float));
            Put32(p + 4 * k, word);
        }
        return WriteRaw(m_bytes.data(), frames);
    }
    for (size_t k = 0; k < count; ++k) {
        const float value = samples[k];
        // NaN fails both comparisons and stays NaN, which the test of clipped against itself then
        // detects; an infinity becomes 1 or -1. In 8 bits, 0.5 gives 63.5, rounded to 64 and
        // stored as 192.
        const float clipped = value > 1.0f ? 1.0f : value < -1.0f ? -1.0f : value;
        // NaN is written as silence.
        if (m_format == TFormat::kPCM8) {
            *p++ = static_cast<uint8_t>(128 + (clipped == clipped ? std::lround(clipped * 127.0f) : 0));
        } else {
            // Full scale is symmetric: -1 becomes -32767, and -32768 is never produced.
            const long rounded = clipped == clipped ? std::lround(clipped * 32767.0f) : 0;
            p = Put16(p, static_cast<uint16_t>(static_cast<int16_t>(rounded)));
        }
    }
    return WriteRaw(m_bytes.data(), frames);
}

bool CWavWriter::WriteRaw(const uint8_t *bytes, int64_t frames) {
    if (m_stream == nullptr || !m_error.empty())
        return false;
    if (frames <= 0)
        return true;
    const uint64_t size = static_cast<uint64_t>(frames) * m_channels * BytesPerSample();
    // Checked before writing, so a block that does not fit is refused whole and the counts still
    // match the stream.
    if (m_dataBytes + size > MaxDataBytes)
        return Fail("too long for a WAVE file");
    if (!m_stream->write(reinterpret_cast<const char *>(bytes), static_cast<std::streamsize>(size)))
        return Fail("cannot write the samples");
    m_dataBytes += size;
    m_frames += frames;
    return true;
}

int CWavWriter::BytesPerSample() const {
    return SampleBytes(m_format);
}

// Rounds down to whole frames: 4294967231 / 4 = 1073741807 for 16-bit stereo. The channel count
// divides, so it must not be zero.
int64_t CWavWriter::MaxFrames(int channels, TFormat format) {
    return static_cast<int64_t>(MaxDataBytes / (static_cast<uint64_t>(channels) * SampleBytes(format)));
}

bool CWavWriter::Close() {
    if (m_stream == nullptr)
        return Fail("nothing was opened");
    if (m_error.empty()) {
        const bool pcm = m_format != TFormat::kFloat32;
        const int header = pcm ? PCMHeaderBytes : FloatHeaderBytes;
        uint8_t field[4];
        std::ostream &out = *m_stream;
        // A chunk of odd length is followed by a pad byte, which the RIFF size counts and the
        // data size does not.
        const uint64_t pad = m_dataBytes & 1;
        // The position is still just after the last sample, so the pad has to be written before
        // the seeks below.
        if (pad)
            out.put('\0');
        // Counts everything after the first 8 bytes: 5 bytes of 8-bit data give 44 - 8 + 5 + 1 =
        // 42. The limit in WriteRaw keeps the sum within 32 bits.
        Put32(field, static_cast<uint32_t>(header - 8 + m_dataBytes + pad));
        // The offsets count from the start of the stream, so a borrowed stream must have been at
        // its start when Open wrote the header.
        out.seekp(4).write(reinterpret_cast<const char *>(field), 4);
        if (!pcm) {
            Put32(field, static_cast<uint32_t>(m_frames));
            out.seekp(FactFramesOffset).write(reinterpret_cast<const char *>(field), 4);
        }
        Put32(field, static_cast<uint32_t>(m_dataBytes));
        // The data size is the header's last field, at offset 40 for PCM and 54 for float.
        out.seekp(header - 4).write(reinterpret_cast<const char *>(field), 4);
        out.seekp(0, std::ios::end);
        // Brings out errors of buffered writes before the state is tested.
        out.flush();
        if (!out)
            Fail("cannot complete the header");
    }
    // Runs after an earlier failure too, to release the file; the first error is kept.
    if (m_file.is_open()) {
        m_file.close();
        if (m_file.fail() && m_error.empty())
            Fail("cannot close the file");
    }
    m_stream = nullptr;
    return m_error.empty();
}

bool CWavWriter::Fail(const std::string &error) {
    m_error = error;
    return false;
}

} // namespace Wave
