#pragma once

#include <windows.h>

namespace WexelExt {
namespace DXPlugin {

// Marks a pin's format check as running for its scope, so that a check reached again from inside
// it (through the other pin or the graph) passes at once instead of recursing.
class CCheckGuard {
public:
    explicit CCheckGuard(LONG &guard) : m_guard(guard) { m_guard = 1; }
    CCheckGuard(const CCheckGuard &) = delete;
    CCheckGuard &operator=(const CCheckGuard &) = delete;
    ~CCheckGuard() { m_guard = 0; }

private:
    LONG &m_guard;
};

} // namespace DXPlugin
} // namespace WexelExt
