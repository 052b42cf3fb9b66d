/*
 * Wraps a C FILE as a byte stream with 64-bit positions. Open creates an object only once fopen
 * has succeeded, so the other methods use m_file without a null check. They share the file's
 * single position, which reads and writes advance and seek moves.
 */
#include "Platform/VST3/FileStream.h"

namespace Steinberg {

namespace {

// A long is 32 bits on Windows, so plain fseek could not reach positions beyond 2 GB there.
int SeekFile(std::FILE *file, int64 position, int origin) {
#ifdef _WIN32
    return _fseeki64(file, position, origin);
#else
    return fseeko(file, static_cast<off_t>(position), origin);
#endif
}

int64 TellFile(std::FILE *file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<int64>(ftello(file));
#endif
}

} // namespace

FileStream *FileStream::Open(const char *path, const char *mode) {
    std::FILE *file = path && mode ? std::fopen(path, mode) : nullptr;
    return file ? new FileStream(file) : nullptr;
}

FileStream::~FileStream() {
    std::fclose(m_file);
}

tresult PLUGIN_API FileStream::read(void *buffer, int32 numBytes, int32 *numBytesRead) {
    // Cleared before the checks, so a refused call still reports zero bytes.
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(numBytes), m_file);
    if (numBytesRead)
        *numBytesRead = static_cast<int32>(count);
    // The end of the file cuts a read short and is no failure; an error of the file is.
    return std::ferror(m_file) ? kResultFalse : kResultOk;
}

tresult PLUGIN_API FileStream::write(void *buffer, int32 numBytes, int32 *numBytesWritten) {
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (numBytes > 0 && !buffer))
        return kInvalidArgument;
    const size_t count = std::fwrite(buffer, 1, static_cast<size_t>(numBytes), m_file);
    if (numBytesWritten)
        *numBytesWritten = static_cast<int32>(count);
    // Unlike a short read, a short write is a failure: if 6 of 10 bytes are taken, the count says
    // 6 and the result is kResultFalse.
    return count == static_cast<size_t>(numBytes) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API FileStream::seek(int64 pos, int32 mode, int64 *result) {
    // An unknown mode becomes -1 and is refused below before the file is touched.
    const int origin = mode == kIBSeekSet   ? SEEK_SET
                       : mode == kIBSeekCur ? SEEK_CUR
                       : mode == kIBSeekEnd ? SEEK_END
                                            : -1;
    if (origin < 0 || SeekFile(m_file, pos, origin) != 0)
        return kInvalidArgument;
    // The reported position counts from the start in every mode: seeking to -10 from the end of a
    // 100-byte file gives 90.
    if (result)
        *result = TellFile(m_file);
    return kResultOk;
}

tresult PLUGIN_API FileStream::tell(int64 *pos) {
    if (!pos)
        return kInvalidArgument;
    *pos = TellFile(m_file);
    return *pos >= 0 ? kResultOk : kInternalError;
}

bool FileStream::Flush() {
    // Written bytes may still sit in the C library's buffer after write succeeds, so a failure can
    // first show here; a caller that must know has to flush before its last release.
    return std::fflush(m_file) == 0;
}

} // namespace Steinberg
