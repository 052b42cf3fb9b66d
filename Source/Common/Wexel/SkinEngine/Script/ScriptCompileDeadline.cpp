/*
 * Hooks a time budget into the library's compile callback for the lifetime of one object.
 */
#include "Wexel/SkinEngine/Script/ScriptCompileDeadline.h"

namespace Wexel::AngelScriptEngine {

CScriptCompileDeadline::CScriptCompileDeadline(CScriptTimeBudget &budget, int percent)
    : m_budget(budget), m_percent(percent), m_run(budget) {
    // Saved before the next call overwrites it, so that the destructor can restore it.
    m_outer = asGetCompileDeadline(&m_outerBudget);
    asSetCompileDeadline(IsPassed, this);
}

CScriptCompileDeadline::~CScriptCompileDeadline() {
    asSetCompileDeadline(m_outer, m_outerBudget);
}

bool CScriptCompileDeadline::WasStopped() const {
    return asIsCompileDeadlinePassed();
}

bool CScriptCompileDeadline::IsPassed(void *deadline) {
    auto *self = static_cast<CScriptCompileDeadline *>(deadline);
    if (self->m_percent >= 100)
        return self->m_budget.IsExceeded();
    if (!self->m_budget.IsPastShare(self->m_percent))
        return false;
    // Stopping at a share, say 80 percent, marks the whole run exceeded.
    self->m_budget.SetExceeded();
    return true;
}

} // namespace Wexel::AngelScriptEngine
