#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Wexel::System {
class CWorkerThread;
}

namespace Wexel::AngelScriptEngine {

class CScriptMemoryBudget;

// A module's text tried before a skin's engine builds it. Phases of the library's build ask no
// deadline (the ordering of classes declared before their bases, the copying of inherited and mixed
// in methods), and the teardown of what a build made can ask none (discarding a module's functions
// rescans the engine's functions for each): their work grows with the square or the cube of the
// text's declarations. So the text is first built and discarded on a worker thread, in an engine of
// its own with the same registrations (written and read back by the library's configuration
// add-on: every type, function and property by its declaration, none of them callable) and global
// variables left uninitialised, while the calling thread waits for it within a limit of the
// worker's processor time. The same text costs the same in the skin's engine: a text whose trial
// ended within the limit builds and goes within it there too, and a text past it is not built at
// all. A trial past its limit is left to end on its worker: the library's deadline there, asked by
// the phases that ask, makes that short where it can, and the trial holds nothing of the caller's
// but the memory budget it counts toward.
class CScriptTrialBuild {
public:
    struct CSection {
        std::string name;
        std::string text;
    };
    enum class EOutcome {
        kEnded,    // built and discarded within the limit
        kPastTime, // past the limit, or the caller gave up on it: left to end on its worker
        kNotTried, // the engine's registrations could not be made again
    };

    // Copies the engine's registrations on the calling thread and starts the trial of the sections,
    // in their order, on a worker counting its memory toward the budget given (or none); null when
    // no thread could be started.
    static std::shared_ptr<CScriptTrialBuild> Start(asIScriptEngine &engine, std::vector<CSection> sections,
                                                    CScriptMemoryBudget *memory);

    CScriptTrialBuild(const CScriptTrialBuild &) = delete;
    CScriptTrialBuild &operator=(const CScriptTrialBuild &) = delete;
    ~CScriptTrialBuild();

    // Waits until the trial ended, or its build and discard took more than the limit of the
    // worker's processor time, or giveUp (asked every few milliseconds) answers true.
    EOutcome Wait(std::chrono::nanoseconds limit, const std::function<bool()> &giveUp);
    bool HasEnded() const;

    // While one lives, the worker of every trial waits at its end (the build and discard done, the
    // end not yet told) until it goes: for who needs a trial that is still ending, whatever the
    // library's speed (a test of one trial at a time). One at a time.
    class CEndHold {
    public:
        CEndHold();
        CEndHold(const CEndHold &) = delete;
        CEndHold &operator=(const CEndHold &) = delete;
        ~CEndHold();
    };

private:
    struct CState;
    CScriptTrialBuild(std::shared_ptr<CState> state, std::shared_ptr<System::CWorkerThread> thread);
    // The worker's processor time spent on the build and discard so far.
    std::chrono::nanoseconds BuildTime() const;

    const std::shared_ptr<CState> m_state;
    const std::shared_ptr<System::CWorkerThread> m_thread;
};

} // namespace Wexel::AngelScriptEngine
