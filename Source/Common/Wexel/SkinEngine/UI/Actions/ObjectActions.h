#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

#include <memory>
#include <string>

namespace Wexel::Runtime {
class IDynamicObject;
}
namespace Wexel::Serialization {
class IReadDataStream;
}
namespace Wexel::System {
class ITimerProvider;
}

namespace Wexel::AppEngine {

// The actions that move one skin object's value (a parameter, string, curve, surface, custom
// property or objects group, "object_id") between the model and an object file or the clipboard.
// Files and clipboard entries carry the object's data type and the action's "applicative_type", and
// only matching data is taken. Reading puts the model to sleep around the change ("alive").

// The base of the load, save, copy and paste actions: the object, its data type, and "alive".
class CObjectActionBase : public CBaseCustomAction {
public:
    explicit CObjectActionBase(const Containers::IConstNamedAttributes &attributes);
    void Disconnect() override;
    // The data type of the object's kind; empty for none or before the connection.
    std::string GetDataType() const;

protected:
    // The object, reported when missing; "alive" is looked up quietly.
    bool ConnectObject(IAppModelConnect &model);
    // Reads the object's value from the stream's "content" with the model asleep.
    bool ReadObject(const Serialization::IReadDataStream &stream);

    std::string m_applicativeType;
    std::string m_objectId;
    Runtime::IDynamicObject *m_object = nullptr;
    WritableParam *m_alive = nullptr;
};

// The base of the load and save actions: where the object file is, "file_path" or the path
// "file_path_string_id" holds, with the roots of "root_path" and the root
// "root_path_index_param_id" names; and where the skin may write (null: only what the user chooses).
class CObjectFileActionBase : public CObjectActionBase {
public:
    explicit CObjectFileActionBase(const Containers::IConstNamedAttributes &attributes,
                                   std::shared_ptr<CSkinWriteAccess> writeAccess = nullptr);
    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override;
    // The path the user chose in a dialog: it is used as it is, a network path too.
    void SetChosenFilePath(const std::string &path);

protected:
    // The path given, normalised.
    std::string GivenPath() const;
    bool HasRootIndex() const { return m_rootPathIndexParam != nullptr; }
    // The root the parameter names; -1 without one.
    int RootIndex() const;

    bool IsChosenPath() const { return m_chosen; }

