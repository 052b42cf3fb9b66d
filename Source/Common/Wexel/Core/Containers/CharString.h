#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel {
namespace Core {

// An owning text value: the value type of named attributes and the key type of name registries.
class CCharString {
public:
    CCharString() = default;
    CCharString(const char *text) : m_string(text) {}
    // Takes an array-new text as its own when takeOwnership is set, otherwise copies it.
    CCharString(char *text, bool takeOwnership) : m_string(text, takeOwnership) {}
    CCharString(const CCharString &other) : m_string(other.m_string) {}
    CCharString &operator=(const CCharString &other) {
        m_string.Assign(other.m_string, true);
        return *this;
    }
    CCharString &operator=(const char *text) {
        m_string.Assign(text, true);
        return *this;
    }

    // Takes an array-new text as its own; null empties the value.
    void Adopt(char *text) { m_string.Attach(text); }
    // Hands the text buffer (possibly null) to the caller and leaves the value empty.
    char *Detach() { return m_string.Detach(); }
    const char *GetCString() const { return m_string.GetCString(); }

    CString &GetString() { return m_string; }
    const CString &GetString() const { return m_string; }

    bool operator==(const CCharString &other) const { return m_string == other.m_string; }
    bool operator!=(const CCharString &other) const { return !(m_string == other.m_string); }
    bool operator<(const CCharString &other) const { return m_string < other.m_string; }

private:
    CString m_string;
};

} // namespace Core
} // namespace Wexel
