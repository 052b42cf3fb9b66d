#pragma once

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

class IAppScriptEngineFactory;
class ISkinModel;

// Parses one model file ("MODEL" root) into the model, with a pre-parse pass, through a parser
// and a model factory made for this call. The file's scripts run in an engine of the factory given
// (not owned; none: the model has no scripts, and its script elements are reported). True when
// both passes succeed; otherwise the log holds "Fatal error: model parsing failed". What the parse
// registered stays in the model.
bool ParseModelFile(const char *path, ISkinModel &model, Core::IMessageLog &log,
                    IAppScriptEngineFactory *scripts = nullptr);

} // namespace Wexel::AppEngine
