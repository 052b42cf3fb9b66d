/*
 * Copies controller and channel from a watched message into a setting while enabled. The listener
 * stays registered from construction to destruction, and the flag alone decides whether a change
 * is used.
 */
#include "Wexel/Audio/Plugin/MIDILearner.h"

#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"

namespace Wexel::Audio::Plugin {

CMIDILearner::CMIDILearner(const IConstMIDICCMessage &message, IMIDICCSetting &setting, bool enabled)
    : m_message(message), m_setting(setting), m_enabled(enabled) {
    m_message.GetChangedEvent().AddListener(m_onMessage);
}

CMIDILearner::~CMIDILearner() {
    m_message.GetChangedEvent().RemoveListener(m_onMessage);
}

void CMIDILearner::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    // Stored before notifying, so a listener that asks IsEnabled gets the new state.
    m_enabled = enable;
    m_enableChanged.Notify();
}

// The channel as received (1 to 16): a learned setting answers that channel only, never "any".
void CMIDILearner::OnMessage() {
    if (!m_enabled)
        return;
    m_setting.SetNumber(m_message.GetController());
    m_setting.SetChannel(m_message.GetChannel());
}

} // namespace Wexel::Audio::Plugin
