/*
 * Moves the value of one model object to and from XML object files and the clipboard, and keeps a
 * paste action's enabled state up to date. Connect must come first, since it finds the object and
 * the "alive" parameter that the other steps use. Loading checks the types in the file before it
 * touches the object, and saving checks the target before it writes. The dialog template wraps a
 * load or save action, gives it the chosen path and reports its outcome. Copy and paste share one
 * key, built from the data type, so an entry only matches an object of the same kind.
 */
#include "Wexel/SkinEngine/UI/Actions/ObjectActions.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"
#include "Wexel/Core/System/Clipboard/ObjectClipboard.h"
#include "Wexel/Core/System/Files/AtomicFile.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/AppEngine/ModelObjectValue.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Dialogs/MessageBox.h"
#include "Wexel/SkinEngine/UI/Actions/FileDialogActions.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace Wexel::AppEngine {

namespace {

// These names are the file format. With another data type name, IsReplaceableBy would refuse to
// overwrite existing files, and Load would take them for files without a type and skip that check.
const char *const ContentName = "content";
const char *const ApplicativeTypeName = "applicative_type";
const char *const DataTypeName = "data_type";

void ShowError(const char *text, const char *title) {
    GUI::ShowTemplateMessageBox(nullptr, text, title, MB_OK | MB_ICONERROR | GUI::MessageBoxNoResourceStrings);
}

// A missing string object and a null value both read as empty text.
std::string ValueOf(const ReadableString *string) {
    const char *value = string ? string->GetValue() : nullptr;
    return value ? value : "";
}

// The stream's text under the name; false when absent.
bool ReadText(const Serialization::IReadDataStream &stream, const char *name, std::string &text) {
    // The raw buffer goes straight to a CString, so no path here has to release it. A null buffer
    // gives empty text but still counts as present.
    char *read = nullptr;
    if (!stream.ReadString(name, &read))
        return false;
    Core::CString owned;
    owned.Attach(read);
    text = owned.GetCString() ? owned.GetCString() : "";
    return true;
}

// The object's value under "content", both ways, for the object clipboard.
class CModelObjectSerializer : public Serialization::ISerialize {
public:
    // Only a reference is kept, so the object must outlive the serializer; the copy action uses it
    // as a temporary within one call.
    explicit CModelObjectSerializer(const Runtime::IDynamicObject &object) : m_object(object) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        return WriteObjectValue(stream, ContentName, m_object);
    }

private:
    const Runtime::IDynamicObject &m_object;
};

class CModelObjectDeserializer : public Serialization::IDeSerialize {
public:
    explicit CModelObjectDeserializer(Runtime::IDynamicObject &object) : m_object(object) {}
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        return DeSerializeDynamicObject(stream, ContentName, m_object);
    }

private:
    Runtime::IDynamicObject &m_object;
};

// Puts the model to sleep while the object is read when it is awake, and wakes it afterwards.
class CAsleep {
public:
    // The pointer is kept only when the model was awake. A model that already slept is therefore
    // not woken by the destructor, and a null parameter makes the whole guard do nothing.
    explicit CAsleep(WritableParam *alive) : m_alive(alive && alive->GetValue() != 0 ? alive : nullptr) {
        if (m_alive)
            m_alive->SetValue(0);
    }
    // A copy would wake the model when the first of the two guards ends, while the other still
    // relies on it being asleep.
    CAsleep(const CAsleep &) = delete;
    CAsleep &operator=(const CAsleep &) = delete;
    ~CAsleep() {
        if (m_alive)
            m_alive->SetValue(1);
    }

private:
    WritableParam *m_alive;
};

Serialization::CObjectClipboard ObjectClipboard() {
    return Serialization::CObjectClipboard(System::CClipboard::GetInstance());
}

// What a dialog action hands its load or save action: the object and the applicative type.
Containers::CNamedAttributes EmbeddedAttributes(const Containers::IConstNamedAttributes &attributes) {
    // Path and root attributes are left out on purpose of the lookup: without a path string or
    // root parameter, GivenPath returns the path chosen in the dialog and RootIndex returns -1.
    Containers::CNamedAttributes embedded;
    for (const char *name : {"object_id", "applicative_type"})
        if (const char *value = attributes.GetValue(name))
            embedded.SetValue(name, value);
    return embedded;
}

