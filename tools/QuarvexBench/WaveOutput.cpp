#include "QuarvexBench/WaveOutput.h"

#include "Support/OutputFiles.h"
#include "Wexel/Core/System/Files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace QuarvexBench {

namespace {

// A seekable stream over an open C file, which does the buffering: the WAVE writer writes its
// samples in large blocks and seeks back to complete the header. A write that fails keeps why.
class CFileStreamBuffer : public std::streambuf {
public:
    explicit CFileStreamBuffer(std::FILE *file) : m_file(file) {}

    // Why a write to the file failed, in the system's words; empty while none did.
    const std::string &Failure() const { return m_failure; }
    // Whether it failed for want of space on the disk.
    bool DiskFull() const { return m_diskFull; }

protected:
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof()))
            return traits_type::not_eof(character);
        errno = 0;
        return std::fputc(character, m_file) == EOF ? Failed(traits_type::eof()) : character;
    }
    std::streamsize xsputn(const char *bytes, std::streamsize count) override {
        errno = 0;
        const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(count), m_file);
        return written == static_cast<size_t>(count) ? count : Failed(static_cast<std::streamsize>(written));
    }
    int sync() override {
        errno = 0;
        return std::fflush(m_file) == 0 ? 0 : Failed(-1);
    }
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override {
        const int origin = direction == std::ios_base::beg   ? SEEK_SET
                           : direction == std::ios_base::cur ? SEEK_CUR
                                                             : SEEK_END;
        // Offsets of 64 bits: a WAVE file may pass 2 GiB.
#ifdef _WIN32
        if (_fseeki64(m_file, offset, origin) != 0)
            return pos_type(off_type(-1));
        return pos_type(_ftelli64(m_file));
#else
        if (fseeko(m_file, offset, origin) != 0)
            return pos_type(off_type(-1));
        return pos_type(ftello(m_file));
#endif
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }

private:
    // Keeps why the call that failed just now did, and gives its result back.
    template <typename T> T Failed(T result) {
        if (m_failure.empty()) {
            const int error = errno;
            m_diskFull = Wexel::System::WriteFailedForWantOfSpace(m_file);
            m_failure = error != 0 ? std::strerror(error) : "the system refused the write";
        }
        return result;
    }

    std::FILE *m_file;
    std::string m_failure;
    bool m_diskFull = false;
};

} // namespace

bool WriteWaveFile(const std::string &path, int channels, int sampleRate, Wave::CWavWriter::TFormat format,
                   const std::function<bool(Wave::CWavWriter &)> &fill, std::string *error) {
    std::string writerError;
    std::string fileError;
    bool diskFull = false;
    std::string failure;
    const bool written = Wexel::System::WriteFileAtomically(
        path.c_str(),
        [&](std::FILE *file) {
            CFileStreamBuffer buffer(file);
            std::ostream stream(&buffer);
            Wave::CWavWriter writer;
            const bool whole = writer.Open(stream, channels, sampleRate, format) && fill(writer) && writer.Close();
            writerError = writer.GetError();
            fileError = buffer.Failure();
            diskFull = buffer.DiskFull();
            return whole;
        },
        false, &failure);
    if (written || !error)
        return written;
    // The writer knows what it could not write, the file why; a full disk is the whole story.
    const std::string reason = diskFull              ? ToolSupport::DiskFullReason()
                               : writerError.empty() ? failure
                               : fileError.empty()   ? writerError
                                                     : writerError + ": " + fileError;
    *error = "cannot write " + path + ": " + reason;
    return written;
}

} // namespace QuarvexBench
