/*
 * Gives access by frame number to the sample bytes of a WAVE file through one Win32 handle. Open
 * wraps the handle in a small stream buffer so that the WAV reader can parse the header, then
 * keeps the format, the frame count and the byte offset where the samples begin. Read turns frame
 * numbers into offsets from there, taking large requests directly from the file and small ones
 * from a cached window. Read moves the file pointer and may replace the window although it is
 * const, so calls on one object must not overlap.
 */
#include "QuarvexHost/WaveFileInput.h"

#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/UserFiles.h"

#include "Wave/WavFormat.h"
#include "Wave/WavReader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <streambuf>

namespace QuarvexHost {

namespace {

// A seekable, buffered input stream over an open file, for the reader of the header: it moves the
// file's pointer, which Read sets again for every block.
class CFileReadBuffer : public std::streambuf {
public:
    // The empty get area makes the first read call underflow. m_position starts at 0, so the
    // handle must still stand at the start of the file.
    explicit CFileReadBuffer(HANDLE file) : m_file(file) { setg(m_bytes, m_bytes, m_bytes); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        DWORD done = 0;
        if (!ReadFile(m_file, m_bytes, sizeof m_bytes, &done, nullptr) || done == 0) {
            return traits_type::eof();
        }
        m_position += done;
        setg(m_bytes, m_bytes, m_bytes + done);
        return traits_type::to_int_type(*gptr());
    }

    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override {
        if (!(which & std::ios_base::in)) {
            return pos_type(off_type(-1));
        }
        // The file's pointer stands past what the buffer still holds.
        const off_type current = m_position - (egptr() - gptr());
        // tellg arrives here as a move by zero from the current place; answering it at once keeps
        // the buffered bytes.
        if (direction == std::ios_base::cur && offset == 0) {
            return pos_type(current);
        }
        LARGE_INTEGER distance{};
        // The handle runs ahead of the stream's own position, so a relative move is made absolute:
        // after one fill of 4096 bytes with 44 consumed, current is 4096 - 4052 = 44, and skipping
        // 100 more goes to 144. An offset from the end is passed on unchanged.
        distance.QuadPart = direction == std::ios_base::cur ? current + offset : offset;
        LARGE_INTEGER position{};
        if (!SetFilePointerEx(m_file, distance, &position, direction == std::ios_base::end ? FILE_END : FILE_BEGIN)) {
            return pos_type(off_type(-1));
        }
        m_position = position.QuadPart;
        // Bytes buffered from the old place are dropped, so that the next read fills from the new
        // one.
        setg(m_bytes, m_bytes, m_bytes);
        return pos_type(m_position);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    HANDLE m_file;
    off_type m_position = 0;
    char m_bytes[4096];
};

// What a conversion of the refused encoding to 32-bit float keeps: a float's 24 significant bits
// hold any PCM sample of up to 24 bits exactly; sox rounds wider samples to 24 bits, and clips
// floats beyond full scale.
std::string WhatFloatKeeps(const Wave::CWavReader &reader) {
    const bool pcm = reader.GetFormatTag() == Wave::WavFormat::kPCM;
    const bool wideFloat = reader.GetFormatTag() == Wave::WavFormat::kFloat && reader.GetBitsPerSample() > 32;
    if (pcm && reader.GetBitsPerSample() <= 24) {
        return ", without loss";
    }
    if (pcm) {
        return ", which rounds each sample to 24 bits";
    }
    if (wideFloat) {
        return ", which rounds each sample to 24 significant bits and clips those beyond full scale (sox says how"
               " many)";
    }
    return "";
}

// What to do about a file that the reader refused.
std::string Remedy(const Wave::CWavReader &reader) {
    using TFault = Wave::CWavReader::TFault;
    switch (reader.GetFault()) {
    case TFault::kNotWave:
        return "give a WAVE file (sox IN OUT.wav makes one of most sound files)";
    case TFault::kEncoding:
        return "convert it first (sox IN.wav -e floating-point -b 32 OUT.wav makes it 32-bit float" +
               WhatFloatKeeps(reader) + ")";
    case TFault::kChannels:
        return "mix it down first (sox IN.wav -c 2 OUT.wav makes it stereo)";
    case TFault::kSampleRate:
        return "resample it first (sox IN.wav -r 192000 OUT.wav)";
    case TFault::kNone:
    case TFault::kDamaged:
        break;
    }
    return "the file is damaged or cut short (a copy or a download that did not finish): make or copy it again";
}

// Reads of fewer bytes than kDirectReadBytes come from a read ahead of kReadAheadBytes.
constexpr int64_t kDirectReadBytes = 1 << 16;
constexpr int64_t kReadAheadBytes = 1 << 20;

} // namespace

// Also closes a file whose header was refused, since Open leaves its handle in m_file then.
CWaveFileInput::~CWaveFileInput() {
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
    }
}

bool CWaveFileInput::Open(const std::string &path, std::string *error, bool *unsupported) {
    *unsupported = false;
    m_file = CreateFileW(FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        *error = "cannot open " + path + ": " + WhyNotReadable(path);
        return false;
    }
    CFileReadBuffer buffer(m_file);
    std::istream stream(&buffer);
    Wave::CWavReader reader;
    if (!reader.Open(stream)) {
        *error = path + ": " + reader.GetError() + ": " + Remedy(reader);
        *unsupported = reader.GetFault() != Wave::CWavReader::TFault::kNotWave &&
                       reader.GetFault() != Wave::CWavReader::TFault::kDamaged;
        return false;
    }
    m_format.channels = reader.GetChannels();
    m_format.sampleRate = reader.GetSampleRate();
    m_format.bitsPerSample = reader.GetBitsPerSample();
    m_format.isFloat = reader.IsFloat();
    // The reader stops at the start of the data chunk, which it found whole within the file.
    m_dataStart = static_cast<int64_t>(stream.tellg());
    m_frames = reader.GetFramesCount();
    // tellg gives -1 on failure, and samples cannot start at 0 because the header comes before
    // them.
    if (m_dataStart <= 0) {
        *error = path + ": cannot seek in the file";
        return false;
    }
    return true;
}

bool CWaveFileInput::Read(int64_t first, int64_t frames, uint8_t *destination) const {
    if (first < 0 || frames < 0 || first + frames > m_frames) {
        return false;
    }
    const int64_t align = m_format.BlockAlign();
    if (frames * align >= kDirectReadBytes) {
        return ReadFromFile(first, frames, destination);
    }
    // A window that does not hold the whole request is replaced by one that starts at first, which
    // suits reading forward. With 4-byte frames a window holds 262144 frames: after a fill at 0, a
    // request for 1000 frames at 262000 would end at 263000, so the window is filled again from
    // 262000.
    if (first < m_aheadFirst || first + frames > m_aheadFirst + m_aheadFrames) {
        // The count is cut at the end of the audio but still covers the request, which is under 64
        // KiB and was checked against m_frames above.
        const int64_t count = std::min(kReadAheadBytes / align, m_frames - first);
        m_ahead.resize(static_cast<size_t>(count * align));
        // The window is marked empty before its bytes are overwritten: if the read fails, no later
        // call takes the half-filled memory for valid frames.
        m_aheadFrames = 0;
        if (!ReadFromFile(first, count, m_ahead.data())) {
            return false;
        }
        m_aheadFirst = first;
        m_aheadFrames = count;
    }
    std::memcpy(destination, m_ahead.data() + (first - m_aheadFirst) * align, static_cast<size_t>(frames * align));
    return true;
}

bool CWaveFileInput::ReadFromFile(int64_t first, int64_t frames, uint8_t *destination) const {
    LARGE_INTEGER position{};
    position.QuadPart = m_dataStart + first * m_format.BlockAlign();
    if (!SetFilePointerEx(m_file, position, nullptr, FILE_BEGIN)) {
        return false;
    }
    int64_t left = frames * m_format.BlockAlign();
    while (left > 0) {
        DWORD done = 0;
        // ReadFile counts in a DWORD, so a long request goes in pieces of at most 16 MiB: 40 MiB
        // is read as 16, 16 and 8. The loop also carries on after a short read, while zero bytes
        // mean the file ended too early.
        const auto chunk = static_cast<DWORD>(std::min<int64_t>(left, 1 << 24));
        if (!ReadFile(m_file, destination, chunk, &done, nullptr) || done == 0) {
            return false;
        }
        destination += done;
        left -= done;
    }
    return true;
}

} // namespace QuarvexHost
