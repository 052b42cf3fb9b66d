/*
 * Reads whole files, and writes output files that replace their target only once complete, with
 * Windows errors turned into messages for the user. A CPendingFile goes through Open, then any mix
 * of Write and Stream, then Commit. Until the rename in Commit the bytes sit in a temporary file,
 * which Discard removes when the object is destroyed, opened again or fails to commit. Write and
 * Stream share one file position, so whatever bypasses the buffer flushes it first. Error text
 * comes from the thread's last error, which has to be read before another system call replaces it.
 */
#include "QuarvexHost/UserFiles.h"

#include "QuarvexHost/PluginLocator.h"
#include "Support/OutputFiles.h"

#include "Wexel/Core/System/Files/AtomicFile.h"
#include "Wexel/Core/System/Files/DeleteOnClose.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace QuarvexHost {

using Wexel::System::SetDeleteOnClose;

namespace {

std::wstring FullPath(const std::wstring &path) {
    // The first call returns the size with the terminating null, the second the length without it:
    // 9 and then 8 for C:\a.wav.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return path;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full;
}

// Writes of fewer bytes than this collect in a buffer of kWriteBufferBytes: each call into the
// system costs as much as copying a few pages.
constexpr std::streamsize kDirectWriteBytes = 1 << 16;
constexpr size_t kWriteBufferBytes = 1 << 20;

// The whole block, in writes of at most 16 MiB; false when the system refused one.
bool WriteAll(HANDLE file, const uint8_t *bytes, size_t size) {
    size_t written = 0;
    while (written < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - written, 1u << 24));
        DWORD done = 0;
        // A write that succeeds with no bytes done counts as a failure, or the loop would never
        // end.
        if (!WriteFile(file, bytes + written, chunk, &done, nullptr) || done == 0) {
            return false;
        }
        written += done;
    }
    return true;
}

// Why a write failed, right after it did: a full disk said as such, with what to do.
std::string WhyNotWritten() {
    return Wexel::System::LastFailureWasDiskFull() ? ToolSupport::DiskFullReason() : LastErrorText();
}

// Why no file can be made at a full path: a full disk, a folder that does not exist, or one that
// takes no new files, named as the user gave it.
std::string WhyNoFile(const std::wstring &path) {
    if (Wexel::System::LastFailureWasDiskFull()) {
        return ToolSupport::DiskFullReason();
    }
    // Read before GetFileAttributesW, which can replace the last error.
    const DWORD error = GetLastError();
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    const std::string reason = DescribeResult(HRESULT_FROM_WIN32(error));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return "its folder does not exist (" + reason + "): give a path in an existing folder";
    }
    return "its folder takes no new files (" + reason + "): give a path in a folder you can write to";
}

} // namespace

char CharacterNoFileNameHolds(const std::string &path) {
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                       (path[2] == '\\' || path[2] == '/');
    // Starts past the drive's own colon: C:\a:b still yields its second colon, and c:d.wav, with
    // no slash after the colon, yields its first.
    for (size_t k = drive ? 2 : 0; k < path.size(); ++k) {
        // strchr also matches the null that ends its list, so a null in the path is excluded
        // first.
        if (path[k] != '\0' && std::strchr("\"*<>?|:", path[k]) != nullptr) {
            return path[k];
        }
    }
    return 0;
}

std::string LastErrorText() {
    return DescribeResult(HRESULT_FROM_WIN32(GetLastError()));
}

std::string WhyNotReadable(const std::string &path) {
    const std::string reason = LastErrorText();
    const DWORD attributes = GetFileAttributesW(FromUtf8(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return "it is a folder: give the name of a file in it";
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return "there is no such file (" + reason +
               "): check its name and folder (a relative name starts in the folder the host runs in)";
    }
    return reason;
}

bool ReadWholeFile(const std::string &path, const std::string &role, std::vector<uint8_t> *bytes, std::string *error) {
    const HANDLE file = CreateFileW(FromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = "cannot open " + role + path + ": " + WhyNotReadable(path);
        return false;
    }
    LARGE_INTEGER size{};
    // Below 2 GiB the size fits the DWORD that a single ReadFile call takes.
    bool read = GetFileSizeEx(file, &size) != 0 && size.QuadPart < (int64_t(1) << 31);
    if (read) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        // An empty file counts as read without a call; fewer bytes than the size count as a
        // failure.
        read = bytes->empty() || (ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &done, nullptr) &&
                                  done == bytes->size());
    }
    if (!read) {
        *error = "cannot read " + role + path + ": " + LastErrorText();
    }
    CloseHandle(file);
    return read;
}

CPendingFile::CFileBuffer::CFileBuffer(const HANDLE &file) : m_file(file), m_bytes(kWriteBufferBytes) {
    Drop();
}

bool CPendingFile::CFileBuffer::Flush() {
    // The size is taken first because Drop resets the pointers; the bytes themselves stay in
    // m_bytes. They are given up even when the write fails, so nothing is retried.
    const auto size = static_cast<size_t>(pptr() - pbase());
    Drop();
    return size == 0 || Write(reinterpret_cast<const uint8_t *>(m_bytes.data()), size);
}

