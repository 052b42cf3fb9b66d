/*
 * Walks the chunks of a RIFF/WAVE stream up to its data, checks the format, and then hands out
 * frames from there. Both forms of Open end in ReadHeader, which leaves the stream at the first
 * sample byte; Read and ReadRaw go on from that position, so nothing else may move the stream
 * between calls. Read gets its bytes through ReadRaw, which keeps the count of frames left. A
 * failure sets that count to zero, so later reads return 0.
 */
#include "Wave/WavReader.h"

#include "Wave/WavFormat.h"

#include <cstring>

namespace Wave {

using namespace WavFormat;

namespace {

// A chunk's four-byte name as text: printable characters as they are, any other byte as \xNN.
std::string ChunkNameText(const uint8_t *name) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int k = 0; k < 4; ++k) {
        if (name[k] >= 0x20 && name[k] < 0x7F) {
            text += static_cast<char>(name[k]);
        } else {
            // The high half of the byte comes first: 0xE9 becomes \xE9.
            text += {'\\', 'x', kDigits[name[k] >> 4], kDigits[name[k] & 15]};
        }
    }
    return text;
}

} // namespace

bool CWavReader::Open(const std::string &path) {
    m_file.open(path, std::ios::binary);
    if (!m_file)
        return Fail("cannot open " + path);
    if (!Open(m_file))
        return Fail(path + ": " + m_error);
    return true;
}

bool CWavReader::Open(std::istream &stream) {
    m_stream = &stream;
    m_error.clear();
    m_fault = TFault::kNone;
    m_tag = 0;
    m_channels = 0;
    m_bits = 0;
    m_sampleRate = 0;
    m_frames = m_framesLeft = 0;
    return ReadHeader();
}

// Returns false so that a caller can fail and return in one statement. Clearing m_framesLeft is
// what stops later reads.
bool CWavReader::Fail(const std::string &error, TFault fault) {
    m_error = error;
    m_fault = fault;
    m_framesLeft = 0;
    return false;
}

