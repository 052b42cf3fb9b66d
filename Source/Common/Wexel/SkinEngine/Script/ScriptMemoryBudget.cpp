#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Wexel::AngelScriptEngine {

namespace {

// Constant-initialised: read safely by allocations at any time of a thread's life.
thread_local CScriptMemoryBudget *t_current = nullptr;
// How many budget scopes are open, on all threads. Every allocation of the program comes through
// here, on every thread, and reading a thread-local variable is a call where the threads library
// keeps them (mingw-w64's emulated thread-local storage): while no scope is open, no thread has a
// budget, and an allocation looks for none.
std::atomic<int> g_openScopes{0};

// Every counted block starts with its budget and size, kept at the alignment malloc gives.
struct SBlockHeader {
    CScriptMemoryBudget *budget;
    std::size_t size;
};
constexpr std::size_t kHeaderSize = alignof(std::max_align_t) > sizeof(SBlockHeader) ? alignof(std::max_align_t)
                                                                                      : sizeof(SBlockHeader);

// The dictionary's keys are made into an array that it fills without looking whether it grew; it
// is no larger than the keys, which are counted already.
bool IsMakingKeys() {
    asIScriptContext *context = asGetActiveContext();
    asIScriptFunction *called = context ? context->GetSystemFunction() : nullptr;
    asITypeInfo *owner = called ? called->GetObjectType() : nullptr;
    return owner && std::strcmp(owner->GetName(), "dictionary") == 0 && std::strcmp(called->GetName(), "getKeys") == 0;
}

// Aborts the script running on the thread once the application call in progress returns: unlike
// a script exception, an abort lets the call hand back the value it made, which the unwinding then
// frees like any other, and no script can catch it.
void EndScriptForMemory(CScriptMemoryBudget &budget) {
    asIScriptContext *context = asGetActiveContext();
    if (!context || context->GetState() != asEXECUTION_ACTIVE)
        return;
    budget.NoteRefused();
    context->Abort();
}

// A refused array is null, and the run ends: the array raises "Out of memory" itself and changes
// nothing, but the abort comes first, so that the script cannot catch the refusal and ask again.
void *AllocateArrayStorage(std::size_t size) {
    if (IsMakingKeys())
        return AllocateCountedBlock(size, EBudgetRefusal::kNever);
    void *block = AllocateCountedBlock(size, EBudgetRefusal::kNull);
    if (!block && CScriptMemoryBudget::Current())
        EndScriptForMemory(*CScriptMemoryBudget::Current());
    return block;
}

void *AllocateLibraryMemory(std::size_t size) {
    return AllocateCountedBlock(size, EBudgetRefusal::kNever);
}

} // namespace

CScriptMemoryBudget *CScriptMemoryBudget::Create(std::size_t limit) {
    return new CScriptMemoryBudget(limit);
}

void CScriptMemoryBudget::Release() {
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool CScriptMemoryBudget::TryTake(std::size_t bytes) {
    std::size_t held = m_bytes.load(std::memory_order_relaxed);
    do {
        const std::size_t limit = GetLimit();
        if (held > limit || bytes > limit - held)
            return false;
    } while (!m_bytes.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

CScriptMemoryBudget *CScriptMemoryBudget::Current() {
    return t_current;
}

CScriptMemoryBudget::CScope::CScope(CScriptMemoryBudget *budget) : m_previous(t_current), m_counts(budget != nullptr) {
    if (m_counts)
        g_openScopes.fetch_add(1, std::memory_order_relaxed);
    t_current = budget;
}

CScriptMemoryBudget::CScope::~CScope() {
    t_current = m_previous;
    if (m_counts)
        g_openScopes.fetch_sub(1, std::memory_order_relaxed);
}

void *AllocateCountedBlock(std::size_t size, EBudgetRefusal refusal) {
    if (size > std::size_t(-1) - kHeaderSize)
        return nullptr;
    CScriptMemoryBudget *budget = g_openScopes.load(std::memory_order_relaxed) ? t_current : nullptr;
    if (budget && !budget->TryTake(size)) {
        if (refusal == EBudgetRefusal::kNull)
            return nullptr;
        budget->Take(size);
        if (refusal == EBudgetRefusal::kEndScript && size >= kLargeBlock)
            EndScriptForMemory(*budget);
    }
    auto *block = static_cast<unsigned char *>(std::malloc(size + kHeaderSize));
    if (!block) {
        if (budget)
            budget->Give(size);
        return nullptr;
    }
    if (budget)
        budget->AddRef();
    *reinterpret_cast<SBlockHeader *>(block) = {budget, size};
    return block + kHeaderSize;
}

void FreeCountedBlock(void *memory) {
    if (!memory)
        return;
    unsigned char *block = static_cast<unsigned char *>(memory) - kHeaderSize;
    const SBlockHeader header = *reinterpret_cast<SBlockHeader *>(block);
    std::free(block);
    if (header.budget) {
        header.budget->Give(header.size);
        header.budget->Release();
    }
}

void InstallScriptMemoryFunctions() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        asSetGlobalMemoryFunctions(AllocateLibraryMemory, FreeCountedBlock);
        CScriptArray::SetMemoryFunctions(AllocateArrayStorage, FreeCountedBlock);
    });
}

} // namespace Wexel::AngelScriptEngine
