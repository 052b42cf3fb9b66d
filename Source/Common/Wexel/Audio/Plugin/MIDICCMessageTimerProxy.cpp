#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"

#include "Wexel/Core/System/Threads/TimerProvider.h"

namespace Wexel::Audio::Plugin {

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage &source,
                                                             System::ITimerProvider &timerProvider)
    : m_source(source), m_timerProvider(timerProvider) {
    m_source.GetSetEvent().AddListener(m_onSourceSet);
    m_source.GetChangedEvent().AddListener(m_onSourceChanged);
    AddTick();
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy() {
    m_source.GetSetEvent().RemoveListener(m_onSourceSet);
    m_source.GetChangedEvent().RemoveListener(m_onSourceChanged);
    m_timerProvider.RemoveTimer(m_tickCommand, true);
}

void CConstMIDICCMessageTimerProxy::AddTick() {
    m_tickCommand = new Core::TCommand<CConstMIDICCMessageTimerProxy>(this, &CConstMIDICCMessageTimerProxy::Tick);
    m_timerProvider.AddTimer(m_refreshTime, m_tickCommand);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds) {
    m_refreshTime = milliseconds;
    m_timerProvider.RemoveTimer(m_tickCommand, true);
    AddTick();
}

// A message that arrives between a flag's test and its clearing is merged into this tick: the
// listeners read the values now, and those are already the newer message's.
void CConstMIDICCMessageTimerProxy::Tick() {
    if (m_setPending.exchange(false))
        m_setEvent.Notify();
    if (m_changedPending.exchange(false))
        m_changedEvent.Notify();
}

} // namespace Wexel::Audio::Plugin
