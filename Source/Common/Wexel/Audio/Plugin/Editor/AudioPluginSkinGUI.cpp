/*
 * Runs the window, connection and event side of the plug-in's skin editor. Connect swaps the
 * plug-in's objects and their listeners, Open creates the container and loads the skin into it,
 * and Close destroys the windows but keeps the connections, so Open can follow again. Events from
 * the models, the history and the skin end up in small handlers that update actions, notify
 * listeners or store undo steps. Work that must not run inside the notification causing it, or on
 * a foreign thread, is posted through a thread invoker.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/AudioPluginModel.h"
#include "Wexel/Audio/Plugin/Editor/EditorSkinElements.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Serialization/HistoryManager.h"
#include "Wexel/Core/System/Files/DataFolders.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include <windows.h>

namespace Wexel::Audio::Plugin {

namespace {

// Runs a command later on the thread of an invoker: the editor's asynchronous actions return at
// once and do their work on the GUI thread, outside the skin's notification that ran them.
class CPostedEditorCommand : public Core::ICommand {
public:
    // Takes ownership of the command but not of the invoker, which must outlive this object.
    CPostedEditorCommand(System::IThreadInvoker &invoker, Core::ICommand *command)
        : m_invoker(invoker), m_command(command) {}
    ~CPostedEditorCommand() override { delete m_command; }
    // The false leaves the command with this object, so the same one can be posted again each time
    // the action runs.
    void Execute() override { m_invoker.InvokeAsync(m_command, false); }

private:
    System::IThreadInvoker &m_invoker;
    Core::ICommand *m_command;
};

} // namespace

// The refresh adapter is built from the container's timer provider, so m_container must stay
// declared before m_presetRefreshAdapter in the class.
CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : m_dataFolder(System::GetModuleDataFolder()),
      m_presetRefreshAdapter(&m_container.GetTimerProvider(),
                             new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::RefreshPreset), 1) {
    m_skinWidget.GetModelChangedEvent().AddListener(m_skinModelChangedHandler);
    m_skinWidget.stateChanged.AddListener(m_skinEditedHandler);
    MakeActions();
    m_skinWidget.SetRightClickAction(m_mainMenuAction.get());
}

// The skin's listeners go first, so that destroying the windows cannot call handlers of an editor
// that is being torn down. Connect(nullptr) then takes the editor's listeners off the plug-in's
// objects.
CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
    m_skinWidget.GetModelChangedEvent().RemoveListener(m_skinModelChangedHandler);
    m_skinWidget.stateChanged.RemoveListener(m_skinEditedHandler);
    if (m_listeningToResize) {
        m_skinWidget.GetSizeChangedEvent().RemoveListener(m_skinResizedHandler);
        m_listeningToResize = false;
    }
    DestroyWindows();
    Connect(nullptr);
    // The widget holds a plain pointer to the main menu action, and the actions are destroyed
    // before the widget because they are declared after it. Clearing the pointer here keeps it
    // from dangling.
    m_skinWidget.SetRightClickAction(nullptr);
    ClearControlSetupCommands();
}

// Posted actions return at once and do their work later on the GUI thread; plain ones run to their
// end inside the call that triggers them. In both cases the action owns its command, and a posted
// command owns the inner one, so resetting the action frees the whole chain.
void CAudioPluginSkinGUI::MakeActions() {
    System::IThreadInvoker &invoker = m_container.GetThreadInvoker();
    auto posted = [&](void (CAudioPluginSkinGUI::*run)(), const char *label) {
        auto action = std::make_unique<DataModel::Objects::CAction>(
            new CPostedEditorCommand(invoker, new Core::TCommand<CAudioPluginSkinGUI>(this, run)), true);
        action->GetInfoRecord().SetName(label);
        return action;
    };
    auto plain = [&](void (CAudioPluginSkinGUI::*run)(), const char *label) {
        auto action =
            std::make_unique<DataModel::Objects::CAction>(new Core::TCommand<CAudioPluginSkinGUI>(this, run), true);
        action->GetInfoRecord().SetName(label);
        return action;
    };
    m_mainMenuAction = posted(&CAudioPluginSkinGUI::ShowMainMenu, "");
    m_presetsMenuAction = posted(&CAudioPluginSkinGUI::ShowPresetsMenu, "Presets");
    m_loadPresetAction = posted(&CAudioPluginSkinGUI::LoadPresetFromFile, "Load...");
    m_nextPresetAction = posted(&CAudioPluginSkinGUI::StepToNextPreset, "Next Preset");
    m_previousPresetAction = posted(&CAudioPluginSkinGUI::StepToPreviousPreset, "Previous Preset");
    m_aboutAction = posted(&CAudioPluginSkinGUI::ShowAbout, "About");
    m_saveAction = plain(&CAudioPluginSkinGUI::SaveCurrentPreset, "Save");
    m_saveAsAction = plain(&CAudioPluginSkinGUI::SavePresetAs, "Save As...");
    m_saveAsDefaultAction = plain(&CAudioPluginSkinGUI::SavePresetAsUserDefault, "Save As User Default");
    m_clearDefaultAction = plain(&CAudioPluginSkinGUI::ClearUserDefaultPreset, "Clear User Default");
    m_manualAction = plain(&CAudioPluginSkinGUI::OpenUserManual, "User Manual");
    m_updatesAction = plain(&CAudioPluginSkinGUI::OpenUpdatesWebPage, "Check for Updates");
    m_resetMIDIAction = plain(&CAudioPluginSkinGUI::ResetMIDISettingsToGlobal, "");
    m_legalAction = plain(&CAudioPluginSkinGUI::OpenLegalInformation, "Legal Information");
    m_copyAction = plain(&CAudioPluginSkinGUI::CopyPreset, "Copy");
    m_pasteAction = plain(&CAudioPluginSkinGUI::PastePreset, "Paste");
}

// Each window is checked before it is destroyed, so repeated calls do nothing. The destructor
// relies on this: it calls here directly and again through Connect(nullptr).
void CAudioPluginSkinGUI::DestroyWindows() {
    if (m_container.IsCreated())
        m_container.Destroy();
    if (m_skinWidget.IsCreated())
        m_skinWidget.Destroy();
}

void CAudioPluginSkinGUI::ClearControlSetupCommands() {
    m_controlSetupCommands.clear();
}

// The first half undoes everything tied to the old plug-in, the second attaches to the new one. A
// listener added in the second half needs its removal in the first, or the old plug-in would go on
// calling this editor.
void CAudioPluginSkinGUI::Connect(IPluginGUIConnections *connections) {
    Core::CAutoLock guard(m_lock);
    if (IPresetsManager *presets = m_connections.GetPresetsManager())
        presets->GetPresetsChangedEvent().RemoveListener(m_presetRefreshAdapter);
    if (IAudioPluginModel *model = m_connections.GetModel()) {
        model->GetModelChangedEvent().RemoveListener(m_modelChangedCommand);
        model->GetModelEvent().RemoveListener(m_modelChangedCommand);
    }
    // The windows go before the undo and redo actions and the MIDI proxy are freed below, because
    // a running skin may still be using them.
    DestroyWindows();
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager()) {
        history->GetUndoChangedEvent().RemoveListener(m_undoStateHandler);
        history->GetRedoChangedEvent().RemoveListener(m_redoStateHandler);
    }
    m_undoAction.reset();
    m_redoAction.reset();
    ClearControlSetupCommands();
    m_lastMIDIMessageProxy.reset();
    if (Core::ICommand *tick = m_connections.GetEditorTickCommand())
        m_container.GetTimerProvider().RemoveTimer(tick, false);

    // Until this line the getters answer for the old plug-in, which the removals above depend on;
    // after it they answer for the new one.
    m_connections.CopyFrom(connections);
    if (connections) {
        AddSkinElements();
        if (IAudioPluginModel *model = m_connections.GetModel()) {
            model->GetModelChangedEvent().AddListener(m_modelChangedCommand);
            model->GetModelEvent().AddListener(m_modelChangedCommand);
        }
        if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager()) {
            System::IThreadInvoker &invoker = m_container.GetThreadInvoker();
            m_undoAction = std::make_unique<DataModel::Objects::CAction>(
                new CPostedEditorCommand(invoker,
                                         new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::Undo)),
                true);
            m_undoAction->GetInfoRecord().SetName("Undo");
            m_redoAction = std::make_unique<DataModel::Objects::CAction>(
                new CPostedEditorCommand(invoker,
                                         new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::Redo)),
                true);
            m_redoAction->GetInfoRecord().SetName("Redo");
            history->GetUndoChangedEvent().AddListener(m_undoStateHandler);
            history->GetRedoChangedEvent().AddListener(m_redoStateHandler);
            // The history's events report only later changes, so the first enabled state of both
            // actions is set by hand.
            OnUndoStateChanged();
            OnRedoStateChanged();
        }
        if (IMIDIController *midi = m_connections.GetMIDIController())
            m_lastMIDIMessageProxy = std::make_unique<CConstMIDICCMessageTimerProxy>(midi->GetLastMessage(),
                                                                                     m_skinWidget.GetTimerProvider());
        if (IPresetsManager *presets = m_connections.GetPresetsManager()) {
            presets->GetPresetsChangedEvent().AddListener(m_presetRefreshAdapter);
            // Fills in the name and path of the current preset now, without waiting for the first
            // change event. It must come before the save actions are enabled below, which read
            // m_currentPresetPath.
            RefreshPreset();
        }
        const bool savable = m_connections.GetPluginSettings()->persistState;
        m_saveAsAction->Enable(savable);
        m_saveAsDefaultAction->Enable(savable);
        // Save needs a file to write to, so it also requires a path; the two Save As actions need
        // only a plug-in that keeps its state.
        m_saveAction->Enable(savable && !m_currentPresetPath.IsEmpty());
        if (Core::ICommand *tick = m_connections.GetEditorTickCommand())
            m_container.GetTimerProvider().AddTimer(100, tick);
    }
    // Only the path is set here; the skin itself is loaded by Open.
    LoadGlobalSkinPath(m_skinFilePath);
}

void CAudioPluginSkinGUI::AddSkinElements() {
    const IAudioPluginDataPath *paths = m_connections.GetDataPath();
    const std::string userDataFolder = paths ? paths->GetUserDataFolder() : "";
    // Each skin writes only into a data folder of its own below it, or where the user chooses.
    m_skinWidget.SetUserDataFolder(userDataFolder.c_str());
    // A later extension replaces the elements of an earlier one: the last plug-in's folder holds.
    if (m_skinElementsAdded && userDataFolder == m_skinElementsUserDataFolder)
        return;
    m_skinWidget.AddExtension(MakeEditorSkinExtension(userDataFolder));
    // The flag is needed beside the remembered folder. That string starts out empty, and so is the
    // folder of a plug-in without a data path, so comparing the strings alone would skip the very
    // first extension.
    m_skinElementsAdded = true;
    m_skinElementsUserDataFolder = userDataFolder;
}

bool CAudioPluginSkinGUI::Open(void *parentWindow) {
    Core::CAutoLock guard(m_lock);
    auto *parent = static_cast<HWND>(parentWindow);
    if (!parent)
        return false;
    // An editor that is already open moves to the new parent with its skin still loaded, so
    // nothing is read again and the skin keeps its current state.
    if (m_container.IsCreated() && m_skinWidget.IsCreated()) {
        SetParent(m_container.GetHandle(), parent);
        Core::C2DSize size;
        m_skinWidget.GetSize(size);
        m_container.SetSize(size);
        m_skinWidget.ReapplyWindowOpacity();
        return true;
    }
    m_container.SetPosition(Core::C2DPoint(0, 0));
    // The container is created hidden; it appears when Show(true) is called.
    m_container.Show(false);
    if (!m_container.Create(parent))
        return false;
    // Connect destroys the windows without removing this listener. The flag keeps the next Open
    // from adding it twice.
    if (!m_listeningToResize) {
        m_skinWidget.GetSizeChangedEvent().AddListener(m_skinResizedHandler);
        m_listeningToResize = true;
    }
    LoadSkin();
    // Read after LoadSkin, since the container takes its size from the skin.
    Core::C2DSize size;
    m_skinWidget.GetSize(size);
    m_container.SetSize(size);
    m_container.BringToFront();
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager())
        history->UpdateCurrentState();
    return true;
}

void CAudioPluginSkinGUI::Close() {
    Core::CAutoLock guard(m_lock);
    if (m_listeningToResize) {
        m_skinWidget.GetSizeChangedEvent().RemoveListener(m_skinResizedHandler);
        m_listeningToResize = false;
    }
    DestroyWindows();
    ClearControlSetupCommands();
    // If a posted resize never runs because its window is gone, a flag left set would make
    // OnSkinResized ignore every resize after the next Open.
    m_resizePending = false;
}

void CAudioPluginSkinGUI::Show(bool show) {
    if (m_container.IsCreated())
        m_container.Show(show);
}

// Takes edges, not a size: (10, 20, 410, 320) puts the container at (10, 20) and makes both it and
// the skin 400 by 300.
void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom) {
    m_container.SetPosition(Core::C2DPoint(left, top));
    const Core::C2DSize size(right - left, bottom - top);
    m_container.SetSize(size);
    m_skinWidget.SetSize(size);
}

void CAudioPluginSkinGUI::GetSize(int &width, int &height) const {
    Core::C2DSize size;
    // The widget's GetSize is not const, hence the cast.
    const_cast<AppEngine::CGUISkinWidget &>(m_skinWidget).GetSize(size);
    width = size.width;
    height = size.height;
}

// Folds a burst of size changes into one posted ResizeContainer. While one is waiting, further
// changes need no post of their own, because the size is read only when it runs: 400, 500 and 600
// in quick succession give one resize to 600.
void CAudioPluginSkinGUI::OnSkinResized() {
    if (!m_skinWidget.IsCreated() || m_resizePending)
        return;
    // The flag takes the invoker's answer, so a post that was not accepted leaves it clear and the
    // next change tries again.
    m_resizePending = m_container.GetThreadInvoker().InvokeAsync(&m_resizeContainerCommand, false);
}

void CAudioPluginSkinGUI::ResizeContainer() {
    Core::C2DSize size;
    m_skinWidget.GetSize(size);
    m_container.SetSize(size);
    // Cleared before the event, so that a listener that resizes the skin in response gets a new
    // post.
    m_resizePending = false;
    m_sizeChangedEvent.Notify();
}

void CAudioPluginSkinGUI::OnSkinModelChanged() {
    // Only a change made while the skin is captured marks the preset as changed. A change arriving
    // from elsewhere, with no capture, still raises the modified event below but leaves the mark
    // alone.
    if (m_skinWidget.GetSkinData().IsCaptured() && !m_changedSincePresetLoaded) {
        m_changedSincePresetLoaded = true;
        m_changedSincePresetLoadedEvent.Notify();
    }
    m_modifiedEvent.Notify();
}

// An edit gesture that changed the skin's state ended: the preset is changed, and the gesture is one
// step of the plug-in's undo history.
void CAudioPluginSkinGUI::OnSkinEdited() {
    // The mark is part of the editor's saved state, so it is set before the undo step is stored.
    SetChangedSincePresetLoaded(true);
    RecordUndoStep();
}

void CAudioPluginSkinGUI::SetChangedSincePresetLoaded(bool changed) {
    if (m_changedSincePresetLoaded == changed)
        return;
    m_changedSincePresetLoaded = changed;
    m_changedSincePresetLoadedEvent.Notify();
}

// The plug-in's models notify on the thread that changed them: the skin hears of it on its own, and
// the edit gesture in progress, if any, becomes a step of the undo history when it ends.
void CAudioPluginSkinGUI::RunModelHandlers() {
    // Runs at once on the calling thread, window or not; only the handler below is posted, and the
    // true lets the invoker delete that one-time command.
    m_skinWidget.NoteExternalValueChanged();
    if (m_skinWidget.IsCreated())
        m_skinWidget.GetThreadInvoker().InvokeAsync(
            new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::OnSkinModelChanged), true);
}

// Connect calls this directly, and later changes reach it through the timer adapter. Without a
// presets manager the last name and path stay as they were.
void CAudioPluginSkinGUI::RefreshPreset() {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    m_currentPresetPath.Clear();
    Core::CString path = presets->GetCurrentPresetPath();
    if (!path.IsEmpty()) {
        // MakeRelativePath rewrites its argument, so it works on a copy and the full path stays
        // usable.
        Core::CString relative(path);
        const IAudioPluginDataPath *folders = m_connections.GetDataPath();
        // A preset inside the factory folder leaves m_currentPresetPath empty, which turns Save
        // off, so factory files are not overwritten by it. A preset elsewhere, or any preset when
        // there is no data path, keeps its full path.
        if (!folders || !CoreUtilities::MakeRelativePath(relative, folders->GetFactoryPresetsFolder()))
            m_currentPresetPath = path;
    }
    m_saveAction->Enable(m_connections.GetPluginSettings()->persistState && !m_currentPresetPath.IsEmpty());
    const Core::CString name = presets->GetCurrentPresetName();
    if (name != m_presetName) {
        m_presetName = name;
        m_presetNameChangedEvent.Notify();
    }
}

// Freezes the skin model directly when there is no window or the caller is on the widget's thread,
// and posts the freeze otherwise. A posted freeze may not have happened yet when this returns.
// EndStateChange makes the same choice with the same invoker, so a posted pair goes to one queue.
void CAudioPluginSkinGUI::BeginStateChange() {
    Core::CAutoLock guard(m_lock);
    if (!m_skinWidget.IsCreated() || m_skinWidget.IsOnWidgetThread()) {
        FreezeSkinUpdates();
        return;
    }
    m_container.GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::FreezeSkinUpdates), true);
}

void CAudioPluginSkinGUI::EndStateChange() {
    Core::CAutoLock guard(m_lock);
    if (!m_skinWidget.IsCreated() || m_skinWidget.IsOnWidgetThread()) {
        UnfreezeSkinUpdates();
        return;
    }
    m_container.GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::UnfreezeSkinUpdates), true);
}

// Takes the lock itself because a posted run has no caller holding it. On the direct path
// BeginStateChange already holds it on this thread, so m_lock must allow re-entry; the same goes
// for UnfreezeSkinUpdates.
void CAudioPluginSkinGUI::FreezeSkinUpdates() {
    Core::CAutoLock guard(m_lock);
    m_skinWidget.GetSkinData().GetSkinModel().Enable(false);
}

void CAudioPluginSkinGUI::UnfreezeSkinUpdates() {
    Core::CAutoLock guard(m_lock);
    m_skinWidget.GetSkinData().GetSkinModel().Enable(true);
}

bool CAudioPluginSkinGUI::RegisterCustomActionFactory(const char *name, AppEngine::ICustomActionFactory *factory,
                                                      bool owned) {
    return m_skinWidget.GetFactory().GetHandler().GetModelFactory().RegisterCustomActionFactory(name, factory, owned);
}

void CAudioPluginSkinGUI::SetSkinVariable(const char *name, const char *value) {
    m_skinVariables.SetValue(name, value);
}

// Without a default switch in the connections the command does nothing; the output counterpart
// works the same way.
void CAudioPluginSkinGUI::ClearMIDIInputDefault() {
    if (Core::TIValue<bool> *inputs = m_connections.GetDefaultInputCCSwitch())
        inputs->SetValue(false);
}

void CAudioPluginSkinGUI::ClearMIDIOutputDefault() {
    if (Core::TIValue<bool> *outputs = m_connections.GetDefaultOutputCCSwitch())
        outputs->SetValue(false);
}

// Both checks matter: the action exists only while a history manager is connected, and Connect
// resets it when the plug-in changes.
void CAudioPluginSkinGUI::OnUndoStateChanged() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager(); history && m_undoAction)
        m_undoAction->Enable(history->CanUndo());
}

void CAudioPluginSkinGUI::OnRedoStateChanged() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager(); history && m_redoAction)
        m_redoAction->Enable(history->CanRedo());
}

// An undo or redo changes the state too. Storing a step while the history applies one would record
// the undo itself as a new edit.
void CAudioPluginSkinGUI::RecordUndoStep() {
    if (Serialization::IHistoryManager *history = m_connections.GetHistoryManager();
        history && !history->IsApplyingState())
        history->StoreState();
}

// Null before the container exists, which leaves a message box without an owner window.
HWND__ *CAudioPluginSkinGUI::GetMessageOwner() {
    return m_container.IsCreated() ? m_container.GetHandle() : nullptr;
}

} // namespace Wexel::Audio::Plugin
