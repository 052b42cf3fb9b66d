#include "WexelExt/DXPlugin/Support/LockWaitCounter.h"

#include <pthread.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace DXPluginTest {

namespace {

using TEnter = void(WINAPI *)(LPCRITICAL_SECTION);

TEnter g_enter = nullptr;
std::atomic<long> g_waits{0};

// What is counted for one thread. The records sit in a fixed table and each thread finds its own
// through a Win32 thread-local slot: the language's thread-local variables are themselves made on
// first use under a mutex, which would call the wrapper below again; and counting takes no memory.
constexpr int kKeptLocks = 16;
struct SThreadWaits {
    int watching;
    long waits;
    int lockCount;
    const void *locks[kKeptLocks];
};
constexpr int kThreads = 256;
SThreadWaits g_threads[kThreads];
std::atomic<int> g_threadsUsed{0};
const DWORD g_slot = TlsAlloc();

// The calling thread's record; with create, made on first use (null once the table is full).
SThreadWaits *ThisThread(bool create) {
    const DWORD error = GetLastError();
    auto *record = static_cast<SThreadWaits *>(TlsGetValue(g_slot));
    if (!record && create) {
        const int index = g_threadsUsed++;
        if (index < kThreads) {
            record = &g_threads[index];
            TlsSetValue(g_slot, record);
        }
    }
    SetLastError(error);
    return record;
}

SThreadWaits *WatchedThread() {
    SThreadWaits *record = ThisThread(false);
    return record && record->watching ? record : nullptr;
}

void CountWait(SThreadWaits &thread, const void *lock) {
    ++thread.waits;
    ++g_waits;
    for (int i = 0; i < thread.lockCount; ++i) {
        if (thread.locks[i] == lock) {
            return;
        }
    }
    if (thread.lockCount < kKeptLocks) {
        thread.locks[thread.lockCount++] = lock;
    }
}

void WINAPI CountingEnter(LPCRITICAL_SECTION section) {
    if (SThreadWaits *thread = WatchedThread()) {
        if (TryEnterCriticalSection(section)) {
            return;
        }
        CountWait(*thread, section);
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

} // namespace DXPluginTest

// The framework's locks lie over the standard library's mutexes, which winpthreads implements
// without critical sections: the program is linked with this wrapper in place of the mutex's lock.
extern "C" int __real_pthread_mutex_lock(pthread_mutex_t *mutex);
extern "C" int __wrap_pthread_mutex_lock(pthread_mutex_t *mutex) {
    if (DXPluginTest::SThreadWaits *thread = DXPluginTest::WatchedThread()) {
        if (pthread_mutex_trylock(mutex) == 0) {
            return 0;
        }
        DXPluginTest::CountWait(*thread, mutex);
    }
    return __real_pthread_mutex_lock(mutex);
}

namespace DXPluginTest {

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

CLockWaitScope::CLockWaitScope() {
    SThreadWaits *thread = ThisThread(true);
    if (thread && thread->watching == 0) {
        thread->lockCount = 0;
    }
    m_start = thread ? thread->waits : 0;
    m_firstLock = thread ? thread->lockCount : 0;
    if (thread) {
        ++thread->watching;
    }
}

CLockWaitScope::~CLockWaitScope() {
    if (SThreadWaits *thread = ThisThread(false)) {
        --thread->watching;
    }
}

long CLockWaitScope::GetCount() const {
    const SThreadWaits *thread = ThisThread(false);
    return thread ? thread->waits - m_start : 0;
}

int CLockWaitScope::GetLockCount() const {
    const SThreadWaits *thread = ThisThread(false);
    return thread ? thread->lockCount - m_firstLock : 0;
}

const void *CLockWaitScope::GetLock(int index) const {
    return ThisThread(false)->locks[m_firstLock + index];
}

} // namespace DXPluginTest
