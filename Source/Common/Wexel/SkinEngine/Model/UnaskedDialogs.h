#pragma once

#include "Wexel/Core/System/Sync/ModalWait.h"

#include <optional>
#include <string>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

// The dialogs (message boxes, file and folder dialogs, menus) that a skin and its sub-skins may open
// that no click or key of the user asked for, whatever opens them: a script run by a timer, or an
// action that a trigger runs on a timer's tick or a parameter's change. kDialogs of them, then none
// until the user's next gesture (System::CUnaskedWaitLimit), each refusal told once in the skin's
// log, so that a skin cannot show box after box. The skin widget makes one with the scripts' budgets
// of each load (CScriptBudgets) and hands it down to its sub-skins and collection items with them.
// GUI thread only.
class CUnaskedDialogs {
public:
    static constexpr int kDialogs = 3;

    CUnaskedDialogs() = default;
    CUnaskedDialogs(const CUnaskedDialogs &) = delete;
    CUnaskedDialogs &operator=(const CUnaskedDialogs &) = delete;

    System::CUnaskedWaitLimit &GetLimit() { return m_limit; }
    // The log that hears of the refusals (the skin's); null: the standard error output. It must
    // outlive the skin's work.
    void SetReportLog(Core::IMessageLog *log) { m_reportLog = log; }
    // Tells the report log of each dialog refused since the last call, one warning each.
    void TellRefused();
    // The warning that tells one refusal.
    static std::string RefusalText();

    // Work of the skin that no gesture may have asked for (a trigger's action): the limit is the
    // thread's inside, and the work is the thread's own, also in the loop of a dialog that is open
    // meanwhile, so that a dialog it opens is one of its own, not part of the open one. At its end
    // the refusals are told, unless the limit was the thread's already: the work that made it so
    // (a script's run) tells them. Null: the work is not limited.
    class CWork {
    public:
        explicit CWork(CUnaskedDialogs *dialogs);
        CWork(const CWork &) = delete;
        CWork &operator=(const CWork &) = delete;
        ~CWork();

    private:
        System::CModalWaitPause m_work;
        CUnaskedDialogs *m_telling = nullptr;
        std::optional<System::CUnaskedWaitLimit::CScope> m_scope;
    };

private:
    System::CUnaskedWaitLimit m_limit{kDialogs};
    Core::IMessageLog *m_reportLog = nullptr;
};

} // namespace Wexel::AppEngine
