#pragma once

#include "Wexel/Core/System/Sync/MTEventProvider.h"

namespace Wexel::Audio::Plugin {

// One MIDI control-change message: channel, controller number and value.
class IConstMIDICCMessage {
public:
    virtual int GetChannel() const = 0;
    virtual int GetController() const = 0;
    virtual int GetValue() const = 0;
    // Notified when the content changes.
    virtual Core::IEventProvider &GetChangedEvent() const = 0;
    // Notified on every set, changed or not: a repeated message is news to MIDI learn.
    virtual Core::IEventProvider &GetSetEvent() const = 0;
    virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public virtual IConstMIDICCMessage {
public:
    virtual void SetChannel(int channel) = 0;
    virtual void SetController(int controller) = 0;
    virtual void SetValue(int value) = 0;
    // Takes all three values of the other message, notifying the changed event once when any of them
    // differs or when forced.
    virtual void Set(const IConstMIDICCMessage &other, bool force) = 0;
};

// A control-change message as an observable object: the last message a plug-in received, which the
// editor's MIDI learn watches. Written on the MIDI thread and read elsewhere without a lock (each value
// is one word); the events are thread-safe and run their listeners on the writing thread.
class CMIDICCMessage : public virtual IMIDICCMessage {
public:
    CMIDICCMessage() = default;

    int GetChannel() const override { return m_channel; }
    int GetController() const override { return m_controller; }
    int GetValue() const override { return m_value; }
    Core::IEventProvider &GetChangedEvent() const override { return m_changedEvent; }
    Core::IEventProvider &GetSetEvent() const override { return m_setEvent; }

    void SetChannel(int channel) override { Store(m_channel, channel); }
    void SetController(int controller) override { Store(m_controller, controller); }
    void SetValue(int value) override { Store(m_value, value); }
    void Set(const IConstMIDICCMessage &other, bool force) override;

private:
    void Store(int &field, int value);

    int m_channel = 0;
    int m_controller = 0;
    int m_value = 0;
    mutable System::CMTEventProvider m_changedEvent;
    mutable System::CMTEventProvider m_setEvent;
};

} // namespace Wexel::Audio::Plugin
