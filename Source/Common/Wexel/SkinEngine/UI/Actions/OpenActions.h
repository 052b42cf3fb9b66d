#pragma once

#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

namespace Wexel::AppEngine {

class ISkinShell;

// An action that hands the shell what "url" names, or the text of the string "url_string_id"
// when it is linked (the last text read stays the action's).
class CShellAction : public CBaseCustomAction {
public:
    CShellAction(ISkinShell &shell, const Containers::IConstNamedAttributes &attributes);

    // A missing string is reported, yet the action still opens its own "url": always true.
    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override { m_urlString = nullptr; }

protected:
    const std::string &CurrentUrl();

    ISkinShell &m_shell;

private:
    std::string m_url;
    std::string m_urlStringId;
    ReadableString *m_urlString = nullptr;
};

// "OpenUrl": opens a web or mail address with the system's handler. The address is user input (a
// linked string is restored from presets and host projects): only "http://", "https://" and
// "mailto:" addresses reach the shell. A skin never chooses the program that opens it: an
// "application" or "application_string_id" of the element is ignored, with a warning when the
// action is connected, and the root paths of local files are not taken.
class COpenURLAction : public CShellAction {
public:
    COpenURLAction(ISkinShell &shell, const Containers::IConstNamedAttributes &attributes);
    bool Connect(IAppModelConnect &model) override;
    void Execute() override;

private:
    bool m_namesApplication;
};

// "OpenDirectory": shows a folder in the shell's folder window. A relative folder is looked for
// under the roots ("root_path"); a path that is not a folder stands for the folder it is in. Only
// a folder that exists is opened, and with the folder verb, so that no file is ever run; a network
// or device path is refused before anything looks at it.
class COpenDirectoryAction : public CShellAction {
public:
    COpenDirectoryAction(ISkinShell &shell, const Containers::IConstNamedAttributes &attributes);
    void Execute() override;

private:
    RootPaths m_rootPaths;
};

template <class Action> class TShellActionFactory : public CBaseCustomActionFactory {
public:
    explicit TShellActionFactory(ISkinShell &shell) : m_shell(shell) {}
    ICustomAction *Create(const Containers::IConstNamedAttributes &attributes) const override {
        return new Action(m_shell, attributes);
    }

private:
    ISkinShell &m_shell;
};
using COpenURLActionFactory = TShellActionFactory<COpenURLAction>;
using COpenDirectoryActionFactory = TShellActionFactory<COpenDirectoryAction>;

} // namespace Wexel::AppEngine
