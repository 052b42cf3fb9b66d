#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"
#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"

namespace Wexel::AngelScriptEngine {

// While it lives, the script library's compiles on this thread stop when the run of the time budget
// has passed its time: the library's parser and compiler ask as they go (a small patch of the
// library, applied by the set-up) and give up with an error, writing no message from then on. A
// compile's time is thus bounded whatever the text's shape (a nested template type doubles the
// parser's work per level; globals in reverse order of their dependencies are tried again and again).
// The compile is a run of the budget, nested in the run in progress if there is one. Nested
// deadlines (a compile whose global initialisers compile with exec) give the outer one back after.
// A compile may stop at a share of the run's time instead (a module's build, which leaves the rest
// for the discard of what it made): the run has then passed its time.
class CScriptCompileDeadline {
public:
    explicit CScriptCompileDeadline(CScriptTimeBudget &budget, int percent = 100);
    CScriptCompileDeadline(const CScriptCompileDeadline &) = delete;
    CScriptCompileDeadline &operator=(const CScriptCompileDeadline &) = delete;
    ~CScriptCompileDeadline();

    // Whether a compile under it was stopped for its time.
    bool WasStopped() const;

private:
    static bool IsPassed(void *deadline);

    CScriptTimeBudget &m_budget;
    const int m_percent;
    CScriptTimeBudget::CRun m_run;
    asCOMPILEDEADLINEFUNC_t m_outer = nullptr;
    void *m_outerBudget = nullptr;
};

} // namespace Wexel::AngelScriptEngine
