#include "Wexel/Audio/Plugin/AudioPluginModel.h"

namespace Wexel::Audio::Plugin {

void CAudioPluginModel::Enable(bool enable) {
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    m_enableChangedEvent.Notify();
}

} // namespace Wexel::Audio::Plugin
