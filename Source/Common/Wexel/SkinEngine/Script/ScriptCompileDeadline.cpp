#include "Wexel/SkinEngine/Script/ScriptCompileDeadline.h"

namespace Wexel::AngelScriptEngine {

CScriptCompileDeadline::CScriptCompileDeadline(CScriptTimeBudget &budget)
    : m_run(budget), m_outer(asGetCompileDeadline(&m_outerBudget)) {
    asSetCompileDeadline(IsPassed, &budget);
}

CScriptCompileDeadline::~CScriptCompileDeadline() {
    asSetCompileDeadline(m_outer, m_outerBudget);
}

bool CScriptCompileDeadline::WasStopped() const {
    return asIsCompileDeadlinePassed();
}

bool CScriptCompileDeadline::IsPassed(void *budget) {
    return static_cast<CScriptTimeBudget *>(budget)->IsExceeded();
}

} // namespace Wexel::AngelScriptEngine
