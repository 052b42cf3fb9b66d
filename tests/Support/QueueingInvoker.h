#pragma once

#include "Wexel/Core/System/Threads/ThreadInvoker.h"

#include <utility>
#include <vector>

namespace WexelTest {

// A thread (a model's, a skin's GUI thread) whose posted commands run when the test says so:
// RunQueued runs what was queued before it.
class CQueueingInvoker : public Wexel::System::IThreadInvoker {
public:
    CQueueingInvoker() = default;
    CQueueingInvoker(const CQueueingInvoker &) = delete;
    CQueueingInvoker &operator=(const CQueueingInvoker &) = delete;
    ~CQueueingInvoker() override { Discard(); }
    bool InvokeSync(Wexel::Core::ICommand *command, bool owned) override {
        command->Execute();
        if (owned)
            delete command;
        return true;
    }
    bool InvokeAsync(Wexel::Core::ICommand *command, bool owned) override {
        queue.emplace_back(command, owned);
        return true;
    }
    bool IsInvokerThread() const override { return true; }
    void RunQueued() {
        std::vector<std::pair<Wexel::Core::ICommand *, bool>> current;
        current.swap(queue);
        for (auto &entry : current) {
            entry.first->Execute();
            if (entry.second)
                delete entry.first;
        }
    }
    // Drops what was queued, unrun.
    void Discard() {
        for (auto &entry : queue)
            if (entry.second)
                delete entry.first;
        queue.clear();
    }

    std::vector<std::pair<Wexel::Core::ICommand *, bool>> queue;
};

} // namespace WexelTest
