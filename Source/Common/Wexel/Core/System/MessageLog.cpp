/*
 * Keeps messages in memory in the order they were added and prints them on request. The level
 * threshold works twice: AddMessage drops what lies above it, and counting and printing test it
 * again, so lowering it later hides entries that are still stored.
 */
#include "Wexel/Core/System/MessageLog.h"

#include <cstdio>

namespace Wexel {
namespace Core {

const char *IMessageLog::GetTypeName(int type) {
    switch (type) {
    case kError:
        return "Error";
    case kWarning:
        return "Warning";
    case kInfo:
        return "Info";
    default:
        return "Message";
    }
}

} // namespace Core

namespace CoreUtilities {

void CMemMessageLog::AddMessage(int type, const char *text, uint32_t level) {
    // A message dropped here is gone for good; raising the threshold afterwards does not bring it
    // back.
    if (level > m_level)
        return;
    CEntry entry;
    entry.type = type;
    entry.text = text;
    entry.level = level;
    m_entries.Add(entry);
}

// Moves the kept entries forward in one pass, preserving their order, then cuts the tail. Removing
// type 0 from types 0, 1, 0, 2 moves 1 and 2 to the first two places and leaves a size of 2.
// Hidden entries of the type go too.
void CMemMessageLog::RemoveMessages(int type) {
    int32_t kept = 0;
    for (int32_t i = 0; i < m_entries.GetCount(); ++i) {
        if (m_entries[i].type == type)
            continue;
        if (kept != i)
            m_entries[kept] = m_entries[i];
        ++kept;
    }
    m_entries.SetSize(kept, true);
}

void CMemMessageLog::Clear() {
    m_entries.SetSize(0, true);
}

int CMemMessageLog::GetMessagesCount(int type) const {
    int count = 0;
    for (int32_t i = 0; i < m_entries.GetCount(); ++i)
        if (m_entries[i].type == type && IsVisible(m_entries[i]))
            ++count;
    return count;
}

int CMemMessageLog::GetMessagesCount() const {
    int count = 0;
    for (int32_t i = 0; i < m_entries.GetCount(); ++i)
        if (IsVisible(m_entries[i]))
            ++count;
    return count;
}

void CMemMessageLog::Print() const {
    for (int32_t i = 0; i < m_entries.GetCount(); ++i)
        if (IsVisible(m_entries[i]))
            PrintEntry(m_entries[i]);
}

void CMemMessageLog::PrintLast() const {
    // Searches from the newest entry back; prints nothing when none is visible.
    for (int32_t i = m_entries.GetCount() - 1; i >= 0; --i) {
        if (IsVisible(m_entries[i])) {
            PrintEntry(m_entries[i]);
            return;
        }
    }
}

void CMemMessageLog::PrintLast(int type) const {
    for (int32_t i = m_entries.GetCount() - 1; i >= 0; --i) {
        if (m_entries[i].type == type && IsVisible(m_entries[i])) {
            PrintEntry(m_entries[i]);
            return;
        }
    }
}

void CMemMessageLog::PrintEntry(const CEntry &entry) {
    std::printf("%s: %s\n", GetTypeName(entry.type), entry.text.GetCString());
    std::fflush(stdout);
}

} // namespace CoreUtilities
} // namespace Wexel
