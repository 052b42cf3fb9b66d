/*
 * Holds script text as pending commands, compiles it in one pass and lets the commands run the
 * result. Each command enters itself in a shared registry when constructed and leaves it when
 * destroyed. The registry walks that list to compile pending texts or to take all scripts away,
 * while a separate helper puts an owner's name in place of "this" in a text.
 */
#include "Wexel/SkinEngine/Script/ASCommand.h"

#include "Wexel/SkinEngine/Script/ASEngine.h"

#include <algorithm>
#include <cstring>

namespace Wexel::AngelScriptEngine {

namespace {

bool IsIdentifierCharacter(char c) {
    // The test for zero is needed because strchr also finds the string's terminator.
    return c && std::strchr("qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM_1234567890", c);
}

} // namespace

CASCommand::CASCommand(std::shared_ptr<CASCommandRegistry> registry, const std::string &text, const char *sectionName,
                       int line)
    : m_registry(std::move(registry)), m_text(text), m_sectionName(sectionName ? sectionName : ""), m_line(line) {
    // The registry holds a plain pointer, which the destructor removes. The command's shared
    // pointer keeps the registry alive until then.
    m_registry->m_commands.push_back(this);
}

CASCommand::~CASCommand() {
    auto &commands = m_registry->m_commands;
    commands.erase(std::remove(commands.begin(), commands.end(), this), commands.end());
}

void CASCommand::Execute() {
    if (IASScript *script = Get())
        script->Execute(nullptr);
}

bool CASCommandRegistry::CompilePending(CASEngine &engine, Core::IMessageLog *log) {
    bool result = true;
    // By index: compiling runs no script, but a command list may only grow meanwhile.
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        // This refers to the command itself, not to its slot, so it stays valid if the vector
        // reallocates.
        CASCommand &command = *m_commands[i];
        if (!command.m_pending)
            continue;
        // Cleared before the attempt, so a text that fails is not tried again by a later call.
        command.m_pending = false;
        // A text past the bounds, or one left when the load's time is over, is left out with a
        // warning: its command does nothing, and the rest of the skin loads.
        if (!command.Get() && !engine.IsPastCompileTime(log)) {
            bool refused = false;
            IASScript *script = engine.CompileScript(
                command.m_text.c_str(), log, command.m_sectionName.empty() ? nullptr : command.m_sectionName.c_str(),
                command.m_line, &refused);
            if (script)
                command.SetScript(script, true);
            else
                result = refused && result;
        }
        command.m_text.clear();
    }
    return result;
}

void CASCommandRegistry::ReleaseScripts() {
    for (CASCommand *command : m_commands) {
        command->SetScript(nullptr, false);
        // With the flag cleared, a later CompilePending passes the command over instead of giving
        // it a script again.
        command->m_pending = false;
        command->m_text.clear();
    }
}

// With the name "btn", "this.x + thisOne" becomes "btn.x + thisOne". A null text gives "", and a
// null or empty name leaves the text unchanged.
std::string SubstituteThis(const char *text, const char *name) {
    std::string result(text ? text : "");
    if (!name || !*name)
        return result;
    const std::string word = "this";
    const std::size_t nameLength = std::strlen(name);
    std::size_t at = result.find(word);
    while (at != std::string::npos) {
        const bool before = at > 0 && IsIdentifierCharacter(result[at - 1]);
        const bool after = at + word.size() < result.size() && IsIdentifierCharacter(result[at + word.size()]);
        if (!before && !after) {
            result.replace(at, word.size(), name);
            // The search resumes behind the inserted name; a name that itself contains "this"
            // would otherwise be matched again.
            at = result.find(word, at + nameLength);
        } else {
            at = result.find(word, at + word.size());
        }
    }
    return result;
}

} // namespace Wexel::AngelScriptEngine
