#include "Wexel/SkinEngine/Script/ScriptDeadline.h"

#include "Wexel/SkinEngine/Script/ASEngine.h"

namespace Wexel::AngelScriptEngine {

bool CScriptDeadline::Ask() const {
    if (!m_context)
        return false;
    CASEngine *engine = CASEngine::Of(*m_context->GetEngine());
    return engine && engine->StopIfPastTime(*m_context);
}

} // namespace Wexel::AngelScriptEngine
