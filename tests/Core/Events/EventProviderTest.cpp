// Event providers: order, removal and re-entrancy while a notification runs.
#include "Wexel/Core/Events/EventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Wexel::Core::CEventProvider;
using Wexel::Core::ICommand;

namespace {

class CLambdaCommand : public ICommand {
public:
    explicit CLambdaCommand(std::function<void()> run) : m_run(std::move(run)) {}
    void Execute() override { m_run(); }

private:
    std::function<void()> m_run;
};

TEST(EventProvider, RunsListenersInInsertionOrder) {
    CEventProvider provider;
    std::string log;
    CLambdaCommand a([&] { log += 'a'; }), b([&] { log += 'b'; });
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(&a);
    provider.Notify();
    EXPECT_EQ("aba", log);
}

} // namespace
