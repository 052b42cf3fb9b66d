/*
 * Forwards opening, closing and size queries to the referenced GUI and keeps no state of its own,
 * so the size and its change event are the GUI's.
 */
#include "Wexel/Audio/Plugin/PluginEditor.h"

#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Audio::Plugin {

bool CPluginEditor::Open(void *parentWindow) {
    const bool opened = m_gui.Open(parentWindow);
    m_gui.Show(true);
    return opened;
}

void CPluginEditor::Close() {
    m_gui.Close();
}

void CPluginEditor::GetSize(Core::C2DSize &size) const {
    m_gui.GetSize(size.width, size.height);
}

Core::IEventProvider &CPluginEditor::GetSizeChangedEvent() {
    return m_gui.GetSizeChangedEvent();
}

} // namespace Wexel::Audio::Plugin