    RootPaths m_rootPaths;
    const std::shared_ptr<CSkinWriteAccess> m_writeAccess;

private:
    std::string m_filePath;
    bool m_chosen = false;
    std::string m_rootPathIndexParamId;
    std::string m_filePathStringId;
    ReadableString *m_filePathString = nullptr;
    ReadableParam *m_rootPathIndexParam = nullptr;
};

// "LoadObject": reads the object from the object file at the path (found under the roots,
// preferring the one the root parameter names, when that is given). A file that does not load, or
// whose data or applicative type differs, leaves the object as it was and says "Could not load
// data from file."; so does a network or device path that the skin gives, before anything looks
// at it.
class CLoadObjectAction : public CObjectFileActionBase {
public:
    using CObjectFileActionBase::CObjectFileActionBase;
    void Execute() override { Load(); }
    // True when the object was read.
    bool Load();
};

// "SaveObject": writes the object file ("Export": "applicative_type", "data_type", "content") at the
// path; a relative one goes under the root the root parameter names, else the first. A skin is a
// download: the file is written only where the user chose it in a save dialog, or under a root
// inside the skin's data folder (never by ".." or an absolute path of the skin's); its name always
// ends with the extension of the object's kind (ObjectFileExtension), and a file there that is not
// an object file of the same kind is never replaced. Missing folders inside the skin's data folder
// are made. A file that cannot, or may not, be written says "Could not save data to file."
class CSaveObjectAction : public CObjectFileActionBase {
public:
    using CObjectFileActionBase::CObjectFileActionBase;
    void Execute() override { Save(); }
    // True when the file was written.
    bool Save();
};

// "DisplayObjectLoadDialog" and "DisplayObjectSaveDialog": ask for the file ("title",
// "default_path", made when missing inside the skin's data folder), then load or save it;
// "result_param_id" gets 1 when the file was read or written, 0 when the dialog was cancelled or the
// file failed. The load dialog shows "file_types"; the save dialog shows and proposes the
// extension of the object's kind, which the file gets in any case.
template <class Embedded> class TObjectFileDialogAction : public CBaseCustomAction {
public:
    TObjectFileDialogAction(const Containers::IConstNamedAttributes &attributes, bool openMode,
                            std::shared_ptr<CSkinWriteAccess> writeAccess);
    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override;
    void Execute() override;
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;
    const std::string &GetDefaultExtension() const { return m_defaultExtension; }

private:
    bool m_openMode;
    bool m_openBundles;
    std::string m_title;
    std::string m_defaultPath;
    std::string m_resultParamId;
    std::shared_ptr<CSkinWriteAccess> m_writeAccess;
    Embedded m_action;
    std::string m_defaultExtension;
    std::string m_fileTypes;
    WritableParam *m_resultParam = nullptr;
};

class CLaunchObjectLoadDialogAction : public TObjectFileDialogAction<CLoadObjectAction> {
public:
    CLaunchObjectLoadDialogAction(const Containers::IConstNamedAttributes &attributes,
                                  std::shared_ptr<CSkinWriteAccess> writeAccess)
        : TObjectFileDialogAction(attributes, true, std::move(writeAccess)) {}
};

class CLaunchObjectSaveDialogAction : public TObjectFileDialogAction<CSaveObjectAction> {
public:
    CLaunchObjectSaveDialogAction(const Containers::IConstNamedAttributes &attributes,
                                  std::shared_ptr<CSkinWriteAccess> writeAccess)
        : TObjectFileDialogAction(attributes, false, std::move(writeAccess)) {}
};

// "CopyObject": the object's value onto the clipboard, in place of what was there.
class CObjectCopyAction : public CObjectActionBase {
public:
    explicit CObjectCopyAction(const Containers::IConstNamedAttributes &attributes) : CObjectActionBase(attributes) {}
    bool Connect(IAppModelConnect &model) override { return ConnectObject(model); }
    void Execute() override;
};

// "PasteObject": reads the object from the clipboard's first matching entry ("Could not paste data
// from clipboard." when there is none). The action's "<id>.enabled" follows the clipboard: 1 while it
// holds a matching entry, checked every 500 ms while connected.
class CObjectPasteAction : public CObjectActionBase {
public:
    explicit CObjectPasteAction(const Containers::IConstNamedAttributes &attributes);
    ~CObjectPasteAction() override;
    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override;
    void Execute() override;

private:
    void Refresh();

    std::string m_enabledParamId;
    WritableParam *m_enabledParam = nullptr;
    System::ITimerProvider *m_timers = nullptr;
    int64_t m_lastClipboardChange = -1;
    Core::TCommand<CObjectPasteAction> m_refresh;
};

// The extension (without the dot) of the object files of the data type: "wxparam", "wxstring",
// "wxcurve", "wxsurface", "wxproperty" or "wxgroup"; empty for an object of no kind.
std::string ObjectFileExtension(const std::string &dataType);

// The clipboard entry name of an object of the data type: "{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}"
// followed by the data type.
std::string ObjectClipboardKey(const std::string &dataType);

using CLoadObjectActionFactory = TCustomActionFactory<CLoadObjectAction>;
using CSaveObjectActionFactory = TWritingActionFactory<CSaveObjectAction>;
using CLaunchObjectLoadDialogActionFactory = TWritingActionFactory<CLaunchObjectLoadDialogAction>;
using CLaunchObjectSaveDialogActionFactory = TWritingActionFactory<CLaunchObjectSaveDialogAction>;
using CObjectCopyActionFactory = TCustomActionFactory<CObjectCopyAction>;
using CObjectPasteActionFactory = TCustomActionFactory<CObjectPasteAction>;

} // namespace Wexel::AppEngine
