#pragma once

#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/SkinEngine/Script/ASObjectModel.h"

#include <memory>
#include <utility>

namespace Wexel::AngelScriptEngine {
class CASCommandRegistry;
}

namespace Wexel::AppEngineAngelScript {

// The script engine of a skin model: one engine wrapper for the skin's script sections, the
// object model that shows the skin's objects to the scripts, and the script commands of the skin's
// actions, triggers and hooks, compiled once the module is built. Disconnect (when the skin goes)
// disconnects every proxy, releases every command's script, destroys the engine and then frees the
// proxies; it is not initialised again.
class CASAppScriptEngine : public virtual AppEngine::IAppScriptEngine {
public:
    // Engines given the same budgets share them (a skin's and its sub-skins'); without, the engine
    // has its own.
    explicit CASAppScriptEngine(std::shared_ptr<AngelScriptEngine::CScriptBudgets> budgets = nullptr);
    CASAppScriptEngine(const CASAppScriptEngine &) = delete;
    CASAppScriptEngine &operator=(const CASAppScriptEngine &) = delete;
    ~CASAppScriptEngine() override;

    // Initialises the wrapper and registers the proxies' base types; false when any step fails.
    bool Initialize();

    bool AddScriptFile(const char *path, Core::IMessageLog *log) override;
    bool AddScriptSection(const char *sectionName, const char *text, Core::IMessageLog *log) override;
    // Builds the module once, then compiles the commands made since the last call, all in one run
    // on the scripts' time budget.
    bool CompileScripts(Core::IMessageLog *log) override;
    bool RequestNamespace(const char *name) override;
    bool PreCompileScriptModel(const AppEngine::IConstAppObjectsDictionary &objects) override;
    bool BuildScriptModel(const AppEngine::IConstAppObjectsDictionary &exposedObjects) override;
    // A command (the caller owns it) whose text, with every whole word "this" standing for the
    // owner, is compiled by the next CompileScripts.
    Core::ICommand *CreateScriptCommand(const char *script, const char *ownerId, const char *sourceFile,
                                        int sourceLine) override;
    void Disconnect() override;

    AngelScriptEngine::CASEngine &GetEngine() { return m_engine; }
    CASObjectModel &GetObjectModel() { return m_objectModel; }

private:
    AngelScriptEngine::CASEngine m_engine;
    CASObjectModel m_objectModel;
    std::shared_ptr<AngelScriptEngine::CASCommandRegistry> m_commands;
    bool m_built = false;
    bool m_disconnected = false;
};

// Makes script engines for skin models: engines that share the budgets given, or, without, each
// with budgets of its own.
class CASAppScriptEngineFactory : public AppEngine::IAppScriptEngineFactory {
public:
    explicit CASAppScriptEngineFactory(std::shared_ptr<AngelScriptEngine::CScriptBudgets> budgets = nullptr)
        : m_budgets(std::move(budgets)) {}
    // A new initialised engine, or null when it could not be initialised.
    AppEngine::IAppScriptEngine *CreateScriptEngine() override;
    const std::shared_ptr<AngelScriptEngine::CScriptBudgets> &GetBudgets() const { return m_budgets; }

private:
    const std::shared_ptr<AngelScriptEngine::CScriptBudgets> m_budgets;
};

// The one factory of the process for models of their own (model files, a skin without a skin
// widget): each of its engines has its own budgets.
CASAppScriptEngineFactory &GetScriptEngineFactory();

} // namespace Wexel::AppEngineAngelScript
