/*
 * Walks a folder with the system's find functions. The search handle is also the walker's state:
 * an invalid handle means done, and a failed Reset, a Next past the last entry and Close all lead
 * back to it with the find data zeroed, so that the name then reads as empty. Names point into the
 * walker's own data and change with the next step.
 */
#include "Wexel/Core/System/Files/DirectoryWalker.h"

#include "Wexel/Core/Containers/Path.h"

#include <windows.h>

#include <cstring>

namespace Wexel {
namespace System {

// The header's kFindDataSize is private, so its number is repeated here; the two must change
// together.
static_assert(sizeof(WIN32_FIND_DATAA) == 320, "find data room");

namespace {

WIN32_FIND_DATAA &FindData(unsigned char *room) {
    return *reinterpret_cast<WIN32_FIND_DATAA *>(room);
}
const WIN32_FIND_DATAA &FindData(const unsigned char *room) {
    return *reinterpret_cast<const WIN32_FIND_DATAA *>(room);
}

} // namespace

CDirectoryWalker::CDirectoryWalker(const char *folder) : m_handle(INVALID_HANDLE_VALUE), m_folder(folder) {
    std::memset(m_findData, 0, sizeof(m_findData));
}

// A copied handle would be closed by both destructors, so the copy starts done and needs its own
// Reset.
CDirectoryWalker::CDirectoryWalker(const CDirectoryWalker &other)
    : m_handle(INVALID_HANDLE_VALUE), m_folder(other.m_folder) {
    std::memset(m_findData, 0, sizeof(m_findData));
}

CDirectoryWalker::~CDirectoryWalker() {
    Close();
}

bool CDirectoryWalker::IsDone() const {
    return m_handle == INVALID_HANDLE_VALUE;
}

void CDirectoryWalker::Close() {
    if (m_handle != INVALID_HANDLE_VALUE)
        FindClose(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
    std::memset(m_findData, 0, sizeof(m_findData));
}

void CDirectoryWalker::Reset() {
    Close();
    Core::CString pattern = m_folder;
    CoreUtilities::AppendToPath(pattern, "*");
    m_handle = FindFirstFileA(pattern.GetCString(), &FindData(m_findData));
    if (m_handle == INVALID_HANDLE_VALUE)
        std::memset(m_findData, 0, sizeof(m_findData));
}

void CDirectoryWalker::Next() {
    if (IsDone())
        return;
    // A failure in the middle of the folder ends the walk just as its last entry does.
    if (!FindNextFileA(m_handle, &FindData(m_findData)))
        Close();
}

const char *CDirectoryWalker::GetValue() const {
    return FindData(m_findData).cFileName;
}

bool CDirectoryWalker::IsDirectory() const {
    return (FindData(m_findData).dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CDirectoryWalker::IsReparsePoint() const {
    return (FindData(m_findData).dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace System
} // namespace Wexel
