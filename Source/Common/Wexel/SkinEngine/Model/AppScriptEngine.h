#pragma once

#include "Wexel/Core/Events/Disconnect.h"

namespace Wexel::Core {
class ICommand;
class IMessageLog;
} // namespace Wexel::Core

namespace Wexel::AppEngine {

class IConstAppObjectsDictionary;

// Loads script texts and compiles them, reporting problems to a message log.
class IScriptLoader {
public:
    // The file's text becomes a section named after the file.
    virtual bool AddScriptFile(const char *path, Core::IMessageLog *log) = 0;
    virtual bool AddScriptSection(const char *sectionName, const char *text, Core::IMessageLog *log) = 0;
    virtual bool CompileScripts(Core::IMessageLog *log) = 0;
    // Makes the script binding of the name available to the scripts (once per engine); false for a
    // name the engine has no binding for.
    virtual bool RequestNamespace(const char *name) {
        (void)name;
        return false;
    }
    virtual ~IScriptLoader() = default;
};

// The script engine of a skin model. A skin model without a factory runs without one.
class IAppScriptEngine : public virtual IScriptLoader, public virtual Core::IDisconnect {
public:
    // Prepares the script model from the objects before the collections are built.
    virtual bool PreCompileScriptModel(const IConstAppObjectsDictionary &objects) = 0;
    // Makes the exposed objects visible to the scripts.
    virtual bool BuildScriptModel(const IConstAppObjectsDictionary &exposedObjects) = 0;
    // A new command (owned by the caller) that runs the script text; with an owner identifier,
    // every whole word "this" of the text stands for it. File and line place the text in messages.
    virtual Core::ICommand *CreateScriptCommand(const char *script, const char *ownerId, const char *sourceFile,
                                                int sourceLine) = 0;
};

class IAppScriptEngineFactory {
public:
    // A new engine owned by the caller, or null.
    virtual IAppScriptEngine *CreateScriptEngine() = 0;
    virtual ~IAppScriptEngineFactory() = default;
};

} // namespace Wexel::AppEngine
