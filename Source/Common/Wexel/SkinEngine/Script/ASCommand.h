#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/SkinEngine/Script/ASScript.h"

#include <memory>
#include <string>
#include <vector>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AngelScriptEngine {

class CASCommandRegistry;
class CASEngine;

// A command that runs a compiled script: a script action, an action trigger's script or a
// value-changed hook. It is handed out when its element is read and gets its script when the skin's
// scripts are built; until then (and when its text does not compile) executing it does nothing.
// Every command is known to the registry of the engine that made it, which releases the commands'
// scripts before the engine goes, whoever deletes the commands and whenever. A command has no log of
// its own (it outlives the log of the load that compiled it): its script tells the engine's, the
// current call's, and what the budgets do goes to the skin's report log.
class CASCommand : public Core::TOwnership<IASScript>, public virtual Core::ICommand {
public:
    // A pending command: its text is compiled at the registry's next CompilePending.
    CASCommand(std::shared_ptr<CASCommandRegistry> registry, const std::string &text, const char *sectionName,
               int line);
    CASCommand(const CASCommand &) = delete;
    CASCommand &operator=(const CASCommand &) = delete;
    ~CASCommand() override;

    void Execute() override;

    // The owned script replaces (and deletes) the one held.
    void SetScript(IASScript *script, bool owned) { Set(script, owned ? 1 : 0); }
    bool IsPending() const { return m_pending; }
    const std::string &GetText() const { return m_text; }

private:
    friend class CASCommandRegistry;

    std::shared_ptr<CASCommandRegistry> m_registry;
    std::string m_text;
    std::string m_sectionName;
    int m_line;
    bool m_pending = true;
};

// The live commands of one engine, in creation order.
class CASCommandRegistry {
public:
    // Compiles the text of every pending command into its script; false when one does not compile
    // (the others are still compiled). No command stays pending. Texts past the engine's bounds, and
    // those left once the run in progress (the load's) has passed its time, are left out with a
    // warning.
    bool CompilePending(CASEngine &engine, Core::IMessageLog *log);
    // Every command forgets its script and its text: executing one runs nothing from then on.
    void ReleaseScripts();
    std::size_t GetCount() const { return m_commands.size(); }

private:
    friend class CASCommand;

    std::vector<CASCommand *> m_commands;
};

// The text with every whole word "this" replaced by the name; one preceded or followed by an
// identifier character (a letter, a digit or '_') is part of another word and stays. The text is
// not parsed: string literals and comments are replaced too.
std::string SubstituteThis(const char *text, const char *name);

} // namespace Wexel::AngelScriptEngine
