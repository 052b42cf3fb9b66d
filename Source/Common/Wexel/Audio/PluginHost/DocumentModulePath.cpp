#include "Wexel/Audio/PluginHost/DocumentModulePath.h"

#include "Wexel/Core/System/Files/DocumentPath.h"

#include <string>

namespace Wexel::Audio::PluginHost {

namespace {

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
    using System::EDocumentPathFault;
    reason.Clear();
    std::string module;
    const EDocumentPathFault fault = System::ResolveDocumentPath(modulePath, module);
    if (fault == EDocumentPathFault::kNoPath)
        return Refuse(reason, "", "no module is named.");
    if (fault == EDocumentPathFault::kNetworkOrDevice)
        return Refuse(reason, modulePath, "modules on network or device paths are loaded only when you choose them.");
    if (fault == EDocumentPathFault::kNotFullPath)
        return Refuse(reason, modulePath, "the path is not a full path.");
    std::string folder;
    if (!System::ResolveTrustedFolder(pluginsFolder, folder))
        return Refuse(reason, modulePath, "no plug-ins folder is set.");
    if (fault == EDocumentPathFault::kUnresolved)
        return Refuse(reason, modulePath, "the path cannot be resolved.");
    if (!System::IsInsideFolder(module, folder)) {
        const std::string why = "it lies outside the plug-ins folder \"" + folder + "\".";
        return Refuse(reason, modulePath, why.c_str());
    }
    return true;
}

} // namespace Wexel::Audio::PluginHost
