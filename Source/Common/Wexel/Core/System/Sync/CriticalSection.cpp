#include "Wexel/Core/System/Sync/CriticalSection.h"

#include <windows.h>

namespace Wexel {
namespace System {

static_assert(sizeof(CRITICAL_SECTION) <= 48, "room for the critical section");

namespace {

CRITICAL_SECTION *Section(unsigned char *storage) {
    return reinterpret_cast<CRITICAL_SECTION *>(storage);
}

} // namespace

CCriticalSection::CCriticalSection() {
    InitializeCriticalSection(Section(m_section));
}

CCriticalSection::~CCriticalSection() {
    DeleteCriticalSection(Section(m_section));
}

bool CCriticalSection::TryLock() {
    return TryEnterCriticalSection(Section(m_section)) != FALSE;
}

void CCriticalSection::Lock() {
    EnterCriticalSection(Section(m_section));
}

void CCriticalSection::Unlock() {
    LeaveCriticalSection(Section(m_section));
}

} // namespace System
} // namespace Wexel
