#pragma once

namespace Wexel::AppEngine {

// What the skin's actions ask of the system's shell: open a file, a folder or an address with a
// verb, an application given its parameters as one command line. The actions decide what may
// reach it; tests put a recorder in its place.
class ISkinShell {
public:
    // Parameters may be null.
    virtual void Execute(const char *verb, const char *file, const char *parameters) = 0;
    virtual ~ISkinShell() = default;
};

// The shell of the system (ShellExecute), shared by the process: what every skin widget's actions
// open goes there.
ISkinShell &GetSystemShell();
// Puts another shell in the system's place for the whole process (null: the system's again) and
// gives the one replaced: a program's tests record what skins would open. The shell must outlive
// its use; it is called on the thread that runs the action.
ISkinShell *ReplaceSystemShell(ISkinShell *shell);

} // namespace Wexel::AppEngine
