// The program's operator new and delete count what they allocate toward the current script memory
// budget (CScriptMemoryBudget), so that the text of script strings and the entries of dictionaries,
// which the standard library allocates, are bounded like the rest of a script's memory: a large
// request of a script past its budget ends the script with "Out of memory". The forms that the
// standard library does not route through these (the aligned ones) keep their own pairs.
//
// Every allocation of the program comes here, on every thread: a block carries a header of 16
// bytes (its budget and size), and the thread's budget is looked up only while some thread has one
// (docs/performance.md says what this costs). A library of its own, linked into every program with scripts
// that does not replace the operators itself (see Source/CMakeLists.txt).
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

#include <new>


void *operator new(std::size_t size) {
    if (void *block = Wexel::AngelScriptEngine::AllocateCountedBlock(size, Wexel::AngelScriptEngine::EBudgetRefusal::kEndScript))
        return block;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size) {
    return ::operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return Wexel::AngelScriptEngine::AllocateCountedBlock(size, Wexel::AngelScriptEngine::EBudgetRefusal::kEndScript);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return Wexel::AngelScriptEngine::AllocateCountedBlock(size, Wexel::AngelScriptEngine::EBudgetRefusal::kEndScript);
}

void operator delete(void *block) noexcept {
    Wexel::AngelScriptEngine::FreeCountedBlock(block);
}

void operator delete[](void *block) noexcept {
    Wexel::AngelScriptEngine::FreeCountedBlock(block);
}

void operator delete(void *block, std::size_t) noexcept {
    Wexel::AngelScriptEngine::FreeCountedBlock(block);
}

void operator delete[](void *block, std::size_t) noexcept {
    Wexel::AngelScriptEngine::FreeCountedBlock(block);
}

void operator delete(void *block, const std::nothrow_t &) noexcept {
    Wexel::AngelScriptEngine::FreeCountedBlock(block);
}

void operator delete[](void *block, const std::nothrow_t &) noexcept {
    Wexel::AngelScriptEngine::FreeCountedBlock(block);
}
