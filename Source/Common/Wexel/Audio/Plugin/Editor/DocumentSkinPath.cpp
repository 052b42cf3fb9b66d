/*
 * Turns the result of the system's file check into a yes or no and, for a refusal, a sentence to
 * show the user. Any result without a case of its own ends in the refusal after the switch.
 */
#include "Wexel/Audio/Plugin/Editor/DocumentSkinPath.h"

#include "Wexel/Core/System/Files/FinalPath.h"

#include <string>

namespace Wexel::Audio::Plugin {

namespace {

// Returns false in every case, so a caller can set the reason and refuse in one return statement.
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
    using System::EDocumentFileFault;
    // Cleared first, so an allowed path leaves no reason from an earlier call.
    reason.Clear();
    std::vector<std::string> folders;
    // A folder string without text becomes an empty entry, as std::string cannot take null.
    for (const Core::CString &folder : skinFolders)
        folders.push_back(folder.GetCString() ? folder.GetCString() : "");
    switch (System::CheckDocumentFile(skinPath, folders)) {
    case EDocumentFileFault::kNone:
        return true;
    case EDocumentFileFault::kNoPath:
        // Passes an empty name because skinPath may be null here.
        return Refuse(reason, "", "no skin file is named.");
    case EDocumentFileFault::kNetworkOrDevice:
        return Refuse(reason, skinPath, "skins on network or device paths are opened only when you choose them.");
    case EDocumentFileFault::kNotFullPath:
        return Refuse(reason, skinPath, "the path is not a full path.");
    case EDocumentFileFault::kUnresolved:
        return Refuse(reason, skinPath, "the path cannot be resolved.");
    case EDocumentFileFault::kNoFolder:
    case EDocumentFileFault::kOutside:
        break;
    }
    return Refuse(reason, skinPath, "it lies outside the skin folders.");
}

} // namespace Wexel::Audio::Plugin
