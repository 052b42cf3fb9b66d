#include "QuarvexBench/WaveOutput.h"

#include "Wexel/Core/System/Files/AtomicFile.h"

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace QuarvexBench {

namespace {

// A seekable stream over an open C file, which does the buffering: the WAVE writer writes its
// samples in large blocks and seeks back to complete the header.
class CFileStreamBuffer : public std::streambuf {
public:
    explicit CFileStreamBuffer(std::FILE *file) : m_file(file) {}

protected:
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof()))
            return traits_type::not_eof(character);
        return std::fputc(character, m_file) == EOF ? traits_type::eof() : character;
    }
    std::streamsize xsputn(const char *bytes, std::streamsize count) override {
        return static_cast<std::streamsize>(std::fwrite(bytes, 1, static_cast<size_t>(count), m_file));
    }
    int sync() override { return std::fflush(m_file) == 0 ? 0 : -1; }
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
    std::FILE *m_file;
};

} // namespace

bool WriteWaveFile(const std::string &path, int channels, int sampleRate, Wave::CWavWriter::TFormat format,
                   const std::function<bool(Wave::CWavWriter &)> &fill, std::string *error) {
    std::string writerError;
    std::string failure;
    const bool written = Wexel::System::WriteFileAtomically(
        path.c_str(),
        [&](std::FILE *file) {
            CFileStreamBuffer buffer(file);
            std::ostream stream(&buffer);
            Wave::CWavWriter writer;
            const bool whole = writer.Open(stream, channels, sampleRate, format) && fill(writer) && writer.Close();
            writerError = writer.GetError();
            return whole;
        },
        false, &failure);
    if (!written && error)
        *error = "cannot write " + path + ": " + (writerError.empty() ? failure : writerError);
    return written;
}

} // namespace QuarvexBench
