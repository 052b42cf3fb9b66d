/*
 * Links an event to an action. The event provider calls Execute, which notes the event if the
 * trigger is paused, takes an extra capture if the user interface is captured, and then reaches
 * Fire directly or through a command posted to the invoker. Fire checks the pause and the
 * condition, runs the action and gives one capture back.
 */
#include "Wexel/SkinEngine/Model/ActionTrigger.h"

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/UnaskedDialogs.h"

namespace Wexel::AppEngine {

namespace {

// Fires the trigger later, unless it went meanwhile.
class CDeferredTriggerFire : public Core::ICommand {
public:
    explicit CDeferredTriggerFire(const std::shared_ptr<CActionTrigger *> &trigger) : m_trigger(trigger) {}
    void Execute() override {
        // The posted command holds only a weak pointer to the cell with the trigger's address;
        // once the trigger and its m_self are gone, the lock fails and nothing runs.
        if (std::shared_ptr<CActionTrigger *> trigger = m_trigger.lock())
            (*trigger)->Fire();
    }

private:
    std::weak_ptr<CActionTrigger *> m_trigger;
};

} // namespace

CActionTrigger::CActionTrigger(System::IThreadInvoker *invoker, Core::ICapture *uiCapture)
    : m_invoker(invoker), m_uiCapture(uiCapture), m_self(std::make_shared<CActionTrigger *>(this)) {}

CActionTrigger::~CActionTrigger() {
    // The provider holds a reference to this listener, so it has to be dropped before the object
    // goes.
    SetEventProvider(nullptr);
}

void CActionTrigger::Disconnect() {
    SetEventProvider(nullptr);
    // A run already posted still reaches Fire, finds no action and only releases its capture.
    m_action = nullptr;
    if (m_condition)
        m_condition->Disconnect();
}

void CActionTrigger::SetEventProvider(Core::IEventProvider *provider) {
    if (m_provider)
        m_provider->RemoveListener(static_cast<Core::ICommand &>(*this));
    m_provider = provider;
    if (m_provider)
        m_provider->AddListener(static_cast<Core::ICommand &>(*this));
}

void CActionTrigger::SetCondition(std::shared_ptr<Condition> condition) {
    m_condition = std::move(condition);
}

void CActionTrigger::Pause(bool pause) {
    if (pause == m_paused)
        return;
    m_paused = pause;
    if (!pause && m_pending) {
        // Cleared before the run, so that an event noted while the action runs is not wiped
        // afterwards. Three events during one pause still give one run.
        m_pending = false;
        Execute();
    }
}

void CActionTrigger::Execute() {
    if (m_paused) {
        m_pending = true;
        return;
    }
    if (m_uiCapture && m_uiCapture->IsCaptured()) {
        // Counts the captures taken here, so that Fire releases no more than Execute took.
        ++m_captures;
        m_uiCapture->Capture();
    }
    if (m_async && m_invoker)
        m_invoker->InvokeAsync(new CDeferredTriggerFire(m_self), true);
    else
        Fire();
}

void CActionTrigger::Fire() {
    // Checked again because a pause may have come after an asynchronous run was posted; that run
    // then becomes the pending one.
    if (m_paused) {
        m_pending = true;
        return;
    }
    // The condition is read when the action is about to run, so an asynchronous run goes by its
    // value then, not at the event.
    if (m_action && (!m_condition || m_condition->GetValue() != 0))
        if (auto *command = dynamic_cast<const Core::ICommand *>(m_action)) {
            // The scope object must live across the call, so that dialogs opened by the action are
            // counted.
            const CUnaskedDialogs::CWork work(m_unaskedDialogs.get());
            const_cast<Core::ICommand *>(command)->Execute();
        }
    if (m_uiCapture && m_captures > 0) {
        --m_captures;
        m_uiCapture->Release();
    }
}

} // namespace Wexel::AppEngine
