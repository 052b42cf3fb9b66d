#pragma once

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/Core/System/Clipboard/ConstBuffer.h"

#include <cstdint>

namespace Wexel {
namespace System {

// The system clipboard, with formats named by text.
class IClipboard {
public:
    virtual bool Clear() = 0;
    // Adds data under a format; it does not empty the clipboard first.
    virtual bool SetData(const void *data, int size, const char *format) = 0;
    virtual bool IsFormatAvailable(const char *format) = 0;
    // Changes whenever the clipboard's content changes.
    virtual uint32_t GetSequenceNumber() = 0;
    // A new buffer with the data of the format, or null; the caller deletes it.
    virtual Core::IConstBuffer *GetData(const char *format) = 0;
    // A new iterator over the names of the formats on the clipboard (empty for the system's own
    // formats), or null; the clipboard stays open until the caller deletes it.
    virtual Containers::IConstValueIterator<const char *> *GetFormats() = 0;
    virtual ~IClipboard() = default;
};

// The process-wide clipboard over the Win32 one, for the GUI thread. Operations may nest (a
// format walk that reads data): the system clipboard is opened once for the outermost.
class CClipboard : public virtual IClipboard {
public:
    static IClipboard *GetInstance();

    CClipboard(const CClipboard &) = delete;
    CClipboard &operator=(const CClipboard &) = delete;

    bool Clear() override;
    bool SetData(const void *data, int size, const char *format) override;
    bool IsFormatAvailable(const char *format) override;
    uint32_t GetSequenceNumber() override;
    Core::IConstBuffer *GetData(const char *format) override;
    Containers::IConstValueIterator<const char *> *GetFormats() override;

private:
    class CWin32ClipboardFormatsIter;
    class COpenScope;

    CClipboard() = default;

    bool Open();
    void Close();

    int m_openCount = 0;
};

} // namespace System
} // namespace Wexel
