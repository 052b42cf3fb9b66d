/*
 * Decides from the file system's answer whether a module that a document names may be loaded, and
 * words the reason when it may not. The plug-ins folder is the only folder handed to the check,
 * and every refusal goes through one helper.
 */
#include "Wexel/Audio/PluginHost/DocumentModulePath.h"

#include "Wexel/Core/System/Files/FinalPath.h"

#include <string>
#include <vector>

namespace Wexel::Audio::PluginHost {

namespace {

// Gives false whatever the arguments, so that a caller fills the reason and refuses in one
// statement.
bool Refuse(Core::CString &reason, const char *modulePath, const char *why) {
    reason = "The plug-in module \"";
    reason.Append(modulePath);
    reason.Append("\" was not loaded: ");
    reason.Append(why);
    reason.Append(" Choose the module with \"Relocate...\" or load it again to use it.");
    return false;
}

} // namespace

bool IsDocumentModuleAllowed(const char *modulePath, const char *pluginsFolder, Core::CString &reason) {
    using System::EDocumentFileFault;
    reason.Clear();
    // A null folder becomes an empty string, as a std::string cannot be built from null.
    const std::vector<std::string> folders = {pluginsFolder ? pluginsFolder : ""};
    switch (System::CheckDocumentFile(modulePath, folders)) {
    case EDocumentFileFault::kNone:
        return true;
    case EDocumentFileFault::kNoPath:
        return Refuse(reason, "", "no module is named.");
    case EDocumentFileFault::kNetworkOrDevice:
        return Refuse(reason, modulePath, "modules on network or device paths are loaded only when you choose them.");
    case EDocumentFileFault::kNotFullPath:
        return Refuse(reason, modulePath, "the path is not a full path.");
    case EDocumentFileFault::kNoFolder:
        return Refuse(reason, modulePath, "no plug-ins folder is set.");
    case EDocumentFileFault::kUnresolved:
        return Refuse(reason, modulePath, "the path cannot be resolved.");
    case EDocumentFileFault::kOutside:
        break;
    }
    std::string folder = pluginsFolder;
    // Three characters stay, so that a drive root keeps its separator: "C:\" is left alone, while
    // "D:\Plugins\" is shown as "D:\Plugins".
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const std::string why = "it lies outside the plug-ins folder \"" + folder + "\".";
    return Refuse(reason, modulePath, why.c_str());
}

} // namespace Wexel::Audio::PluginHost
