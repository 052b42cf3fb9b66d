#include "Wexel/SkinDrawing/PaintScriptCommand.h"

#include "Wexel/SkinEngine/Script/ASEngine.h"

namespace Wexel::AppEngine {

CPaintScriptCommand::CPaintScriptCommand(Core::ICommand *script, AngelScriptEngine::CASEngine *engine,
                                         Core::IMessageLog &log)
    : m_script(script), m_engine(engine), m_log(log) {}

void CPaintScriptCommand::Execute() {
    if (!m_engine) {
        m_script->Execute();
        return;
    }
    Core::IMessageLog *previous = m_engine->GetMessageLog();
    m_engine->SetMessageLog(&m_log);
    m_script->Execute();
    m_engine->SetMessageLog(previous);
}

void CPaintScriptCommand::CLimitedLog::AddMessage(int type, const char *text, uint32_t level) {
    if (m_forwarded >= kMaxMessages)
        return;
    ++m_forwarded;
    // The skin goes on whatever its scripts do at paint time: nothing of it is an error of the load.
    m_target.AddMessage(type == kError ? kWarning : type, text, level);
}

} // namespace Wexel::AppEngine
