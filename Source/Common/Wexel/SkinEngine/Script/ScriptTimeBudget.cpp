#include "Wexel/SkinEngine/Script/ScriptTimeBudget.h"

namespace Wexel::AngelScriptEngine {

void CScriptTimeBudget::BeginRun() {
    if (m_depth++ > 0)
        return;
    m_deadline = Clock::now() + std::chrono::milliseconds(m_milliseconds);
    m_calls = 0;
    m_exceeded = false;
    m_reported = false;
}

void CScriptTimeBudget::EndRun() {
    if (m_depth > 0)
        --m_depth;
}

bool CScriptTimeBudget::IsExceeded() {
    if (m_depth == 0)
        return false;
    // The clock costs more than the loop iteration that asks: read it one time in sixteen.
    if (!m_exceeded && (m_calls++ & 15) == 0)
        m_exceeded = Clock::now() > m_deadline;
    return m_exceeded;
}

bool CScriptTimeBudget::TakeReport() {
    if (!m_exceeded || m_reported)
        return false;
    m_reported = true;
    return true;
}

} // namespace Wexel::AngelScriptEngine
