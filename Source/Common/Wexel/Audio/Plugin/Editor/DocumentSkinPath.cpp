#include "Wexel/Audio/Plugin/Editor/DocumentSkinPath.h"

#include "Wexel/Core/System/Files/DocumentPath.h"

#include <string>

namespace Wexel::Audio::Plugin {

namespace {

bool Refuse(Core::CString &reason, const char *skinPath, const char *why) {
    reason = "The skin \"";
    reason.Append(skinPath);
    reason.Append("\" that the project or preset names was not opened: ");
    reason.Append(why);
    reason.Append(" The global skin is shown instead. Choose the skin with \"Load...\" to use it.");
    return false;
}

} // namespace

bool IsDocumentSkinAllowed(const char *skinPath, const std::vector<Core::CString> &skinFolders, Core::CString &reason) {
    using System::EDocumentPathFault;
    reason.Clear();
    std::string skin;
    switch (System::ResolveDocumentPath(skinPath, skin)) {
    case EDocumentPathFault::kNoPath:
        return Refuse(reason, "", "no skin file is named.");
    case EDocumentPathFault::kNetworkOrDevice:
        return Refuse(reason, skinPath, "skins on network or device paths are opened only when you choose them.");
    case EDocumentPathFault::kNotFullPath:
        return Refuse(reason, skinPath, "the path is not a full path.");
    case EDocumentPathFault::kUnresolved:
        return Refuse(reason, skinPath, "the path cannot be resolved.");
    case EDocumentPathFault::kNone:
        break;
    }
    for (const Core::CString &folder : skinFolders) {
        std::string resolved;
        if (System::ResolveTrustedFolder(folder.GetCString(), resolved) && System::IsInsideFolder(skin, resolved))
            return true;
    }
    return Refuse(reason, skinPath, "it lies outside the skin folders.");
}

} // namespace Wexel::Audio::Plugin