bool CPendingFile::CFileBuffer::Write(const uint8_t *bytes, size_t size) {
    if (WriteAll(m_file, bytes, size))
        return true;
    m_failure = WhyNotWritten();
    return false;
}

// Called when the buffer is full: the flush makes room for the character. An eof argument asks for
// the flush alone, and not_eof turns it into a value that means success.
CPendingFile::CFileBuffer::int_type CPendingFile::CFileBuffer::overflow(int_type character) {
    if (!Flush()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

std::streamsize CPendingFile::CFileBuffer::xsputn(const char *bytes, std::streamsize count) {
    if (count < kDirectWriteBytes) {
        return std::streambuf::xsputn(bytes, count);
    }
    // 65,535 bytes go through the buffer, 65,536 straight to the file. Flushing first keeps the
    // order; a failure reports 0 even if part of the block reached the file.
    return Flush() && Write(reinterpret_cast<const uint8_t *>(bytes), static_cast<size_t>(count)) ? count : 0;
}

int CPendingFile::CFileBuffer::sync() {
    return Flush() ? 0 : -1;
}

CPendingFile::CFileBuffer::pos_type
CPendingFile::CFileBuffer::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) {
    const DWORD method = direction == std::ios_base::beg   ? FILE_BEGIN
                         : direction == std::ios_base::cur ? FILE_CURRENT
                                                           : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    // Buffered bytes belong at the old position, so they go out before the pointer moves. This
    // also makes tellp right: with 100 bytes in the file and 20 buffered, it flushes and returns
    // 120.
    if (!(which & std::ios_base::out) || !Flush() || !SetFilePointerEx(m_file, distance, &position, method)) {
        return pos_type(off_type(-1));
    }
    return pos_type(position.QuadPart);
}

// The base class refuses every seek, so without this override seekp to an absolute position would
// fail.
CPendingFile::CFileBuffer::pos_type CPendingFile::CFileBuffer::seekpos(pos_type position,
                                                                       std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

// Members are built in declaration order: the handle, the buffer that keeps a reference to it and
// so follows each Open, then the stream on that buffer.
CPendingFile::CPendingFile() : m_buffer(m_file), m_stream(&m_buffer) {}

CPendingFile::~CPendingFile() {
    Discard();
}

void CPendingFile::Discard() {
    m_buffer.Drop();
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    // Comes after the close, as the file was opened without sharing. It matters when Commit has
    // cleared the delete mark and the rename then failed.
    if (!m_temporary.empty()) {
        DeleteFileW(m_temporary.c_str());
        m_temporary.clear();
    }
}

bool CPendingFile::Open(const std::string &path, std::string *error) {
    Discard();
    m_path = path;
    const std::wstring final = FullPath(FromUtf8(path));
    // Checked up front, since the temporary file could be made all the same and the trouble would
    // show only at the rename.
    const DWORD attributes = GetFileAttributesW(final.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = "cannot write " + path + ": it is a folder: give a file name, in it or elsewhere";
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        *error = "cannot write " + path + ": the file is read-only";
        return false;
    }
    // Beside the final name, so that the rename stays within one folder and one volume.
    const std::wstring temporary = final + L".partial-" + std::to_wstring(GetCurrentProcessId());
    // For C:\a.wav in process 1234 the name is C:\a.wav.partial-1234. Marking the file for
    // deletion through its handle needs DELETE access, and CREATE_ALWAYS overwrites a leftover of
    // the same name.
    m_file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        *error = "cannot write " + path + ": " + WhyNoFile(final);
        return false;
    }
    m_temporary = temporary;
    // Marked for deletion from the start: the system removes it when its handle closes, however
    // the run ends (Ctrl-C, a signal, a crash), unless Commit keeps it.
    if (!SetDeleteOnClose(m_file, true)) {
        *error = "cannot write " + path + ": " + LastErrorText();
        Discard();
        return false;
    }
    return true;
}

bool CPendingFile::Write(const std::vector<uint8_t> &bytes, std::string *error) {
    if (m_buffer.pubsync() != 0 || !m_buffer.Write(bytes.data(), bytes.size())) {
        *error = "cannot write " + m_path + ": " + m_buffer.Failure();
        return false;
    }
    return true;
}

bool CPendingFile::Commit(std::string *error) {
    if (m_file == INVALID_HANDLE_VALUE) {
        *error = "cannot write " + m_path + ": it was never opened";
        return false;
    }
    // Each step runs only if the one before succeeded: buffer to file, file to disk, delete mark
    // off. While the mark is on, closing the handle removes the file.
    std::string reason;
    if (m_buffer.pubsync() != 0) {
        reason = m_buffer.Failure();
    } else if (!FlushFileBuffers(m_file)) {
        reason = WhyNotWritten();
    } else if (!SetDeleteOnClose(m_file, false)) {
        reason = LastErrorText();
    }
    // Closed before the rename, which the unshared handle would block.
    CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    if (reason.empty() && !MoveFileExW(m_temporary.c_str(), FullPath(FromUtf8(m_path)).c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = LastErrorText();
    }
    if (!reason.empty()) {
        *error = "cannot write " + m_path + ": " + reason;
        Discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

} // namespace QuarvexHost
