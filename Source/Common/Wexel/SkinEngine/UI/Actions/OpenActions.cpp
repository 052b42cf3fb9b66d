/*
 * Carries out the skin actions that hand an address or a folder to the shell. The constructors
 * only read attributes, Connect looks up the linked string, and Execute takes the text from
 * CurrentUrl, checks it and passes it to the ISkinShell given at construction. Text that fails a
 * check is dropped without a message.
 */
#include "Wexel/SkinEngine/UI/Actions/OpenActions.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"
#include "Wexel/SkinEngine/UI/Actions/SkinShell.h"

namespace Wexel::AppEngine {

CShellAction::CShellAction(ISkinShell &shell, const Containers::IConstNamedAttributes &attributes)
    : m_shell(shell), m_url(AttributeText(attributes, "url")),
      m_urlStringId(AttributeText(attributes, "url_string_id")) {}

bool CShellAction::Connect(IAppModelConnect &model) {
    Resolve(model, m_urlStringId, "string", m_urlString);
    return true;
}

const std::string &CShellAction::CurrentUrl() {
    // The string is read afresh at each call, so a changed text counts from the next Execute on. A
    // null value becomes an empty text, since a std::string cannot be assigned from a null
    // pointer.
    if (m_urlString)
        m_url = m_urlString->GetValue() ? m_urlString->GetValue() : "";
    return m_url;
}

COpenURLAction::COpenURLAction(ISkinShell &shell, const Containers::IConstNamedAttributes &attributes)
    : CShellAction(shell, attributes), m_namesApplication(!AttributeText(attributes, "application").empty() ||
                                                          !AttributeText(attributes, "application_string_id").empty()) {
}

bool COpenURLAction::Connect(IAppModelConnect &model) {
    const bool connected = CShellAction::Connect(model);
    if (m_namesApplication && m_log)
        m_log->AddMessage(Core::IMessageLog::kWarning,
                          "OpenUrl: the \"application\" a skin names is ignored; the address opens with the "
                          "system's handler.",
                          0);
    return connected;
}

void COpenURLAction::Execute() {
    const std::string url = CurrentUrl();
    if (IsOpenableUrl(url.c_str()))
        m_shell.Execute("open", url.c_str(), nullptr);
}

COpenDirectoryAction::COpenDirectoryAction(ISkinShell &shell, const Containers::IConstNamedAttributes &attributes)
    : CShellAction(shell, attributes), m_rootPaths(ParseRootPathList(attributes.GetValue("root_path"))) {}

void COpenDirectoryAction::Execute() {
    // Normalized before the checks, so that they and the shell work on the same spelling.
    std::string folder = CoreUtilities::NormalizedPath(CurrentUrl().c_str());
    // Asking whether a network path is a folder already connects to its host.
    if (folder.empty() || CoreUtilities::IsNetworkOrDevicePath(folder.c_str()))
        return;
    // A relative folder is one under a root, never one of the process's current folder.
    if (!CoreUtilities::IsAbsolutePath(folder.c_str()) && ResolveRelativeToRootPaths(folder, m_rootPaths, true, -1) < 0)
        return;
    // Goes up one level only: for a file C:\Skins\readme.txt the folder C:\Skins is opened, but if
    // C:\Skins is missing too, nothing is. The parent is tested again because it need not exist
    // either.
    if (!System::IsFolder(folder.c_str())) {
        Core::CString parent(folder.c_str());
        CoreUtilities::GoToParentFolder(parent);
        folder = parent.GetCString();
        if (!CoreUtilities::IsAbsolutePath(folder.c_str()) || !System::IsFolder(folder.c_str()))
            return;
    }
    m_shell.Execute("explore", folder.c_str(), nullptr);
}

} // namespace Wexel::AppEngine
