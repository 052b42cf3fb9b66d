// The script memory budget as the program's operator new keeps it: a thread's allocations count
// toward its own current budget only, whatever budgets other threads make current and drop
// meanwhile, and a block gives its bytes back to its budget on whatever thread it is freed.
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace ScriptMemoryBudgetTest {

using Wexel::AngelScriptEngine::CScriptMemoryBudget;

struct CReleaseBudget {
    void operator()(CScriptMemoryBudget *budget) const { budget->Release(); }
};
using BudgetPtr = std::unique_ptr<CScriptMemoryBudget, CReleaseBudget>;

TEST(ScriptMemoryBudget, AThreadsAllocationsCountTowardItsOwnBudgetOnly) {
    constexpr std::size_t kBlock = std::size_t(1) << 20;
    const BudgetPtr mine(CScriptMemoryBudget::Create());
    const BudgetPtr theirs(CScriptMemoryBudget::Create());
    // Another thread makes its budget current and drops it again and again, allocating meanwhile.
    std::atomic<bool> done{false};
    std::atomic<int> turns{0};
    std::thread other([&] {
        while (!done) {
            CScriptMemoryBudget::CScope scope(theirs.get());
            std::vector<char> held(100);
            ++turns;
        }
    });
    while (turns < 100)
        std::this_thread::yield();
    for (int round = 0; round < 20; ++round) {
        // Without a budget of its own, this thread counts toward none.
        auto unbudgeted = std::make_unique<char[]>(kBlock);
        EXPECT_EQ(0u, mine->GetBytes());
        std::unique_ptr<char[]> counted;
        {
            CScriptMemoryBudget::CScope scope(mine.get());
            counted = std::make_unique<char[]>(kBlock);
            auto more = std::make_unique<char[]>(kBlock);
            EXPECT_EQ(2 * kBlock, mine->GetBytes());
            {
                CScriptMemoryBudget::CScope none(nullptr);
                auto host = std::make_unique<char[]>(kBlock);
                EXPECT_EQ(2 * kBlock, mine->GetBytes());
            }
        }
        EXPECT_EQ(kBlock, mine->GetBytes());
        // Freed on another thread, the block still gives its bytes back.
        std::thread([&counted] { counted.reset(); }).join();
        EXPECT_EQ(0u, mine->GetBytes());
    }
    done = true;
    other.join();
}

} // namespace ScriptMemoryBudgetTest
