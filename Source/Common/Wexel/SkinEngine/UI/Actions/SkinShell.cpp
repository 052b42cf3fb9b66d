/*
 * Passes shell requests to ShellExecuteA, or to a replacement while one is set. The choice is made
 * at each call, so a reference taken earlier from GetSystemShell follows a later
 * ReplaceSystemShell.
 */
#include "Wexel/SkinEngine/UI/Actions/SkinShell.h"

#include <windows.h>

#include <shellapi.h>

#include <atomic>

namespace Wexel::AppEngine {

namespace {

std::atomic<ISkinShell *> &Replacement() {
    static std::atomic<ISkinShell *> shell{nullptr};
    return shell;
}

class CSystemShell : public ISkinShell {
public:
    void Execute(const char *verb, const char *file, const char *parameters) override {
        if (ISkinShell *replacement = Replacement().load()) {
            replacement->Execute(verb, file, parameters);
            return;
        }
        ShellExecuteA(nullptr, verb, file, parameters, nullptr, SW_SHOWNORMAL);
    }
};

} // namespace

ISkinShell &GetSystemShell() {
    static CSystemShell shell;
    return shell;
}

ISkinShell *ReplaceSystemShell(ISkinShell *shell) {
    // One atomic step, so the pointer returned is exactly the one replaced.
    return Replacement().exchange(shell);
}

} // namespace Wexel::AppEngine