// Copy, paste and the enabled check all pass the type through here, so an empty one reaches the
// clipboard in the same form each time.
const char *QualifierOf(const std::string &applicativeType) {
    return applicativeType.empty() ? nullptr : applicativeType.c_str();
}

// Nothing is at the path, or an object file of the data type that a save may replace.
bool IsReplaceableBy(const std::string &path, const std::string &dataType) {
    if (!System::FileExists(path.c_str()))
        return true;
    Serialization::CXmlDataObject file("Export", 0);
    std::string text;
    // The order matters: a folder is ruled out before the load is tried. The type must be present
    // and equal, so a file without "data_type" is kept, although Load would accept it.
    return !System::IsFolder(path.c_str()) && file.LoadFromFile(path.c_str()) && ReadText(file, DataTypeName, text) &&
           text == dataType;
}

} // namespace

// The comparison is exact, including letter case. An unknown type gives an empty extension, which
// makes Save leave its path empty and fail without writing.
std::string ObjectFileExtension(const std::string &dataType) {
    static const std::pair<const char *, const char *> extensions[] = {
        {"{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}", "wxparam"},
        {"{30196F3F-B5D5-4571-930A-83D3F0E32D16}", "wxstring"},
        {"{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}", "wxcurve"},
        {"{72BCFC64-1048-4321-BA13-3A56808BD2F3}", "wxsurface"},
        {"{3DBC9638-F75F-40c4-866D-74377031ECC8}", "wxproperty"},
        {"{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}", "wxgroup"},
    };
    for (const auto &[type, extension] : extensions)
        if (dataType == type)
            return extension;
    return {};
}

std::string ObjectClipboardKey(const std::string &dataType) {
    return "{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}" + dataType;
}

CObjectActionBase::CObjectActionBase(const Containers::IConstNamedAttributes &attributes)
    : m_applicativeType(AttributeText(attributes, "applicative_type")),
      m_objectId(AttributeText(attributes, "object_id")) {}

// "alive" is looked up before the early return, so it is set even for an action without an object
// id. That case counts as success with m_object null, which is why the callers test the pointer
// before using it.
bool CObjectActionBase::ConnectObject(IAppModelConnect &model) {
    if (Runtime::IDynamicObject *alive = model.FindObject("alive"))
        m_alive = Runtime::GetInterface<WritableParam>(*alive);
    if (m_objectId.empty())
        return true;
    m_object = model.FindObject(m_objectId.c_str());
    if (!m_object && m_log)
        m_log->AddMessage(Core::IMessageLog::kError,
                          (m_objectId + ": Unknown identifier (object does not exist).").c_str(), 0);
    return m_object != nullptr;
}

void CObjectActionBase::Disconnect() {
    m_object = nullptr;
    m_alive = nullptr;
}

std::string CObjectActionBase::GetDataType() const {
    const char *type = m_object ? GetObjectTypeID(*m_object) : nullptr;
    return type ? type : "";
}

// The caller must have checked m_object, which is dereferenced here. The guard wakes the model on
// return, whether or not the read succeeded.
bool CObjectActionBase::ReadObject(const Serialization::IReadDataStream &stream) {
    const CAsleep asleep(m_alive);
    return DeSerializeDynamicObject(stream, ContentName, *m_object);
}

CObjectFileActionBase::CObjectFileActionBase(const Containers::IConstNamedAttributes &attributes,
                                             std::shared_ptr<CSkinWriteAccess> writeAccess)
    : CObjectActionBase(attributes), m_rootPaths(ParseRootPathList(attributes.GetValue("root_path"))),
      m_writeAccess(std::move(writeAccess)),
      m_filePath(CoreUtilities::NormalizedPath(attributes.GetValue("file_path"))),
      m_rootPathIndexParamId(AttributeText(attributes, "root_path_index_param_id")),
      m_filePathStringId(AttributeText(attributes, "file_path_string_id")) {}

bool CObjectFileActionBase::Connect(IAppModelConnect &model) {
    bool result = ConnectObject(model);
    // Each lookup stands left of &&, so the root parameter is still resolved when the object or
    // the path string is missing.
    result = Resolve(model, m_filePathStringId, "object", m_filePathString) && result;
    return Resolve(model, m_rootPathIndexParamId, "parameter", m_rootPathIndexParam) && result;
}

