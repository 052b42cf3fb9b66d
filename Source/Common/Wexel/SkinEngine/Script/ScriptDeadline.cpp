/*
 * Puts the time question to the engine of the calling script; without an active context or a known
 * engine the answer is no.
 */
#include "Wexel/SkinEngine/Script/ScriptDeadline.h"

#include "Wexel/SkinEngine/Script/ASEngine.h"

namespace Wexel::AngelScriptEngine {

bool CScriptDeadline::Ask() {
    if (!m_context)
        return false;
    if (!m_engineLookedUp) {
        m_engine = CASEngine::Of(*m_context->GetEngine());
        m_engineLookedUp = true;
    }
    return m_engine && m_engine->StopIfPastTime(*m_context);
}

} // namespace Wexel::AngelScriptEngine
