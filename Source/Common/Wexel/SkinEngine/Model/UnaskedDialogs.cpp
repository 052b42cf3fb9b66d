/*
 * Tells the refusals that the dialog limit has gathered, in the log or on standard error, when the
 * outermost limited work ends.
 */
#include "Wexel/SkinEngine/Model/UnaskedDialogs.h"

#include "Wexel/Core/System/MessageLog.h"

#include <cstdio>

namespace Wexel::AppEngine {

void CUnaskedDialogs::TellRefused() {
    for (int refused = m_limit.TakeRefused(); refused > 0; --refused) {
        const std::string text = RefusalText();
        if (m_reportLog)
            m_reportLog->AddMessage(Core::IMessageLog::kWarning, text.c_str(), 0);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
}

std::string CUnaskedDialogs::RefusalText() {
    return "Warning: dialog not shown: the skin opened " + std::to_string(kDialogs) +
           " dialogs that no click or key of the user asked for; more are shown after the user's next click or key";
}

CUnaskedDialogs::CWork::CWork(CUnaskedDialogs *dialogs) {
    // With no limit, or inside work that already holds it, m_telling stays null and the destructor
    // tells nothing.
    if (!dialogs || dialogs->m_limit.IsCurrent())
        return;
    m_telling = dialogs;
    m_scope.emplace(dialogs->m_limit);
}

CUnaskedDialogs::CWork::~CWork() {
    // The scope is left before the telling, so the limit is no longer the thread's while the log
    // runs.
    m_scope.reset();
    if (m_telling)
        m_telling->TellRefused();
}

} // namespace Wexel::AppEngine
