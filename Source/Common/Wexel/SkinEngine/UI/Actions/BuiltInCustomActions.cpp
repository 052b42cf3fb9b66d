/*
 * Binds each built-in action type name to a new factory in the skin model's factory. What a
 * factory is given shows what its actions depend on: the shell for opening things, the write
 * access for writing files or making folders, or nothing beyond the element's attributes. It has
 * to run before a skin that uses these names is built from the factory.
 */
#include "Wexel/SkinEngine/UI/Actions/BuiltInCustomActions.h"

#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/UI/Actions/FileDialogActions.h"
#include "Wexel/SkinEngine/UI/Actions/MessageBoxAction.h"
#include "Wexel/SkinEngine/UI/Actions/ObjectActions.h"
#include "Wexel/SkinEngine/UI/Actions/OpenActions.h"

namespace Wexel::AppEngine {

void RegisterBuiltInCustomActions(CSkinModelFactory &factory, ISkinShell &shell,
                                  const std::shared_ptr<CSkinWriteAccess> &writeAccess) {
    // Opening a file needs the write access too, because the dialog may first create the folder it
    // starts in.
    factory.RegisterCustomActionFactory("DisplayFileOpenDialog", new CLaunchFileOpenDialogActionFactory(writeAccess),
                                        true);
    factory.RegisterCustomActionFactory("DisplayFileSaveDialog", new CLaunchFileSaveDialogActionFactory(writeAccess),
                                        true);
    // The folder dialog gets no write access: its action creates no folder and only stores the
    // chosen path.
    factory.RegisterCustomActionFactory("DisplayFolderSelectDialog", new CLaunchFolderSelectDialogActionFactory(),
                                        true);
    factory.RegisterCustomActionFactory("DisplayMessageBox", new CShowMessageBoxActionFactory(), true);
    factory.RegisterCustomActionFactory("OpenUrl", new COpenURLActionFactory(shell), true);
    factory.RegisterCustomActionFactory("OpenDirectory", new COpenDirectoryActionFactory(shell), true);
    factory.RegisterCustomActionFactory("LoadObject", new CLoadObjectActionFactory(), true);
    factory.RegisterCustomActionFactory("SaveObject", new CSaveObjectActionFactory(writeAccess), true);
    factory.RegisterCustomActionFactory("DisplayObjectLoadDialog",
                                        new CLaunchObjectLoadDialogActionFactory(writeAccess), true);
    factory.RegisterCustomActionFactory("DisplayObjectSaveDialog",
                                        new CLaunchObjectSaveDialogActionFactory(writeAccess), true);
    factory.RegisterCustomActionFactory("CopyObject", new CObjectCopyActionFactory(), true);
    factory.RegisterCustomActionFactory("PasteObject", new CObjectPasteActionFactory(), true);
}

} // namespace Wexel::AppEngine
