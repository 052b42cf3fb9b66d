#pragma once
// A command that runs a function: the listener, tick or request of a test, written in place.

#include "Wexel/Core/Events/Command.h"

#include <functional>
#include <utility>

namespace WexelTest {

class CLambdaCommand : public Wexel::Core::ICommand {
public:
    explicit CLambdaCommand(std::function<void()> run) : m_run(std::move(run)) {}
    void Execute() override { m_run(); }

private:
    std::function<void()> m_run;
};

} // namespace WexelTest
