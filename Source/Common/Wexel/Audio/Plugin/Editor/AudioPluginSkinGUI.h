#pragma once

#include "Wexel/Audio/Plugin/CustomPluginGUI.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Core/Containers/Folder.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Threads/TimerCommandAdapter.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/GUI/Widgets/IsolationWidget.h"
#include "Wexel/SkinEngine/UI/GUISkinWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Wexel::GUI {
class IMenu;
}

namespace Wexel::Audio::Plugin {

class CConstMIDICCMessageTimerProxy;
class CPluginSettingsDialog;
class IPreset;
class IPresetsManager;

// The plug-in's editor: one per plug-in instance, made with it long before any window exists. It
// shows the plug-in through a skin run by a skin widget, inside a container window that a host's
// page (or a hosting editor) places in its own window. It chooses the skin (the preset's own, or
// the global skin kept in the global settings, with the factory default skin as the last
// resort), offers the skin its actions and values, and keeps which skin is used and the skin's own
// persistent values in the plug-in's state ("GUI").
//
// Connect, Open, Close, the state calls and BeginStateChange / EndStateChange take the editor's
// lock. Work on the skin runs on the GUI thread: a state read or a state change that comes from
// another thread while the editor is open is posted to it.
class CAudioPluginSkinGUI : public virtual ICustomPluginGUI {
public:
    CAudioPluginSkinGUI();
    CAudioPluginSkinGUI(const CAudioPluginSkinGUI &) = delete;
    CAudioPluginSkinGUI &operator=(const CAudioPluginSkinGUI &) = delete;
    ~CAudioPluginSkinGUI() override;

    // IPluginGUI
    void Connect(IPluginGUIConnections *connections) override;
    bool Open(void *parentWindow) override;
    void Close() override;
    void Show(bool show) override;
    void SetRect(int left, int top, int right, int bottom) override;
    void GetSize(int &width, int &height) const override;
    const char *GetTitle() const override { return ""; }
    Core::IEventProvider &GetStatusEvent() override { return m_statusEvent; }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    Core::IEventProvider &GetChangedEvent() override { return m_modifiedEvent; }
    void BeginStateChange() override;
    void EndStateChange() override;
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    // ICustomPluginGUI
    bool RegisterCustomActionFactory(const char *name, AppEngine::ICustomActionFactory *factory, bool owned) override;
    void SetSkinVariable(const char *name, const char *value) override;

    // The preset's own skin: loaded now with the fallbacks; false when even the factory default
    // skin failed. The program's choice, as the user's: it opens wherever it lies.
    bool LoadSkinFile(const char *path);
    // The preset's own skin, loaded at the next Open (for editors of hosted plug-ins); the
    // program's choice too.
    void SetPresetSkinFile(const char *path);
    // Back to the global skin (reloaded when it is another file).
    void UseGlobalSkin();
    void SetChangedSincePresetLoaded(bool changed);
    // The maker's web address ("https://..."), which "Check for Updates" opens; none by default.
    void SetMakerWebAddress(const char *address) { m_makerWebAddress = address; }

    // The settings dialogs, which the main menu offers as "Preset Settings..." (the current
    // preset's, on the page shown last: tab -1) and "Global Settings...", and "Save As Global
    // Skin". GUI thread only.
    void ShowCurrentPresetSettings(int tab);
    void ShowGlobalSettings();
    void SaveAsGlobalSkin();
    // The current preset's settings on the input (or output) controls' page, as a control's menu
    // opens them.
    Core::ICommand *GetControlsSettingsCommand(bool outputs);

    bool UsesGlobalSkin() const { return m_useGlobalSkin; }
    const char *GetSkinFilePath() const { return m_skinFilePath.GetCString(); }
    bool IsChangedSincePresetLoaded() const { return m_changedSincePresetLoaded; }
    const char *GetPresetName() const { return m_presetName.GetCString(); }
    AppEngine::CGUISkinWidget &GetSkinWidget() { return m_skinWidget; }
    GUI::CIsolationWidget &GetContainer() { return m_container; }

    // The skin's loading, one file (OpenSkin) or with its fallbacks (LoadSkin). A skin file that a
    // document named outside the skin folders (see ReadState) is not opened by LoadSkin: the user
    // is told once, and the global skin is shown in its place.
    bool OpenSkin();
    bool LoadSkin();

    // The preset commands, as the editor's actions and menus run them. Each does nothing when the
    // plug-in lacks what it needs (a presets manager, its state); failures are told in message boxes.
    void LoadPresetFromFile();
    void SavePresetAs();
    void SaveCurrentPreset();
    void CopyPreset();
    void PastePreset();
    void SavePresetAsUserDefault();
    void ClearUserDefaultPreset();
    void StepToNextPreset();
    void StepToPreviousPreset();
    void ResetMIDISettingsToGlobal();
    // Whether the clipboard holds a preset of this plug-in's package.
    bool CanPastePreset();
    // "Preset_" and the package's maker, name and sub-folder (else the product's maker and name).
    Core::CString GetPresetClipboardType() const;