void CObjectFileActionBase::Disconnect() {
    CObjectActionBase::Disconnect();
    m_filePathString = nullptr;
    m_rootPathIndexParam = nullptr;
}

// Nothing sets the flag back: from here on, Load accepts a network or device path from this
// action.
void CObjectFileActionBase::SetChosenFilePath(const std::string &path) {
    m_filePath = CoreUtilities::NormalizedPath(path.c_str());
    m_chosen = true;
}

// A connected path string wins over "file_path" even when its value is empty.
std::string CObjectFileActionBase::GivenPath() const {
    return CoreUtilities::NormalizedPath((m_filePathString ? ValueOf(m_filePathString) : m_filePath).c_str());
}

int CObjectFileActionBase::RootIndex() const {
    return m_rootPathIndexParam ? static_cast<int>(m_rootPathIndexParam->GetValue()) : -1;
}

bool CLoadObjectAction::Load() {
    std::string path = GivenPath();
    // Without a root parameter the path is used as given, and the roots are not consulted.
    if (HasRootIndex())
        ResolveRelativeToRootPaths(path, m_rootPaths, true, RootIndex());
    Serialization::CXmlDataObject file("Export", 0);
    // The path test comes before LoadFromFile in the condition, so a refused path is never opened
    // here.
    bool loaded =
        (IsChosenPath() || !CoreUtilities::IsNetworkOrDevicePath(path.c_str())) && file.LoadFromFile(path.c_str());
    // A readable file with no object to receive it ends without a message box; a file that fails
    // to load still shows one below.
    if (loaded && !m_object)
        return false;
    if (loaded) {
        std::string text;
        // Only a type that is present and different rejects the file. An action with type "A"
        // refuses a file marked "B" but takes one with no mark, and an action without a type takes
        // either.
        if (!m_applicativeType.empty() && ReadText(file, ApplicativeTypeName, text) && text != m_applicativeType)
            loaded = false;
        const std::string dataType = GetDataType();
        if (loaded && !dataType.empty() && ReadText(file, DataTypeName, text) && text != dataType)
            loaded = false;
        // The object is first touched here, after both type checks, so a mismatch leaves its value
        // alone.
        loaded = loaded && ReadObject(file);
    }
    if (!loaded)
        ShowError("Could not load data from file.", "Load File Error");
    return loaded;
}

bool CSaveObjectAction::Save() {
    if (!m_object)
        return false;
    const std::string dataType = GetDataType();
    const std::string extension = ObjectFileExtension(dataType);
    // Without write access or a known extension the path stays empty, which skips the whole write
    // block and ends in the failure report.
    const std::string path = m_writeAccess && !extension.empty()
                                 ? m_writeAccess->PlaceFile(GivenPath(), m_rootPaths, RootIndex(), extension.c_str())
                                 : std::string();
    bool saved = false;
    std::string message = "Could not save data to file.";
    // What nobody asked for (a timer's save) does not hold the thread while a reader holds the file.
    const bool gesture = System::IsUserGestureInProgress();
    if (!path.empty() && IsReplaceableBy(path, dataType)) {
        System::CReaderWaitScope waits(gesture);
        // The folder is made only after the replace check has passed, so a refused save leaves no
        // new folder behind.
        CreateFolderForSkin(m_writeAccess.get(), CoreUtilities::GetFolderPath(path.c_str()).GetCString());
        Serialization::CXmlDataObject file("Export", 0);
        // The chain stops at the first failure, so SaveToFile runs only once both types and the
        // content are in the document.
        saved = file.WriteString(ApplicativeTypeName, m_applicativeType.c_str()) &&
                file.WriteString(DataTypeName, dataType.c_str()) && WriteObjectValue(file, ContentName, *m_object) &&
                file.SaveToFile(path.c_str());
        // The reason has to be read while the document still exists; without one, the general
        // message stands alone.
        if (const char *failure = file.GetSaveError())
            message = message + "\n" + failure;
    }
    // A save that fails says so, as a load does: the user would think the file written, and why it
    // failed (a read-only file, a file another program holds) is the user's to mend. One that no
    // gesture of the user's asked for (a timer's) tells the skin's log, once, instead of a box per
    // tick.
    if (!saved) {
        if (gesture)
            ShowError(message.c_str(), "Save File Error");
        else if (m_writeAccess)
            m_writeAccess->TellFailedWrite("SaveObject, '" + GivenPath() +
                                           "' : Could not save data to file (no user's gesture asked for it).");
    }
    return saved;
}

