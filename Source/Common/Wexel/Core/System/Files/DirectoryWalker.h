#pragma once

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/Core/Containers/String.h"

#include <cstdint>

namespace Wexel {
namespace System {

// Walks the entries of one folder, "." and ".." included, in the file system's order. A new walker
// is done until Reset.
class CDirectoryWalker : public virtual Containers::IConstValueIterator<const char *> {
public:
    explicit CDirectoryWalker(const char *folder);
    // Copies the folder path only; the copy has no search open.
    CDirectoryWalker(const CDirectoryWalker &other);
    CDirectoryWalker &operator=(const CDirectoryWalker &) = delete;
    ~CDirectoryWalker() override;

    bool IsDone() const override;
    void Close() override;
    void Reset() override;
    void Next() override;
    // The current entry's name, without its folder.
    const char *GetValue() const override;

    bool IsDirectory() const;
    // The entry is a link or a junction (a reparse point) rather than a plain file or folder.
    bool IsReparsePoint() const;

private:
    // Room for the system's WIN32_FIND_DATAA, so that this header needs no Win32 header.
    static constexpr int kFindDataSize = 320;

    void *m_handle;
    alignas(4) unsigned char m_findData[kFindDataSize];
    Core::CString m_folder;
};

} // namespace System
} // namespace Wexel
