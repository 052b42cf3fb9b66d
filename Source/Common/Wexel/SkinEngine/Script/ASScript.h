#pragma once

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AngelScriptEngine {

// A compiled script that can be run, with or without a result. Script commands and the script
// type "bytecode" hold one; it must be deleted before the engine it was compiled by is destroyed.
class IASScript {
public:
    // Runs the script once; true when it finished.
    virtual bool Execute(Core::IMessageLog *log) = 0;
    // Runs the script once and, when it finished and returns the type typeId, copies its return
    // value into result; true only then.
    virtual bool ExecuteWithResult(void *result, int typeId, Core::IMessageLog *log) = 0;
    virtual ~IASScript() = default;
};

} // namespace Wexel::AngelScriptEngine
