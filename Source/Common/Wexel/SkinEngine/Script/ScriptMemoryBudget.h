#pragma once

#include <atomic>
#include <cstddef>

namespace Wexel::AngelScriptEngine {

// The memory a skin's scripts may hold: every allocation made on a thread while the budget is that
// thread's current one (the script engine's own structures, script objects, arrays, the text of
// strings, dictionaries, what the host allocates for a script's calls) counts toward it until it
// is freed, on whatever thread. Past the limit an array is refused and the run ends, told as the
// exception "Out of memory" that no script can catch. Other requests cannot be refused (neither the script library nor the
// standard library's strings survive a null block, and an exception cannot pass the library's
// calls on every system): a large one is served and the run is aborted as soon as the call that
// asked returns, which frees it (the budget notes the refusal for the engine to tell); small ones
// end the run at its next line.
//
// A budget lives as long as its owner holds it or any block counted toward it is allocated: each
// block keeps a reference, and the last release deletes it.
class CScriptMemoryBudget {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t(256) << 20;

    // A new budget, held once by the caller.
    static CScriptMemoryBudget *Create(std::size_t limit = kDefaultLimit);
    CScriptMemoryBudget(const CScriptMemoryBudget &) = delete;
    CScriptMemoryBudget &operator=(const CScriptMemoryBudget &) = delete;

    void AddRef() { m_references.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    std::size_t GetLimit() const { return m_limit.load(std::memory_order_relaxed); }
    void SetLimit(std::size_t limit) { m_limit.store(limit, std::memory_order_relaxed); }
    // The bytes that blocks counted toward the budget hold now.
    std::size_t GetBytes() const { return m_bytes.load(std::memory_order_relaxed); }
    bool IsExceeded() const { return GetBytes() > GetLimit(); }
    // Counts the bytes unless that would take the budget past its limit; false then.
    bool TryTake(std::size_t bytes);
    void Take(std::size_t bytes) { m_bytes.fetch_add(bytes, std::memory_order_relaxed); }
    void Give(std::size_t bytes) { m_bytes.fetch_sub(bytes, std::memory_order_relaxed); }
    // A request past the limit was served or refused and its run aborted; true once per refusal
    // noted.
    void NoteRefused() { m_refused.store(true, std::memory_order_relaxed); }
    bool TakeRefused() { return m_refused.exchange(false, std::memory_order_relaxed); }

    // The calling thread's current budget, or null.
    static CScriptMemoryBudget *Current();

    // Makes a budget (or none) the calling thread's current one while it lasts.
    class CScope {
    public:
        explicit CScope(CScriptMemoryBudget *budget);
        CScope(const CScope &) = delete;
        CScope &operator=(const CScope &) = delete;
        ~CScope();

    private:
        CScriptMemoryBudget *m_previous;
        bool m_counts;
    };

private:
    explicit CScriptMemoryBudget(std::size_t limit) : m_limit(limit) {}
    ~CScriptMemoryBudget() = default;

    std::atomic<std::size_t> m_limit;
    std::atomic<std::size_t> m_bytes{0};
    std::atomic<std::size_t> m_references{1};
    std::atomic<bool> m_refused{false};
};

// How an allocation treats a budget it would take past its limit.
enum class EBudgetRefusal {
    kNever,     // counted all the same: memory the script library cannot do without
    kNull,      // refused (null): script arrays
    kEndScript, // served, and from kLargeBlock bytes up the running script is aborted
};
constexpr std::size_t kLargeBlock = 16 << 10;

// A block of memory counted toward the calling thread's current budget, if any; null when it is
// refused or the system has no memory. Any such block is freed with FreeCountedBlock.
void *AllocateCountedBlock(std::size_t size, EBudgetRefusal refusal);
void FreeCountedBlock(void *block);

// Makes the script library and its arrays allocate counted blocks; once per process, before the
// first engine.
void InstallScriptMemoryFunctions();

} // namespace Wexel::AngelScriptEngine