bool CWavReader::ReadHeader() {
    std::istream &in = *m_stream;
    // The stream's real length is the bound for every chunk below; the size field in the RIFF
    // header is not consulted.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || !in)
        return Fail("cannot seek in the stream");

    uint8_t head[12];
    if (size < 12 || !in.read(reinterpret_cast<char *>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return Fail("not a RIFF/WAVE file", TFault::kNotWave);

    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    bool hasFormat = false;
    uint32_t dataBytes = 0;
    // Offset of the current chunk's header; the first one follows the 12 bytes just read.
    std::streamoff pos = 12;
    for (;;) {
        uint8_t chunk[8];
        if (size - pos < 8 || !in.read(reinterpret_cast<char *>(chunk), 8))
            return Fail(hasFormat ? "no data chunk" : "no format chunk");
        const uint32_t chunkSize = Get32(chunk + 4);
        const std::streamoff available = size - pos - 8;
        const std::string name(reinterpret_cast<const char *>(chunk), 4);
        // The check above leaves available at zero or more. Refusing the size here means the data
        // chunk is known to be complete before any sample is read.
        if (chunkSize > available)
            return Fail("chunk '" + ChunkNameText(chunk) + "' claims " + std::to_string(chunkSize) +
                        " bytes, the file holds " + std::to_string(available));
        if (name == "data") {
            if (!hasFormat)
                return Fail("data chunk before the format chunk");
            // The scan stops with the stream at the first sample; chunks after the data are not
            // looked at.
            dataBytes = chunkSize;
            break;
        }
        if (name == "fmt ") {
            if (chunkSize < 16)
                return Fail("format chunk too short");
            // A plain record of 16 or 18 bytes fills only the start, and the rest stays zero.
            // Bytes past 40 are passed over by the seek to the next chunk.
            uint8_t body[40] = {};
            if (!in.read(reinterpret_cast<char *>(body), chunkSize < 40 ? chunkSize : 40))
                return Fail("cannot read the format chunk");
            format = Get16(body);
            channels = Get16(body + 2);
            sampleRate = Get32(body + 4);
            blockAlign = Get16(body + 12);
            bits = Get16(body + 14);
            if (format == kExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (chunkSize < 40)
                    return Fail("extensible format chunk too short");
                format = Get16(body + 24);
            }
            hasFormat = true;
        }
        // Chunks are padded to an even size.
        pos += 8 + static_cast<std::streamoff>(chunkSize) + (chunkSize & 1);
        // An odd-sized last chunk without its pad byte puts pos one past size; the difference is
        // then -1, and the scan ends before seeking there.
        if (size - pos < 8)
            return Fail(hasFormat ? "no data chunk" : "no format chunk");
        if (!in.seekg(pos))
            return Fail("cannot seek in the stream");
    }

    // Stored ahead of the checks: after them, a refused encoding would leave both at the zeros
    // Open set.
    m_tag = format;
    m_bits = bits;
    if (format != kPCM && format != kFloat)
        return Fail("sample format " + std::to_string(format) + " is not supported (PCM or IEEE float only)",
                    TFault::kEncoding);
    if ((format == kPCM && bits != 8 && bits != 16) || (format == kFloat && bits != 32))
        return Fail(std::to_string(bits) + "-bit " + (format == kPCM ? "PCM" : "float") +
                        " is not supported (8-bit or 16-bit PCM or 32-bit float only)",
                    TFault::kEncoding);
    if (channels != 1 && channels != 2)
        return Fail(std::to_string(channels) + " channels are not supported (mono or stereo only)",
                    channels == 0 ? TFault::kDamaged : TFault::kChannels);
    if (sampleRate == 0 || sampleRate > 1000000)
        return Fail("sample rate " + std::to_string(sampleRate) + " is out of range",
                    sampleRate == 0 ? TFault::kDamaged : TFault::kSampleRate);
    // Stereo 16-bit needs 2 * 16 / 8 = 4. With the channels and bits already checked, a matching
    // value is 1, 2, 4 or 8, so the divisions below cannot be by zero.
    if (blockAlign != channels * bits / 8)
        return Fail("block alignment " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                    " channel(s) of " + std::to_string(bits) + " bits");
    if (dataBytes % blockAlign != 0)
        return Fail("data chunk of " + std::to_string(dataBytes) + " bytes is not a whole number of frames");

    // Reached only when every check has passed. 4000 data bytes in frames of 4 give 1000 frames.
    m_float = format == kFloat;
    m_channels = channels;
    m_sampleRate = static_cast<int>(sampleRate);
    m_frames = m_framesLeft = dataBytes / blockAlign;
    return true;
}

// The file's bytes land in the samples' own memory and are converted there (32-bit float on a
// little-endian host needs nothing more): each sample is read before it is written, and the
// narrower formats are widened from the last sample down, so that no byte is overwritten before
// it is read.
int64_t CWavReader::Read(float *samples, int64_t frames) {
    if (samples == nullptr)
        return 0;
    // The caller's buffer has four bytes for each sample, enough for the file's one, two or four.
    uint8_t *bytes = reinterpret_cast<uint8_t *>(samples);
    // From here frames is what was really read; after a failure it is 0 and the loops below do
    // nothing.
    frames = ReadRaw(bytes, frames);
    const size_t count = static_cast<size_t>(frames) * m_channels;
    if (m_float && HostIsLittleEndian())
        return frames;
    if (m_float) {
        for (size_t k = 0; k < count; ++k) {
            const uint32_t word = Get32(bytes + 4 * k);
            std::memcpy(samples + k, &word, sizeof(float));
        }
    } else if (m_bits == 8) {
        // Byte 255 becomes 1.0, 128 becomes 0, and 0 becomes -128/127, slightly below -1. Testing
        // k before decrementing it ends the unsigned count at zero without wrapping.
        for (size_t k = count; k-- > 0;)
            samples[k] = static_cast<float>(static_cast<int>(bytes[k]) - 128) * (1.0f / 127.0f);
    } else {
        // Sample 1 comes from bytes 2 and 3 and goes to bytes 4 to 7. Going forward, writing
        // sample 0 to bytes 0 to 3 would destroy it first.
        for (size_t k = count; k-- > 0;)
            samples[k] = static_cast<float>(static_cast<int16_t>(Get16(bytes + 2 * k))) * (1.0f / 32767.0f);
    }
    return frames;
}

int64_t CWavReader::ReadRaw(uint8_t *bytes, int64_t frames) {
    // Keeps a read inside the data chunk, so that chunks after it are never taken for sound.
    if (frames > m_framesLeft)
        frames = m_framesLeft;
    // Before a successful Open no frames are left, so this also returns before m_stream, possibly
    // still null, is used.
    if (frames <= 0 || bytes == nullptr)
        return 0;
    const std::streamsize size = static_cast<std::streamsize>(frames) * GetBlockAlign();
    // A short read counts as no frames at all, though part of the buffer may have been filled.
    if (!m_stream->read(reinterpret_cast<char *>(bytes), size)) {
        Fail("the file ends inside its data");
        return 0;
    }
    m_framesLeft -= frames;
    return frames;
}

} // namespace Wave
