#pragma once

#include <memory>

namespace Wexel::AppEngine {

class CSkinModelFactory;
class CSkinWriteAccess;
class ISkinShell;

// Registers the custom action types every skin has, by the names its ACTION elements give in
// "type": "DisplayFileOpenDialog", "DisplayFileSaveDialog", "DisplayFolderSelectDialog",
// "DisplayMessageBox", "OpenUrl", "OpenDirectory", and the object actions "LoadObject",
// "SaveObject", "DisplayObjectLoadDialog", "DisplayObjectSaveDialog", "CopyObject" and
// "PasteObject". "OpenUrl" and "OpenDirectory" open what they accept through the shell given,
// which must outlive the factory. The actions that write files or make folders do so only where
// the write access the pointer holds when each action is made allows; the pointer must outlive
// the factory.
void RegisterBuiltInCustomActions(CSkinModelFactory &factory, ISkinShell &shell,
                                  const std::shared_ptr<CSkinWriteAccess> &writeAccess);

} // namespace Wexel::AppEngine
