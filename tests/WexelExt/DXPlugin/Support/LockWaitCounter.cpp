#include "WexelExt/DXPlugin/Support/LockWaitCounter.h"

#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace DXPluginTest {

namespace {

using TEnter = void(WINAPI *)(LPCRITICAL_SECTION);

TEnter g_enter = nullptr;
thread_local int t_watching = 0;
thread_local long t_waits = 0;
std::atomic<long> g_waits{0};

void WINAPI CountingEnter(LPCRITICAL_SECTION section) {
    if (t_watching) {
        if (TryEnterCriticalSection(section)) {
            return;
        }
        ++t_waits;
        ++g_waits;
    }
    g_enter(section);
}

// The import address table entry of a kernel32 function in the program's own image.
ULONG_PTR *FindImport(const char *name) {
    auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) {
        return nullptr;
    }
    for (auto *module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress); module->Name;
         ++module) {
        if (_stricmp(reinterpret_cast<const char *>(base + module->Name), "kernel32.dll") != 0 ||
            !module->OriginalFirstThunk) {
            continue;
        }
        auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->OriginalFirstThunk);
        auto *addresses = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) == 0) {
                return reinterpret_cast<ULONG_PTR *>(&addresses->u1.Function);
            }
        }
    }
    return nullptr;
}

} // namespace

bool InstallLockWaitCounter() {
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        ULONG_PTR *entry = FindImport("EnterCriticalSection");
        DWORD protection = 0;
        if (!entry || !VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection)) {
            return;
        }
        g_enter = reinterpret_cast<TEnter>(*entry);
        *entry = reinterpret_cast<ULONG_PTR>(&CountingEnter);
        VirtualProtect(entry, sizeof *entry, protection, &protection);
        installed = true;
    });
    return installed;
}

long GetAllLockWaits() {
    return g_waits.load();
}

CLockWaitScope::CLockWaitScope() : m_start(t_waits) {
    ++t_watching;
}

CLockWaitScope::~CLockWaitScope() {
    --t_watching;
}

long CLockWaitScope::GetCount() const {
    return t_waits - m_start;
}

} // namespace DXPluginTest