// Members are initialised in the order the class declares them. m_writeAccess comes before
// m_action there, so it copies the pointer before the move empties it; swapping the two
// declarations would leave it null.
template <class Embedded>
TObjectFileDialogAction<Embedded>::TObjectFileDialogAction(const Containers::IConstNamedAttributes &attributes,
                                                           bool openMode, std::shared_ptr<CSkinWriteAccess> writeAccess)
    : m_openMode(openMode), m_openBundles(!attributes.IsValueEqual("open_bundles", "false")),
      m_title(AttributeText(attributes, "title")),
      m_defaultPath(CoreUtilities::NormalizedPath(attributes.GetValue("default_path"))),
      m_resultParamId(AttributeText(attributes, "result_param_id")), m_writeAccess(writeAccess),
      m_action(EmbeddedAttributes(attributes), std::move(writeAccess)),
      m_fileTypes(attributes.GetValue("file_types") ? AttributeText(attributes, "file_types") : "*") {}

// The embedded action looks up the object and logs a missing one itself, so it needs the log as
// well.
template <class Embedded> Core::IMessageLog *TObjectFileDialogAction<Embedded>::SetMessageLog(Core::IMessageLog *log) {
    m_action.SetMessageLog(log);
    return CBaseCustomAction::SetMessageLog(log);
}

template <class Embedded> bool TObjectFileDialogAction<Embedded>::Connect(IAppModelConnect &model) {
    // This has to come first, because GetDataType below is empty until the embedded action has
    // found its object.
    const bool result = m_action.Connect(model);
    // The file gets the extension of the object's kind whatever is typed: the dialog proposes it.
    if (!m_openMode) {
        const std::string extension = ObjectFileExtension(m_action.GetDataType());
        // An object of no known kind falls back to the first of the "file_types".
        m_defaultExtension = extension.empty() ? DefaultExtensionOf(m_fileTypes) : extension;
    }
    return Resolve(model, m_resultParamId, "writable parameter", m_resultParam) && result;
}

template <class Embedded> void TObjectFileDialogAction<Embedded>::Disconnect() {
    m_action.Disconnect();
    m_resultParam = nullptr;
}

template <class Embedded> void TObjectFileDialogAction<Embedded>::Execute() {
    std::unique_ptr<GUI::Dialogs::CFileDialog> dialog;
    if (m_openMode) {
        dialog = std::make_unique<GUI::Dialogs::CFileOpenDialog>();
    } else {
        auto save = std::make_unique<GUI::Dialogs::CFileSaveDialog>();
        if (!m_defaultExtension.empty())
            save->SetDefaultExtension(m_defaultExtension.c_str());
        dialog = std::move(save);
    }
    // A network or device path is dropped entirely: no folder is made for it and the dialog gets
    // no start folder.
    if (!m_defaultPath.empty() && !CoreUtilities::IsNetworkOrDevicePath(m_defaultPath.c_str())) {
        CreateFolderForSkin(m_writeAccess.get(), m_defaultPath);
        dialog->SetInitialDirectory(m_defaultPath.c_str());
    }
    dialog->SetTitle(m_title.empty() ? nullptr : m_title.c_str());
    // A save of a "wxparam" object shows "*.wxparam", whereas a load shows the "file_types" as
    // they were given.
    const std::string filter = m_openMode || m_defaultExtension.empty() ? m_fileTypes : "*." + m_defaultExtension;
    dialog->AddFilter(filter.c_str(), filter.c_str());
    dialog->SetFileMustExist(m_openMode);
    char *chosen = nullptr;
    const bool ok = dialog->Display(nullptr, chosen);
    // Takes ownership after Display has filled the pointer, so the buffer is freed on every way
    // out; a null one does no harm.
    const std::unique_ptr<char[]> owned(chosen);
    bool done = false;
    if (ok && chosen) {
        m_action.SetChosenFilePath(chosen);
        // The result is what became of the file, not only that one was chosen.
        if constexpr (std::is_same_v<Embedded, CLoadObjectAction>) {
            done = m_action.Load();
        } else {
            // The user chose where the skin's file goes.
            if (m_writeAccess)
                m_writeAccess->AddChosenFile(chosen);
            // The file must be registered as chosen before this call, since Save asks the same
            // write access object where it may write.
            done = m_action.Save();
        }
    }
    if (m_resultParam)
        m_resultParam->SetValue(done ? 1 : 0);
}

