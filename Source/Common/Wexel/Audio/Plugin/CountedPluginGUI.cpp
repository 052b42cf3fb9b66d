/*
 * Turns the open and shown states of the wrapped editor into at most one connection to the display
 * readers, with UpdateCount acting only when the combined state changes.
 */
#include "Wexel/Audio/Plugin/CountedPluginGUI.h"

#include "Wexel/Audio/Plugin/DisplayReaders.h"

namespace Wexel::Audio::Plugin {

CCountedPluginGUI::~CCountedPluginGUI() {
    if (m_counted)
        m_readers.Disconnect();
}

bool CCountedPluginGUI::Open(void *parentWindow) {
    const bool opened = m_gui.Open(parentWindow);
    // A failed second Open does not make an editor that is already open count as closed.
    m_open = m_open || opened;
    UpdateCount();
    return opened;
}

void CCountedPluginGUI::Close() {
    m_gui.Close();
    m_open = false;
    m_shown = false;
    UpdateCount();
}

void CCountedPluginGUI::Show(bool show) {
    m_gui.Show(show);
    m_shown = show;
    UpdateCount();
}

void CCountedPluginGUI::UpdateCount() {
    const bool reading = m_open && m_shown;
    if (reading == m_counted)
        return;
    m_counted = reading;
    if (reading)
        m_readers.Connect();
    else
        m_readers.Disconnect();
}

} // namespace Wexel::Audio::Plugin
