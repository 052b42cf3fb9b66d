#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/DisconnectAndPause.h"

#include <memory>

namespace Wexel::Core {
class ICapture;
class IEventProvider;
} // namespace Wexel::Core

namespace Wexel::DataModel::Objects {
class IConstAction;
class IConstParamInfo;
} // namespace Wexel::DataModel::Objects

namespace Wexel::System {
class IThreadInvoker;
}

namespace Wexel::AppEngine {

class CUnaskedDialogs;

// Runs an action each time an event fires: at once, or later on a thread invoker (async), and only
// while its condition, when it has one, is not 0. While paused it remembers that events came and
// runs once when resumed. When the skin's user interface is captured as the event fires, the
// trigger holds one more capture until the action has run, so that the gesture outlasts it. The
// action's run is work of the skin that no gesture may have asked for (a timer's tick): the dialogs
// it opens count toward the skin's (CUnaskedDialogs), whatever the action is.
//
// One ACTION_TRIGGER element with several events makes one trigger per event over one condition:
// the triggers share it, and the last of them to go deletes it.
class CActionTrigger : public virtual DataModel::IDisconnectAndPause, public virtual Core::ICommand {
public:
    using Condition = DataModel::TIConstCaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>;

    CActionTrigger(System::IThreadInvoker *invoker, Core::ICapture *uiCapture);
    CActionTrigger(const CActionTrigger &) = delete;
    CActionTrigger &operator=(const CActionTrigger &) = delete;
    ~CActionTrigger() override;

    // Leaves the event provider, forgets the action and disconnects the condition.
    void Disconnect() override;
    void Pause(bool pause) override;
    // The event listener.
    void Execute() override;

    // Leaves the previous provider's listeners and joins the new one's (null: none).
    void SetEventProvider(Core::IEventProvider *provider);
    // The action is run through its command side; one without it does nothing.
    void SetAction(const DataModel::Objects::IConstAction *action) { m_action = action; }
    void SetCondition(std::shared_ptr<Condition> condition);
    void SetAsync(bool async) { m_async = async; }
    // Null: the action's dialogs are not limited.
    void SetUnaskedDialogs(std::shared_ptr<CUnaskedDialogs> dialogs) { m_unaskedDialogs = std::move(dialogs); }
    void Fire();

    bool IsPaused() const { return m_paused; }

private:
    Core::IEventProvider *m_provider = nullptr;
    const DataModel::Objects::IConstAction *m_action = nullptr;
    bool m_paused = false;
    bool m_pending = false;
    bool m_async = false;
    System::IThreadInvoker *m_invoker;
    std::shared_ptr<Condition> m_condition;
    Core::ICapture *m_uiCapture;
    int m_captures = 0;
    std::shared_ptr<CUnaskedDialogs> m_unaskedDialogs;
    // What an asynchronous run posted holds: it fires only while the trigger lives.
    std::shared_ptr<CActionTrigger *> m_self;
};

} // namespace Wexel::AppEngine
