// What the program's operator new and delete cost, for the benchmark: they count toward the skin
// scripts' memory budgets (CScriptMemoryBudget), and every allocation of the program goes through
// them, the host's streaming thread's among them. Times a block allocated and freed by them, in
// batches of mixed sizes, against malloc and free alone: on a thread that runs no script while no
// script runs anywhere, while a script's budget is open on another thread, and counted toward a
// budget as a script's allocations are. Prints the median of 15 rounds, in nanoseconds a block.
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

using Wexel::AngelScriptEngine::CScriptMemoryBudget;

constexpr int kBatch = 64;
constexpr int kBatches = 4000;
constexpr int kRounds = 15;
constexpr std::size_t kSizes[] = {16, 40, 96, 250, 1000};

// Nanoseconds a block in one round of the allocator given.
template <typename TAllocate, typename TFree> double TimeRound(TAllocate allocate, TFree free) {
    void *blocks[kBatch];
    const auto start = std::chrono::steady_clock::now();
    for (int batch = 0; batch < kBatches; ++batch) {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = allocate(kSizes[(batch + i) % std::size(kSizes)]);
        for (int i = 0; i < kBatch; ++i)
            free(blocks[i]);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / (double(kBatch) * kBatches);
}

double MallocRound() {
    return TimeRound([](std::size_t size) { return std::malloc(size); }, [](void *block) { std::free(block); });
}

double OperatorNewRound() {
    return TimeRound([](std::size_t size) { return ::operator new(size); }, [](void *block) { ::operator delete(block); });
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A budget held open on a thread of its own, as while a skin's script runs on the GUI thread.
class CScriptOnAnotherThread {
public:
    explicit CScriptOnAnotherThread(CScriptMemoryBudget &budget)
        : m_thread([this, &budget] {
              CScriptMemoryBudget::CScope scope(&budget);
              std::unique_lock<std::mutex> lock(m_mutex);
              m_open = true;
              m_changed.notify_all();
              m_changed.wait(lock, [this] { return m_done; });
          }) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    CScriptOnAnotherThread(const CScriptOnAnotherThread &) = delete;
    CScriptOnAnotherThread &operator=(const CScriptOnAnotherThread &) = delete;
    ~CScriptOnAnotherThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

int main() {
    CScriptMemoryBudget *budget = CScriptMemoryBudget::Create(std::size_t(1) << 30);
    // The four kinds in turn, round after round, so that the machine's load weighs on each alike.
    std::vector<double> alone, withoutScripts, whileAScriptRuns, counted;
    for (int round = 0; round < kRounds; ++round) {
        alone.push_back(MallocRound());
        withoutScripts.push_back(OperatorNewRound());
        {
            CScriptOnAnotherThread script(*budget);
            whileAScriptRuns.push_back(OperatorNewRound());
        }
        CScriptMemoryBudget::CScope scope(budget);
        counted.push_back(OperatorNewRound());
    }
    budget->Release();
    std::printf("operator new and delete: %.1f ns a block on a thread without scripts, %.1f ns while a script runs on "
                "another thread, %.1f ns counted toward a script's budget (malloc and free alone: %.1f ns)\n",
                Median(withoutScripts), Median(whileAScriptRuns), Median(counted), Median(alone));
    return 0;
}
