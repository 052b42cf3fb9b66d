#pragma once

#include "Platform/VST3/Stream.h"
#include "Platform/VST3/UnknownImpl.h"

#include <cstdio>

namespace Steinberg {

// A stream over an open file, which it closes when it goes; for preset files. A read stops at the
// end of the file and succeeds with the bytes it read (0 once at the end).
class FileStream : public TUnknownImpl<IBStream> {
public:
    // Opens the file in a binary mode of fopen ("rb", "wb"); null when it cannot be opened.
    static FileStream *Open(const char *path, const char *mode);

    tresult PLUGIN_API read(void *buffer, int32 numBytes, int32 *numBytesRead) override;
    tresult PLUGIN_API write(void *buffer, int32 numBytes, int32 *numBytesWritten) override;
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64 *result) override;
    tresult PLUGIN_API tell(int64 *pos) override;

    // Writes what is buffered; false when the file could not take it.
    bool Flush();

protected:
    ~FileStream() override;

private:
    explicit FileStream(std::FILE *file) : m_file(file) {}

    std::FILE *m_file;
};

} // namespace Steinberg
