#pragma once

namespace Wexel::Core {
class ICommand;
class IMessageLog;
} // namespace Wexel::Core

namespace Wexel::AppEngine {
class ISkinModel;
}

namespace Wexel::Audio::Plugin {

class IPluginGUIConnections;

// Reads one of the plug-in's model files into the model: the plug-in's constants are defined for
// the file, its pre-parse tells which plug-in objects it uses, those are exported into the model
// (the two commands as in ExportPluginObjects), the objects of the other models given (null: none)
// are made reachable as they are, and the file is parsed. False, with nothing exported, when the
// pre-parse fails; otherwise the full parse's result, its errors in the log.
bool LoadPluginModelFile(const char *path, AppEngine::ISkinModel &model, const IPluginGUIConnections &connections,
                         Core::IMessageLog &log, Core::ICommand *onInputChanged, Core::ICommand *onStateChanged,
                         AppEngine::ISkinModel *firstCollection, AppEngine::ISkinModel *secondCollection);

} // namespace Wexel::Audio::Plugin
