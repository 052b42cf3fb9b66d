#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"

#include <cstdint>

namespace Wexel {
namespace Core {

// Where loaders write their diagnostics, to be reported together once loading is over.
class IMessageLog {
public:
    // Message types; any other value is a plain message.
    enum EMessageType { kError = 0, kWarning = 1, kInfo = 2, kMessage = 3 };

    virtual void AddMessage(int type, const char *text, uint32_t level) = 0;
    virtual ~IMessageLog() = default;

    // "Error", "Warning", "Info" or "Message".
    static const char *GetTypeName(int type);
};

} // namespace Core

namespace CoreUtilities {

// An in-memory message log. Its level threshold keeps out messages whose level is above it, and
// hides entries above it from the counts and the printing without removing them.
class CMemMessageLog : public Core::IMessageLog {
public:
    struct CEntry {
        int type = kMessage;
        Core::CString text;
        uint32_t level = 0;
    };

    CMemMessageLog() = default;

    void AddMessage(int type, const char *text, uint32_t level) override;

    virtual void RemoveMessages(int type);
    virtual void Clear();
    // Entries within the threshold, of one type or of every type.
    virtual int GetMessagesCount(int type) const;
    virtual int GetMessagesCount() const;

    void SetLevel(uint32_t level) { m_level = level; }
    uint32_t GetLevel() const { return m_level; }

    // Every entry, in the order added, whatever its level.
    int GetEntryCount() const { return m_entries.GetCount(); }
    const CEntry &GetEntry(int index) const { return m_entries[index]; }

    // Writes entries within the threshold to standard output as "type name: text".
    void Print() const;
    void PrintLast() const;
    void PrintLast(int type) const;

private:
    bool IsVisible(const CEntry &entry) const { return entry.level <= m_level; }
    static void PrintEntry(const CEntry &entry);

    uint32_t m_level = UINT32_MAX;
    // Grows by half again: a hostile skin logs up to a message per element, a million of them.
    Core::TDynamicVector<CEntry, Core::CExpGrowthStrategy> m_entries;
};

} // namespace CoreUtilities
} // namespace Wexel