// The member bodies live in this source file, so each embedded type used elsewhere needs its
// instantiation here.
template class TObjectFileDialogAction<CLoadObjectAction>;
template class TObjectFileDialogAction<CSaveObjectAction>;

void CObjectCopyAction::Execute() {
    // Tested before the clipboard is cleared, so a copy without an object leaves the earlier
    // contents in place.
    if (!m_object)
        return;
    Serialization::CObjectClipboard clipboard = ObjectClipboard();
    clipboard.Clear();
    clipboard.Copy(CModelObjectSerializer(*m_object), ObjectClipboardKey(GetDataType()).c_str(),
                   QualifierOf(m_applicativeType));
}

CObjectPasteAction::CObjectPasteAction(const Containers::IConstNamedAttributes &attributes)
    : CObjectActionBase(attributes), m_enabledParamId(AttributeText(attributes, "id") + ".enabled"),
      m_refresh(this, &CObjectPasteAction::Refresh) {}

// The timer provider was given the address of m_refresh, a member of this object, so the timer
// must be removed before the object goes away.
CObjectPasteAction::~CObjectPasteAction() {
    Disconnect();
}

bool CObjectPasteAction::Connect(IAppModelConnect &model) {
    // Unlike the other actions, paste reports failure when "alive" is missing, but it still
    // connects the rest.
    const bool result = ConnectObject(model) && m_alive;
    m_timers = model.GetTimerProvider();
    if (Runtime::IDynamicObject *enabled = model.FindObject(m_enabledParamId.c_str()))
        m_enabledParam = Runtime::GetInterface<WritableParam>(*enabled);
    if (m_enabledParam && m_timers) {
        m_timers->AddTimer(500, &m_refresh);
        // Checks at once instead of waiting 500 ms for the first tick.
        Refresh();
    }
    return result;
}

void CObjectPasteAction::Disconnect() {
    // The condition mirrors the one in Connect and must be tested before the pointers are cleared.
    // A second call finds them null and removes nothing.
    if (m_enabledParam && m_timers)
        m_timers->RemoveTimer(&m_refresh, false);
    m_enabledParam = nullptr;
    m_timers = nullptr;
    CObjectActionBase::Disconnect();
}

void CObjectPasteAction::Refresh() {
    if (!m_enabledParam)
        return;
    // Comparing the sequence number keeps the ticks cheap: the clipboard is searched for a
    // matching entry only after it has changed.
    const int64_t change = System::CClipboard::GetInstance()->GetSequenceNumber();
    if (change == m_lastClipboardChange)
        return;
    m_lastClipboardChange = change;
    // A capture that someone else already holds must survive this update, so only one begun here
    // is released at the end.
    const bool captured = m_enabledParam->IsCaptured();
    m_enabledParam->Capture();
    m_enabledParam->SetValue(
        ObjectClipboard().CanPaste(ObjectClipboardKey(GetDataType()).c_str(), QualifierOf(m_applicativeType)) ? 1 : 0);
    if (!captured)
        m_enabledParam->Release();
}

void CObjectPasteAction::Execute() {
    if (!m_object)
        return;
    bool pasted;
    {
        // The inner block ends before the error box opens. Otherwise the model would stay asleep
        // for as long as the user left the modal box on screen.
        const CAsleep asleep(m_alive);
        CModelObjectDeserializer reader(*m_object);
        pasted =
            ObjectClipboard().Paste(reader, ObjectClipboardKey(GetDataType()).c_str(), QualifierOf(m_applicativeType));
    }
    if (!pasted)
        ShowError("Could not paste data from clipboard.", "Paste Error");
}

} // namespace Wexel::AppEngine
