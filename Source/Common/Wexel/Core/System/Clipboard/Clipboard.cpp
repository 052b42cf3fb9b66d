#include "Wexel/Core/System/Clipboard/Clipboard.h"

#include "Wexel/Core/System/Sync/OwnWait.h"

#include <windows.h>

#include <cstring>
#include <memory>

namespace Wexel {
namespace System {

namespace {

// A copy of a Win32 global memory block. Clipboard data is copied while the clipboard is open: its
// handle stays the clipboard's and is freed by the next owner that empties it.
class CWin32GlobalDataBuffer : public Core::IConstBuffer {
public:
    explicit CWin32GlobalDataBuffer(HGLOBAL handle) {
        const void *bytes = GlobalLock(handle);
        if (bytes == nullptr)
            return;
        m_size = GlobalSize(handle);
        m_data.reset(new unsigned char[m_size]);
        std::memcpy(m_data.get(), bytes, m_size);
        GlobalUnlock(handle);
    }

    bool IsValid() const { return m_data != nullptr; }
    const void *GetData() const override { return m_data.get(); }
    std::size_t GetSize() const override { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_data;
    std::size_t m_size = 0;
};

UINT RegisteredFormat(const char *format) {
    return format != nullptr ? RegisterClipboardFormatA(format) : 0;
}

// Another program may hold the clipboard open for a moment (a clipboard manager, or the system's
// own service that announces each change to other programs): an open is tried again for a while
// before it fails.
constexpr int kOpenAttempts = 25;
constexpr std::chrono::milliseconds kOpenRetryStep{10};

} // namespace

// Holds one nesting level of the clipboard for the length of an operation.
class CClipboard::COpenScope {
public:
    explicit COpenScope(CClipboard &clipboard) : m_clipboard(clipboard), m_open(clipboard.Open()) {}
    COpenScope(const COpenScope &) = delete;
    COpenScope &operator=(const COpenScope &) = delete;
    ~COpenScope() {
        if (m_open)
            m_clipboard.Close();
    }
    bool IsOpen() const { return m_open; }

private:
    CClipboard &m_clipboard;
    bool m_open;
};

// Walks the formats while holding the clipboard open.
class CClipboard::CWin32ClipboardFormatsIter : public Containers::IConstValueIterator<const char *> {
public:
    // Takes over one nesting level of the clipboard, released at teardown.
    explicit CWin32ClipboardFormatsIter(CClipboard &clipboard) : m_clipboard(clipboard) {}
    CWin32ClipboardFormatsIter(const CWin32ClipboardFormatsIter &) = delete;
    CWin32ClipboardFormatsIter &operator=(const CWin32ClipboardFormatsIter &) = delete;
    ~CWin32ClipboardFormatsIter() override { m_clipboard.Close(); }

    bool IsDone() const override { return m_format == 0; }
    void Close() override {
        m_format = 0;
        m_name[0] = 0;
    }
    void Reset() override {
        m_format = 0;
        MoveTo(EnumClipboardFormats(0));
    }
    void Next() override {
        if (m_format != 0)
            MoveTo(EnumClipboardFormats(m_format));
    }
    const char *GetValue() const override { return m_name; }

private:
    void MoveTo(UINT format) {
        m_format = format;
        m_name[0] = 0;
        if (format != 0 && GetClipboardFormatNameA(format, m_name, sizeof(m_name)) == 0)
            m_name[0] = 0;
    }

    UINT m_format = 0;
    char m_name[256] = {};
    CClipboard &m_clipboard;
};

IClipboard *CClipboard::GetInstance() {
    static CClipboard instance;
    return &instance;
}

bool CClipboard::Open() {
    if (m_openCount == 0) {
        for (int attempt = 1; !OpenClipboard(nullptr); ++attempt) {
            if (attempt == kOpenAttempts || !WaitOwnTime(kOpenRetryStep))
                return false;
        }
    }
    ++m_openCount;
    return true;
}

void CClipboard::Close() {
    if (m_openCount > 0 && --m_openCount == 0)
        CloseClipboard();
}

bool CClipboard::Clear() {
    COpenScope scope(*this);
    return scope.IsOpen() && EmptyClipboard() != 0;
}

bool CClipboard::SetData(const void *data, int size, const char *format) {
    if (data == nullptr || size <= 0 || format == nullptr)
        return false;
    COpenScope scope(*this);
    if (!scope.IsOpen())
        return false;
    const UINT id = RegisteredFormat(format);
    if (id == 0)
        return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
    if (block == nullptr)
        return false;
    void *bytes = GlobalLock(block);
    if (bytes == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, data, static_cast<size_t>(size));
    GlobalUnlock(block);
    if (SetClipboardData(id, block) == nullptr) {
        // The system took nothing: the block is still ours.
        GlobalFree(block);
        return false;
    }
    return true;
}

bool CClipboard::IsFormatAvailable(const char *format) {
    if (format == nullptr)
        return false;
    COpenScope scope(*this);
    if (!scope.IsOpen())
        return false;
    const UINT id = RegisteredFormat(format);
    return id != 0 && IsClipboardFormatAvailable(id) != 0;
}

uint32_t CClipboard::GetSequenceNumber() {
    return GetClipboardSequenceNumber();
}

Core::IConstBuffer *CClipboard::GetData(const char *format) {
    if (format == nullptr)
        return nullptr;
    COpenScope scope(*this);
    if (!scope.IsOpen())
        return nullptr;
    const UINT id = RegisteredFormat(format);
    HANDLE data = id != 0 ? GetClipboardData(id) : nullptr;
    if (data == nullptr)
        return nullptr;
    std::unique_ptr<CWin32GlobalDataBuffer> buffer(new CWin32GlobalDataBuffer(data));
    return buffer->IsValid() ? buffer.release() : nullptr;
}

Containers::IConstValueIterator<const char *> *CClipboard::GetFormats() {
    if (!Open())
        return nullptr;
    return new CWin32ClipboardFormatsIter(*this);
}

} // namespace System
} // namespace Wexel
