#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Core/Serialization/HistoryManager.h"

// The editor's undo and redo, over the plug-in's history. The preset commands, the menus and the
// about box have files of their own.
namespace Wexel::Audio::Plugin {

void CAudioPluginSkinGUI::Undo() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager())
        history->Undo();
}

void CAudioPluginSkinGUI::Redo() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager())
        history->Redo();
}

} // namespace Wexel::Audio::Plugin
