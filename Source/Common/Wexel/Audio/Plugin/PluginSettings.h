#pragma once

namespace Wexel::Audio::Plugin {

// The product's choices about how its plug-in instances behave. The internals read the state,
// history and threading fields; the editor options are only handed on to the editor.
struct CPluginSettings {
    // State writes and preset saves serialise the instance; when clear they store nothing.
    bool persistState = true;
    // Undo history limit, in states.
    int historyLimit = 128;
    bool editorOptionA = false;
    bool editorOptionB = true;
    bool editorOptionC = false;
    bool editorOptionD = false;
    // The custom-property values released by the DSP are destroyed on the editor's thread, by the
    // editor's tick, instead of the instance's worker thread.
    bool customPropertiesOnEditorThread = false;
    // A pending MIDI program change is run by the editor's tick instead of the worker thread.
    bool programChangeOnEditorThread = false;
};

} // namespace Wexel::Audio::Plugin
