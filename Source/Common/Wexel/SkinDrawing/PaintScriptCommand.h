#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/MessageLog.h"

#include <memory>

namespace Wexel::AngelScriptEngine {
class CASEngine;
}

namespace Wexel::AppEngine {

// Runs an element's render script with a message log of its own: what goes wrong at paint time (a
// script exception, a run aborted past its time budget) is written to the skin's log as warnings,
// the first few messages of the element only, so that a script that fails at every paint cannot
// fill it.
class CPaintScriptCommand : public Core::ICommand {
public:
    static constexpr int kMaxMessages = 4;

    // Takes the script over; the engine (null: run without a log of its own) and the log are
    // borrowed and outlive the command's runs.
    CPaintScriptCommand(Core::ICommand *script, AngelScriptEngine::CASEngine *engine, Core::IMessageLog &log);

    void Execute() override;

private:
    class CLimitedLog : public Core::IMessageLog {
    public:
        explicit CLimitedLog(Core::IMessageLog &target) : m_target(target) {}
        void AddMessage(int type, const char *text, uint32_t level) override;

    private:
        Core::IMessageLog &m_target;
        int m_forwarded = 0;
    };

    std::unique_ptr<Core::ICommand> m_script;
    AngelScriptEngine::CASEngine *m_engine;
    CLimitedLog m_log;
};

} // namespace Wexel::AppEngine
