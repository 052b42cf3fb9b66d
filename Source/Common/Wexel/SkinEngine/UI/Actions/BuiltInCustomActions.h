#pragma once

namespace Wexel::AppEngine {

class CSkinModelFactory;
class ISkinShell;

// Registers the custom action types every skin has, by the names its ACTION elements give in
// "type": "DisplayFileOpenDialog", "DisplayFileSaveDialog", "DisplayFolderSelectDialog",
// "DisplayMessageBox", "OpenUrl", "OpenDirectory", and the object actions "LoadObject",
// "SaveObject", "DisplayObjectLoadDialog", "DisplayObjectSaveDialog", "CopyObject" and
// "PasteObject". "OpenUrl" and "OpenDirectory" open what they accept through the shell given,
// which must outlive the factory.
void RegisterBuiltInCustomActions(CSkinModelFactory &factory, ISkinShell &shell);

} // namespace Wexel::AppEngine
