#pragma once
// Tests that load texts whose trial is left to end on its worker wait for it before the next load
// of the same skin, which would otherwise be refused while it ends.

#include "Wexel/SkinEngine/Script/ScriptBudgets.h"
#include "Wexel/SkinEngine/Script/ScriptTrialBuild.h"

#include <chrono>
#include <thread>

namespace SkinTest {

// Waits, within a generous wall time, for the end of the last trial of a skin's engines.
inline bool TrialEnds(const Wexel::AngelScriptEngine::CScriptBudgets &budgets) {
    for (int i = 0; i < 6000 && budgets.trial && !budgets.trial->HasEnded(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !budgets.trial || budgets.trial->HasEnded();
}

} // namespace SkinTest
