/*
 * Stores new message content and raises the events. Store handles one field and Set all three; in
 * both the fields are updated first, then the changed event is raised if due, and the set event
 * comes last.
 */
#include "Wexel/Audio/Plugin/MIDICCMessage.h"

namespace Wexel::Audio::Plugin {

void CMIDICCMessage::Store(int &field, int value) {
    if (field != value) {
        field = value;
        m_changedEvent.Notify();
    }
    m_setEvent.Notify();
}

void CMIDICCMessage::Set(const IConstMIDICCMessage &other, bool force) {
    const int value = other.GetValue();
    const int channel = other.GetChannel();
    const int controller = other.GetController();
    if (force || value != m_value || channel != m_channel || controller != m_controller) {
        m_value = value;
        m_channel = channel;
        m_controller = controller;
        m_changedEvent.Notify();
    }
    m_setEvent.Notify();
}

} // namespace Wexel::Audio::Plugin
