#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::Audio::Plugin {

class IConstMIDICCMessage;
class IMIDICCSetting;

// MIDI learn for one control: while enabled, every change of the watched message (the editor's
// last received control change, seen through its timer proxy) copies the message's controller and
// channel into the control's MIDI setting. It never stops by itself; the MIDI switch and the type
// of the setting are the caller's. It runs on the thread that notifies the message's changed event,
// and has no lock. Message and setting must outlive the learner.
class CMIDILearner : public virtual Core::IEnable {
public:
    CMIDILearner(const IConstMIDICCMessage &message, IMIDICCSetting &setting, bool enabled);
    CMIDILearner(const CMIDILearner &) = delete;
    CMIDILearner &operator=(const CMIDILearner &) = delete;
    // The setting keeps what was learned.
    ~CMIDILearner() override;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    // Notifies only a change.
    void Enable(bool enable) override;

private:
    void OnMessage();

    const IConstMIDICCMessage &m_message;
    IMIDICCSetting &m_setting;
    Core::TCommand<CMIDILearner> m_onMessage{this, &CMIDILearner::OnMessage};
    bool m_enabled;
    Core::CEventProvider m_enableChanged;
};

} // namespace Wexel::Audio::Plugin