    // The presets menu's entries: the factory and user presets by folder (numbered by bank and
    // program while MIDI program change is on), the program-change channel and the preset commands.
    void FillPresetsMenu(GUI::IMenu &menu);
    // The preset at the global index (the factory presets, then the user presets).
    void LoadPresetFromMenu(int index);
    // Stores the channel in the global settings file at once (-1: program change off, 0: any).
    void SetProgramChangeChannelCommand(int channel);

    // The skins of the "Preset Skin" menu: a file of the lists, or one the user chooses.
    void LoadSkinEntry(const Core::CString &path);
    void LoadSkinFromFile();

    // The menus and boxes the editor's actions open, on the GUI thread.
    void ShowMainMenu();
    void ShowPresetsMenu();
    void ShowAbout();
    void OpenSkinsWebPage();
    void OpenUpdatesWebPage();
    void OpenUserManual();
    void OpenLegalInformation();

private:
    struct CPendingState;

    void ShowSaveFailure(const IPresetsManager &presets);

    // The skin GUI state ("version", "useDefault", "skinFile", "changedSincePresetLoaded", "skin");
    // the snapshots of the editor's undo history also keep the skin the user chose
    // ("userSkinFile"), so that undo and redo open it again.
    void SerializeState(Serialization::IWriteDataStream &stream) const;
    // A skin file that a document (a host's project, a preset) names is kept as it is, but opens
    // only when it lies inside the skin folders, is the global skin, or is the one the user chose
    // as the history's snapshot says; any other is refused (m_refusedSkinFile).
    bool ReadState(const Serialization::IReadDataStream &stream);
    void CheckDocumentSkin(const Serialization::IReadDataStream &stream);
    bool IsUserSkinInHistory(const Serialization::IReadDataStream &stream);
    // The factory and user skin folders (without the plug-in's folders, its data folder).
    std::vector<Core::CString> GetSkinFolders() const;
    bool IsSkinRefused() const;
    // Tells the user once why the preset's skin was refused, and opens the global skin (else the
    // factory default skin) without making it the preset's.
    bool ShowInPlaceOfRefusedSkin();
    // The skin file now in use was chosen by the user (or the program): it opens wherever it lies.
    void RememberUserSkin();
    bool OpenSkinFile(const char *path);
    void DeSerializeState(const Serialization::IReadDataStream &stream);
    void ApplyPendingState(void *state);

    // The paths of the global settings and the plug-in's folders; each is left unchanged when the
    // plug-in does not have what it needs.
    void LoadGlobalSkinPath(Core::CString &path) const;
    void LoadFactoryDefaultSkinPath(Core::CString &path) const;
    void StoreGlobalSkin(const char *path);
    bool ChooseSkinFile();
    void ShowMessage(const char *text, bool error);
    void RecordUndoStep();

    void ExportToSkinModel(AppEngine::ISkinModelExposure &used);
    void ExportControlSetupCommands(AppEngine::ISkinModelExposure &used, bool outputs);
    void ExportPresetValues(AppEngine::ISkinModel &model, AppEngine::ISkinModelExposure &used);
    void DefineSkinConstants();
    void ShowInputControlsSettings();
    void ShowOutputControlsSettings();
    // Shows the dialog modally on the remembered page (or the one given), and remembers the page
    // it closed on; true when closed with "Ok".
    bool RunSettingsDialog(CPluginSettingsDialog &dialog, const char *variant, Serialization::CMemDataObject &state,
                           int tab);
    void ClearMIDIInputDefault();
    void ClearMIDIOutputDefault();
    void DestroyWindows();
    void ClearControlSetupCommands();
    void MakeActions();
    void OnSkinResized();
    void ResizeContainer();
    void OnSkinModelChanged();
    void OnSkinEdited();
    void RefreshPreset();
    void FreezeSkinUpdates();
    void UnfreezeSkinUpdates();
    HWND__ *GetMessageOwner();

    void ClearPresetModified();
    // An undo step after the current command, once the plug-in has taken the new state.
    void PostUndoStep();
    Core::CString GetPresetFileInitialPath(const char *fileName) const;
    // A preset list and the global index of its first preset.
    struct CPresetList {
        Containers::IVector<IPreset> &list;
        int firstIndex;
    };
    int AddPresetFolderSubMenu(GUI::IMenu &menu, const Containers::IFolder<int> &folder, const CPresetList &presets,
                               int bank, int program);
    int AddPresetFolderEntries(GUI::IMenu &menu, const Containers::IFolder<int> &folder, const CPresetList &presets,
                               int bank, int program, bool bankPerSubFolder);
    void AddSkinMenus(GUI::IMenu &menu);
    void Undo();
    void Redo();
    void OnUndoStateChanged();
    void OnRedoStateChanged();
    void RunModelHandlers();
    // The widget libraries' skin elements, for the connected plug-in's user data folder.
    void AddSkinElements();

