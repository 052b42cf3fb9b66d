#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include "Wexel/Core/System/MessageLog.h"

#include <string>

namespace Wexel::AppEngine {

bool CAppObjectsDictionary::Add(const char *id, Runtime::IDynamicObject *object, int ownership) {
    const std::string text =
        id ? "'" + std::string(id) + "' : this object identifier already exists, use another identifier."
           : std::string();
    if (CDynamicObjectsDictionary::Add(id, object, ownership))
        return true;
    if (m_log && id && object)
        m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
    return false;
}

Core::IMessageLog *CAppObjectsDictionary::SetMessageLog(Core::IMessageLog *log) {
    Core::IMessageLog *previous = m_log;
    m_log = log;
    return previous;
}

} // namespace Wexel::AppEngine
