#pragma once

#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"

#include <atomic>

namespace Wexel::System {
class ITimerProvider;
}

namespace Wexel::Audio::Plugin {

// The last MIDI control change of a plug-in as the editor sees it: values are read straight from
// the source, while the source's two events, which fire on the MIDI thread, only set flags there
// and are raised again on the timer provider's thread (the editor's GUI thread), at most once per
// refresh period each, the set event before the changed event. Its own events are plain: listeners
// join and leave on the provider's thread. Source and provider must outlive the proxy.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime {
public:
    static constexpr int DefaultRefreshTime = 50;

    CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage &source, System::ITimerProvider &timerProvider);
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy &) = delete;
    CConstMIDICCMessageTimerProxy &operator=(const CConstMIDICCMessageTimerProxy &) = delete;
    ~CConstMIDICCMessageTimerProxy() override;

    int GetChannel() const override { return m_source.GetChannel(); }
    int GetController() const override { return m_source.GetController(); }
    int GetValue() const override { return m_source.GetValue(); }
    Core::IEventProvider &GetChangedEvent() const override { return m_changedEvent; }
    Core::IEventProvider &GetSetEvent() const override { return m_setEvent; }

    // Ticks with the new period from now on.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

private:
    void OnSourceSet() { m_setPending = true; }
    void OnSourceChanged() { m_changedPending = true; }
    void Tick();
    void AddTick();

    mutable Core::CEventProvider m_changedEvent;
    mutable Core::CEventProvider m_setEvent;
    std::atomic<bool> m_setPending{false};
    std::atomic<bool> m_changedPending{false};
    const IConstMIDICCMessage &m_source;
    System::ITimerProvider &m_timerProvider;
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_onSourceSet{this, &CConstMIDICCMessageTimerProxy::OnSourceSet};
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_onSourceChanged{this,
                                                                    &CConstMIDICCMessageTimerProxy::OnSourceChanged};
    Core::ICommand *m_tickCommand = nullptr;
    int m_refreshTime = DefaultRefreshTime;
};

} // namespace Wexel::Audio::Plugin