    Core::TCommand<CAudioPluginSkinGUI> m_modelChangedCommand{this, &CAudioPluginSkinGUI::RunModelHandlers};
    bool m_useGlobalSkin = true;
    Core::CString m_presetName;
    Core::CString m_skinFilePath;
    Core::CString m_dataFolder;
    Core::TCommand<CAudioPluginSkinGUI> m_skinResizedHandler{this, &CAudioPluginSkinGUI::OnSkinResized};
    Core::TCommand<CAudioPluginSkinGUI> m_resizeContainerCommand{this, &CAudioPluginSkinGUI::ResizeContainer};
    Core::CEventProvider m_sizeChangedEvent;
    Core::CEventProvider m_modifiedEvent;
    Core::CEventProvider m_statusEvent;
    Core::TCommand<CAudioPluginSkinGUI> m_skinModelChangedHandler{this, &CAudioPluginSkinGUI::OnSkinModelChanged};
    Core::TCommand<CAudioPluginSkinGUI> m_skinEditedHandler{this, &CAudioPluginSkinGUI::OnSkinEdited};
    bool m_resizePending = false;
    bool m_listeningToResize = false;
    bool m_skinElementsAdded = false;
    std::string m_skinElementsUserDataFolder;
    AppEngine::CGUISkinWidget m_skinWidget;
    GUI::CIsolationWidget m_container;
    CGUIConnections m_connections;

    // The actions, by the names skins know them under (see ExportToSkinModel).
    std::unique_ptr<DataModel::Objects::CAction> m_mainMenuAction, m_presetsMenuAction, m_loadPresetAction,
        m_nextPresetAction, m_previousPresetAction, m_aboutAction, m_saveAction, m_saveAsAction, m_saveAsDefaultAction,
        m_clearDefaultAction, m_manualAction, m_updatesAction, m_resetMIDIAction, m_legalAction, m_copyAction,
        m_pasteAction, m_undoAction, m_redoAction;
    Core::TCommand<CAudioPluginSkinGUI> m_undoStateHandler{this, &CAudioPluginSkinGUI::OnUndoStateChanged};
    Core::TCommand<CAudioPluginSkinGUI> m_redoStateHandler{this, &CAudioPluginSkinGUI::OnRedoStateChanged};

    mutable System::CCriticalSection m_lock;
    std::vector<std::unique_ptr<DataModel::Objects::CAction>> m_controlSetupCommands;
    System::CTimerCommandAdapter m_presetRefreshAdapter;
    Core::CEventProvider m_presetNameChangedEvent;
    Core::CString m_currentPresetPath;
    bool m_changedSincePresetLoaded = false;
    Core::CEventProvider m_changedSincePresetLoadedEvent;
    Core::CString m_makerWebAddress;
    std::unique_ptr<CConstMIDICCMessageTimerProxy> m_lastMIDIMessageProxy;
    Core::TCommand<CAudioPluginSkinGUI> m_clearMIDIInputDefaultCommand{this,
                                                                       &CAudioPluginSkinGUI::ClearMIDIInputDefault};
    Core::TCommand<CAudioPluginSkinGUI> m_clearMIDIOutputDefaultCommand{this,
                                                                        &CAudioPluginSkinGUI::ClearMIDIOutputDefault};
    Core::TCommand<CAudioPluginSkinGUI> m_inputControlsSettingsCommand{this,
                                                                       &CAudioPluginSkinGUI::ShowInputControlsSettings};
    Core::TCommand<CAudioPluginSkinGUI> m_outputControlsSettingsCommand{
        this, &CAudioPluginSkinGUI::ShowOutputControlsSettings};
    // The page each settings dialog was closed on, for its next opening.
    Serialization::CMemDataObject m_currentPresetDialogState;
    Serialization::CMemDataObject m_globalDialogState;
    // Variables of every skin the editor loads, beside the plug-in's constants (which they override).
    Containers::CNamedAttributes m_skinVariables;
    // The skin file a document named that may not open (empty: none), why, and the last one the
    // user was told about.
    Core::CString m_refusedSkinFile;
    Core::CString m_skinRefusal;
    Core::CString m_toldRefusal;
    // The skin the user chose through the editor's menu or dialog (or the program); empty when the
    // skin in use came from a document.
    Core::CString m_userSkinFile;
};

} // namespace Wexel::Audio::Plugin
