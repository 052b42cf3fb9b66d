#pragma once

namespace Wexel::AppEngine {

class CSkinModelFactory;
class ISkinShell;

// Registers the custom action types every skin has, by the names its ACTION elements give in
// "type": "DisplayFileOpenDialog", "DisplayFileSaveDialog", "DisplayFolderSelectDialog",
// "DisplayMessageBox", "OpenUrl" and "OpenDirectory". The last two open what they accept through
// the shell given, which must outlive the factory.
void RegisterBuiltInCustomActions(CSkinModelFactory &factory, ISkinShell &shell);

} // namespace Wexel::AppEngine
