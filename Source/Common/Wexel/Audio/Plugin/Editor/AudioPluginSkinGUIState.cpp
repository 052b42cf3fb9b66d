/*
 * Writes and reads the editor's part of the plug-in state, under one lock. ReadState takes over
 * the skin choice and reports whether the skin has to be loaded; CheckDocumentSkin decides whether
 * a newly named file may be used. On the widget's thread, or without a widget, loading and
 * restoring follow at once. On another thread the widget's values are read into a CPendingState
 * and a queued command finishes the work in ApplyPendingState. In both cases the skin is loaded
 * before its values are restored, because the values belong to that skin.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/Editor/DocumentSkinPath.h"
#include "Wexel/Audio/Plugin/Editor/StoredSkinPath.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/HistoryContext.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"

#include <memory>

// The skin GUI state inside the plug-in's state: which skin the preset uses and the skin's own
// persistent values.
namespace Wexel::Audio::Plugin {

namespace {

constexpr int SkinGUIStateVersion = 1;

// The skin widget's own state ("version" 2, "state"), read without a skin widget: the values
// wait for the GUI thread.
class CSkinStateRecord : public Serialization::IDeSerialize {
public:
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        int version = 0;
        stream.ReadInt("version", &version);
        return stream.ReadObject("state", state);
    }
    AppEngine::CModelState state;
};

// Applies a state read on another thread, later on the GUI thread; a request never run deletes
// its state.
class CPendingStateCommand : public Core::ICommand {
public:
    using Apply = void (CAudioPluginSkinGUI::*)(void *);
    // Takes over the state. The command knows it only as void *, so the function that deletes it
    // with its real type is passed in as well.
    CPendingStateCommand(CAudioPluginSkinGUI *editor, void *state, Apply apply, void (*release)(void *))
        : m_editor(editor), m_state(state), m_apply(apply), m_release(release) {}
    // Runs after Execute as well as without it, so the applied method must not delete the state.
    ~CPendingStateCommand() override { m_release(m_state); }
    void Execute() override { (m_editor->*m_apply)(m_state); }

private:
    CAudioPluginSkinGUI *m_editor;
    void *m_state;
    Apply m_apply;
    void (*m_release)(void *);
};

} // namespace

// What ApplyPendingState needs once the stream is gone: whether to load the skin, whether the
// values are only a difference, and the values themselves if there were any.
struct CAudioPluginSkinGUI::CPendingState {
    bool reloadSkin = false;
    bool differential = false;
    bool hasSkinState = false;
    CSkinStateRecord skin;
};

bool CAudioPluginSkinGUI::SerializeTo(Serialization::IWriteDataStream &stream) const {
    Core::CAutoLock guard(m_lock);
    SerializeState(stream);
    return true;
}

void CAudioPluginSkinGUI::SerializeState(Serialization::IWriteDataStream &stream) const {
    stream.WriteInt("version", SkinGUIStateVersion);
    stream.WriteBool("useDefault", m_useGlobalSkin);
    // For the global skin no path is written: the reader takes whatever global skin its own
    // settings name.
    if (!m_useGlobalSkin) {
        const Core::CString stored =
            ToStoredSkinPath(m_skinFilePath.GetCString(), m_connections.GetDataPath(), m_dataFolder.GetCString());
        stream.WriteString("skinFile", stored.GetCString());
        // Only a history snapshot notes that the user chose this file. A saved document leaves it
        // out, so its skin is checked when it is read.
        if (Serialization::IsHistoryStream(stream) && !IsSkinRefused() && !m_userSkinFile.IsEmpty() &&
            m_userSkinFile == m_skinFilePath)
            stream.WriteString("userSkinFile", stored.GetCString());
    }
    stream.WriteBool("changedSincePresetLoaded", m_changedSincePresetLoaded);
    stream.WriteObject("skin", m_skinWidget);
}

// Changes only the editor's members and loads nothing, since it can run off the GUI thread. The
// result tells the caller to load: true if a widget exists and the path or the use of the global
// skin changed.
bool CAudioPluginSkinGUI::ReadState(const Serialization::IReadDataStream &stream) {
    const Core::CString previousPath = m_skinFilePath;
    const bool previousUseGlobal = m_useGlobalSkin;
    int version = 0;
    stream.ReadInt("version", &version);
    const bool readUseDefault = stream.ReadBool("useDefault", &m_useGlobalSkin);
    // A differential stream leaves out what did not change, so a missing "useDefault" keeps the
    // current flag there and the path is still read. A full stream without it leaves the path
    // alone.
    if ((readUseDefault || stream.IsDifferential()) && !m_useGlobalSkin) {
        char *text = nullptr;
        if (stream.ReadString("skinFile", &text)) {
            m_skinFilePath = FromStoredSkinPath(text, m_connections.GetDataPath(), m_dataFolder.GetCString());
            delete[] text;
        }
    }
    // The check is made only when the preset's skin is new, either by its path or by leaving the
    // global skin; otherwise the earlier decision stands.
    if (m_useGlobalSkin)
        LoadGlobalSkinPath(m_skinFilePath);
    else if (previousUseGlobal || m_skinFilePath != previousPath)
        CheckDocumentSkin(stream);
    // A full state without a version leaves the changed mark as it is.
    if (version > 0 || stream.IsDifferential()) {
        bool changed = m_changedSincePresetLoaded;
        if (stream.ReadBool("changedSincePresetLoaded", &changed))
            SetChangedSincePresetLoaded(changed);
    }
    return m_skinWidget.IsCreated() && (m_useGlobalSkin != previousUseGlobal || m_skinFilePath != previousPath);
}

void CAudioPluginSkinGUI::CheckDocumentSkin(const Serialization::IReadDataStream &stream) {
    if (IsUserSkinInHistory(stream)) {
        m_refusedSkinFile.Clear();
        return;
    }
    // A document never speaks for the user: the choice held so far is not this skin.
    if (!Serialization::IsHistoryStream(stream))
        m_userSkinFile.Clear();
    Core::CString globalSkin;
    LoadGlobalSkinPath(globalSkin);
    Core::CString reason;
    // The global skin passes without a look at the folders, as it is the user's own setting. Any
    // other file needs the consent of IsDocumentSkinAllowed, which also supplies the reason for a
    // refusal.
    if (m_skinFilePath == globalSkin || IsDocumentSkinAllowed(m_skinFilePath.GetCString(), GetSkinFolders(), reason)) {
        m_refusedSkinFile.Clear();
        return;
    }
    // The path stays in m_skinFilePath. LoadSkin finds the two equal through IsSkinRefused and
    // shows another skin, with this reason as the message.
    m_refusedSkinFile = m_skinFilePath;
    m_skinRefusal = reason;
}

// A "userSkinFile" entry counts only in a history stream; in a document it is ignored. It must
// also match the path just read, so ReadState sets m_skinFilePath before this is called.
bool CAudioPluginSkinGUI::IsUserSkinInHistory(const Serialization::IReadDataStream &stream) {
    if (!Serialization::IsHistoryStream(stream))
        return false;
    char *text = nullptr;
    if (stream.ReadString("userSkinFile", &text)) {
        const Core::CString chosen = FromStoredSkinPath(text, m_connections.GetDataPath(), m_dataFolder.GetCString());
        delete[] text;
        if (chosen != m_skinFilePath)
            return false;
        // Undo and redo bring the user's choice back too, so the next snapshot can note it again.
        m_userSkinFile = chosen;
        return true;
    }
    // A difference between two snapshots leaves out what both say: the choice held so far.
    return stream.IsDifferential() && !m_userSkinFile.IsEmpty() && m_userSkinFile == m_skinFilePath;
}

// The factory and user skin folders, or the data folder alone when there is no data path object.
std::vector<Core::CString> CAudioPluginSkinGUI::GetSkinFolders() const {
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath())
        return {Core::CString(folders->GetFactorySkinsFolder()), Core::CString(folders->GetUserSkinsFolder())};
    return {m_dataFolder};
}

void CAudioPluginSkinGUI::DeSerializeState(const Serialization::IReadDataStream &stream) {
    if (ReadState(stream))
        LoadSkin();
    stream.ReadObject("skin", m_skinWidget);
}

bool CAudioPluginSkinGUI::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    Core::CAutoLock guard(m_lock);
    // Direct work is possible only if there is no window yet or this is its own thread; otherwise
    // the widget is left to the GUI thread.
    if (!m_skinWidget.IsCreated() || m_skinWidget.IsOnWidgetThread()) {
        DeSerializeState(stream);
        return true;
    }
    // The stream is read completely within this call; the command that runs later uses only the
    // copy. The editor's own members are changed right here, so only the skin and its values lag
    // behind when this returns true.
    auto pending = std::make_unique<CPendingState>();
    pending->reloadSkin = ReadState(stream);
    pending->differential = stream.IsDifferential();
    pending->hasSkinState = stream.ReadObject("skin", pending->skin);
    auto release = [](void *state) { delete static_cast<CPendingState *>(state); };
    m_container.GetThreadInvoker().InvokeAsync(
        new CPendingStateCommand(this, pending.release(), &CAudioPluginSkinGUI::ApplyPendingState, release), true);
    return true;
}

void CAudioPluginSkinGUI::ApplyPendingState(void *pending) {
    Core::CAutoLock guard(m_lock);
    auto *state = static_cast<CPendingState *>(pending);
    // The widget is tested again because it may have been closed while the command waited.
    if (m_skinWidget.IsCreated() && state->reloadSkin)
        LoadSkin();
    if (!state->hasSkinState)
        return;
    // A difference is restored straight into the loaded skin's model, on top of its present
    // values. With no skin loaded there is nothing to apply it to.
    if (state->differential) {
        if (m_skinWidget.IsLoaded())
            m_skinWidget.GetSkinData().GetSkinModel().RestoreState(state->skin.state, true);
        return;
    }
    // A full state is packed again in the layout the widget writes, "version" 2 and "state", so
    // that it goes through the widget's own reading as on the direct way.
    Serialization::CMemDataObject skin;
    skin.WriteInt("version", 2);
    skin.WriteObject("state", state->skin.state);
    m_skinWidget.DeSerializeFrom(skin);
}

} // namespace Wexel::Audio::Plugin
