#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace QuarvexHost {

// The user's files as the host reads and writes them: names in UTF-8 opened through the
// wide-character file interfaces (so that any name the file system takes works, whatever the ANSI
// code page), and outputs that appear whole or not at all.

// The whole file into bytes; false with the reason in error, which names the file as role (for
// example "the state file ", or empty) followed by its path.
bool ReadWholeFile(const std::string &path, const std::string &role, std::vector<uint8_t> *bytes, std::string *error);

// An output file written under a temporary name beside its final one, which Commit renames over
// whatever the final name held. Open creates the temporary file, which proves early that the folder
// takes new files; a file that is never committed is removed, so that a failed run leaves neither a
// half file nor a changed one.
class CPendingFile {
public:
    CPendingFile();
    CPendingFile(const CPendingFile &) = delete;
    CPendingFile &operator=(const CPendingFile &) = delete;
    ~CPendingFile();

    // False with the reason in error when the temporary file cannot be made, or when the final
    // name is a folder or a file that may not be replaced.
    bool Open(const std::string &path, std::string *error);
    bool Write(const std::vector<uint8_t> &bytes, std::string *error);
    // The temporary file as a seekable stream. Writes smaller than a block collect in a buffer that
    // goes to the file in one call when full, at a seek and at Commit; larger ones go to the file
    // as they come. For an open file, until Commit.
    std::ostream &Stream() { return m_stream; }
    // Why a write through Stream() failed, with what to do where there is something to do (a full
    // disk); empty while none did.
    const std::string &WriteFailure() const { return m_buffer.Failure(); }
    bool Commit(std::string *error);
    const std::string &Path() const { return m_path; }

private:
    class CFileBuffer : public std::streambuf {
    public:
        explicit CFileBuffer(const HANDLE &file);
        // Forgets what the buffer holds, for a file that is let go.
        void Drop() { setp(m_bytes.data(), m_bytes.data() + m_bytes.size()); }
        // The whole block to the file, past the buffer; false, with the reason in Failure, when the
        // system refused.
        bool Write(const uint8_t *bytes, size_t size);
        const std::string &Failure() const { return m_failure; }

    protected:
        int_type overflow(int_type character) override;
        std::streamsize xsputn(const char *bytes, std::streamsize count) override;
        int sync() override;
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

    private:
        // Writes what the buffer holds and empties it; false when the system refused.
        bool Flush();

        const HANDLE &m_file;
        std::vector<char> m_bytes;
        std::string m_failure;
    };

    void Discard();

    std::string m_path;
    std::wstring m_temporary;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    CFileBuffer m_buffer;
    std::ostream m_stream;
};

// The first character of a file name (a path as the user gave it) that no Windows file name holds:
// " * < > ? | anywhere, and : anywhere but after the drive letter that starts a full path ("C:\",
// "Z:/"); 0 when it holds none. Under Wine such a name would not lead to the file the shell shows:
// "c:d.wav" is d.wav in the current folder of drive C, "a.wav:b" a stream of a.wav.
char CharacterNoFileNameHolds(const std::string &path);

// The text of the calling thread's last Windows error, in words.
std::string LastErrorText();
// Why a file that the user named could not be opened for reading, after the failed open, and what
// to do: a folder or a name that leads nowhere said as such, else the last Windows error.
std::string WhyNotReadable(const std::string &path);

} // namespace QuarvexHost
