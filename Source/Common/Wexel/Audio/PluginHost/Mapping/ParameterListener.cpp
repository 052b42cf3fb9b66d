/*
 * Turns a parameter's events into handler calls on the invoker's thread. An event runs its
 * command, which posts a handler holding a shared token; when the invoker runs that handler, it
 * reaches the listener through the token, if it is still set. The token outlives the listener as
 * long as a queued handler holds it.
 */
#include "Wexel/Audio/PluginHost/Mapping/ParameterListener.h"

#include "Wexel/Core/System/Threads/ThreadInvoker.h"

namespace Wexel::Audio::PluginHost {

// Run by the listened object's event, on its thread.
class CParameterListener::CEventCommand : public Core::ICommand {
public:
    CEventCommand(CParameterListener &owner, EEvent event) : m_owner(owner), m_event(event) {}
    void Execute() override { m_owner.Post(m_event); }

private:
    CParameterListener &m_owner;
    EEvent m_event;
};

// Queued on the invoker, which owns it.
class CParameterListener::CPostedHandler : public Core::ICommand {
public:
    CPostedHandler(std::shared_ptr<CToken> token, EEvent event) : m_token(std::move(token)), m_event(event) {}
    void Execute() override {
        if (CParameterListener *listener = m_token->listener.load())
            listener->Dispatch(m_event);
    }

private:
    std::shared_ptr<CToken> m_token;
    EEvent m_event;
};

CParameterListener::CParameterListener(System::IThreadInvoker *invoker, DataModel::Objects::ICaptureParam &listened)
    : m_invoker(invoker), m_listened(&listened), m_token(std::make_shared<CToken>()),
      m_onCapture(new CEventCommand(*this, EEvent::Capture)),
      m_onValueChanged(new CEventCommand(*this, EEvent::ValueChanged)),
      m_onRelease(new CEventCommand(*this, EEvent::Release)) {
    // Set before the listeners are added, since an event may fire on another thread right after
    // that and its handler would find no listener.
    m_token->listener.store(this);
    listened.GetCaptureEvent().AddListener(*m_onCapture);
    listened.GetValueChangedEventProvider().AddListener(*m_onValueChanged);
    listened.GetReleaseEvent().AddListener(*m_onRelease);
}

CParameterListener::~CParameterListener() {
    // Derived parts are already gone here, so a class with its own cleanup must call its own
    // Disconnect from its destructor.
    CParameterListener::Disconnect();
}

void CParameterListener::Disconnect() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Disconnect.
    if (m_listened) {
        m_listened->GetCaptureEvent().RemoveListener(*m_onCapture);
        m_listened->GetValueChangedEventProvider().RemoveListener(*m_onValueChanged);
        m_listened->GetReleaseEvent().RemoveListener(*m_onRelease);
        m_listened = nullptr;
    }
    // Handlers still queued stay with the invoker but do nothing when they run.
    m_token->listener.store(nullptr);
}

void CParameterListener::Post(EEvent event) {
    if (m_invoker)
        m_invoker->InvokeAsync(new CPostedHandler(m_token, event), true);
    else
        Dispatch(event);
}

void CParameterListener::Dispatch(EEvent event) {
    switch (event) {
    case EEvent::Capture:
        OnCapture();
        break;
    case EEvent::ValueChanged:
        OnValueChanged();
        break;
    case EEvent::Release:
        OnRelease();
        break;
    }
}

} // namespace Wexel::Audio::PluginHost
