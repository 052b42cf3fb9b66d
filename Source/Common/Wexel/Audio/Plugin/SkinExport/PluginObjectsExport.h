#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Wexel::Core {
class ICommand;
class IRefreshTime;
} // namespace Wexel::Core

namespace Wexel::Runtime {
class CDynamicObject;
}

namespace Wexel::DataModel::Objects {
class IConstActionWrapper;
}

namespace Wexel::AppEngine {
class ISkinModel;
class ISkinModelExposure;
} // namespace Wexel::AppEngine

namespace Wexel::Audio::Plugin {

class IPluginGUIConnections;

// What the export tells its caller about: each command, when given, listens to the value-changed
// event of the proxies named, and is removed with the skin model.
//   onInputChanged: every writable object ("dsp.input...", "midi.input...", "midi.output...");
//   onStateChanged: the same, except the input parameters of the trigger type (commands, not state);
//   onMIDIInputChanged / onMIDIOutputChanged: the "midi.input..." / "midi.output..." objects.
struct CPluginExportListeners {
    Core::ICommand *onInputChanged = nullptr;
    Core::ICommand *onStateChanged = nullptr;
    Core::ICommand *onMIDIInputChanged = nullptr;
    Core::ICommand *onMIDIOutputChanged = nullptr;
};

// Makes the plug-in's objects reachable in a skin model under fixed identifiers: "dsp.sample_rate",
// "dsp.max_block_size", the channel and bus counts, "dsp.input<i>" and the other numbered objects
// of every kind (each with a "<id>.paused" switch), and "midi.last_message" with the MIDI settings
// of every parameter ("midi.input<i>.cc" and the others). Each is a timer proxy on the model's timer
// provider (50 ms), never the plug-in's own object, which other threads change at any time. Only
// what the document uses is made (usedNames null: everything); a source the connections lack is
// left out. Runs before the document's full parse, on the thread of the model's timer provider;
// the model owns everything made and must go before the plug-in's objects. False when the model
// has no timer provider (nothing is exported) or refused an identifier it already held.
bool ExportPluginObjects(const IPluginGUIConnections &connections, AppEngine::ISkinModel &model,
                         AppEngine::ISkinModelExposure *usedNames, const CPluginExportListeners &listeners);

// What the editor publishes in its skin besides the plug-in's objects, each list in its order;
// null objects are skipped.
struct CEditorSkinExports {
    // Registered as actions, not owned.
    std::vector<std::pair<std::string, DataModel::Objects::IConstActionWrapper *>> actions;
    // Each reachable under its identifier for the MODEL element's "<id>_refresh_time", not owned.
    std::vector<std::pair<std::string, Core::IRefreshTime *>> refreshTimes;
    // Models of another thread (the plug-in's model files) exported through multi-thread proxies.
    std::vector<AppEngine::ISkinModel *> collections;
};

// The editor's entry, between its skin's pre-parse and full parse: the plug-in's objects, then
// the actions, the refresh times and the collections. The preferences that bound what documents
// may load (BoundsWhatLoads) are read-only to the skin, whichever collection holds them.
bool ExportToSkinModel(AppEngine::ISkinModel &model, const IPluginGUIConnections &connections,
                       AppEngine::ISkinModelExposure *usedNames, const CEditorSkinExports &exports,
                       const CPluginExportListeners &listeners);

// Adds the refresh time to the dynamic object under the refresh-time interface, through which a
// MODEL element's "<id>_refresh_time" or "refresh_time_ms" attribute sets its period.
bool AddRefreshTimeInterface(Runtime::CDynamicObject &object, Core::IRefreshTime *refreshTime, int owned);

} // namespace Wexel::Audio::Plugin
