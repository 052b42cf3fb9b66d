#pragma once

#include "Wexel/SkinEngine/Model/UnaskedDialogs.h"
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"
#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"


namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AngelScriptEngine {

// What the script engines of one skin share: a skin and its sub-skins each have an engine of their
// own, and together they take one share of each second and one memory budget, open the dialogs no
// gesture asked for that the skin may open (with its triggers' actions), and what these budgets did
// is told once, in one log. The skin widget makes one for each load and hands it down
// to its sub-skins' engines, as it does its write access; an engine made without one has its own.
// GUI thread only, except the memory budget (see CScriptMemoryBudget).
class CScriptBudgets {
public:
    CScriptBudgets() : memory(CScriptMemoryBudget::Create()) { time.SetUnaskedDialogs(&dialogs.GetLimit()); }
    CScriptBudgets(const CScriptBudgets &) = delete;
    CScriptBudgets &operator=(const CScriptBudgets &) = delete;
    ~CScriptBudgets() { memory->Release(); }

    CScriptTimeBudget time;
    AppEngine::CUnaskedDialogs dialogs;
    // Held once here, and by every block still counted toward it.
    CScriptMemoryBudget *const memory;
    // Where what the budgets did goes while an engine has no current log (the skin's log); null:
    // the standard error output. It must outlive the engines' runs.
    Core::IMessageLog *reportLog = nullptr;
    // What was told already: each of these once.
    bool toldSkipped = false;
    bool toldMemoryRefused = false;
    bool toldMemoryExceeded = false;
};

} // namespace Wexel::AngelScriptEngine
