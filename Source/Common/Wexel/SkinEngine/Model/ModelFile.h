#pragma once

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

class ISkinModel;

// Parses one model file ("MODEL" root) into the model, with a pre-parse pass, through a parser
// and a model factory made for this call. True when both passes succeed; otherwise the log holds
// "Fatal error: model parsing failed". What the parse registered stays in the model.
bool ParseModelFile(const char *path, ISkinModel &model, Core::IMessageLog &log);

} // namespace Wexel::AppEngine
