#pragma once

#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/SkinEngine/Model/CustomAction.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct HWND__;

namespace Wexel::Core {
class ICapture;
}
namespace Wexel::GUI {
class IWidget;
class CPopupMenu;
} // namespace Wexel::GUI
namespace Wexel::DataModel::Objects {
class IDynamicPropertyValue;
}
namespace Wexel::DataModel::GUIWidgets {
class CGUISysStringFineEditDialog;
}
namespace Wexel::Audio::Plugin {
class IAudioPlugin;
class IPluginEditor;
class IPreferencesModel;
} // namespace Wexel::Audio::Plugin

namespace Wexel::Audio::PluginHost {

class CAudioPluginPropertyValue;
class CLoadAudioPluginAction;
class CPluginEditorWindow;
class IAudioPluginPropertyValue;

// What the parameter-mapping and MIDI-routing tables add to a plug-in slot, when a skin has them:
// the slot's entries, the skin controls that follow the hosted parameters, their menus and the
// audio I/O window. An action without one offers loading, the editor, presets and the clipboard.
class ILoadPluginSlotExtension {
public:
    // The action found its skin objects and adopted the property's plug-in; it lets go of them.
    virtual void OnConnected(CLoadAudioPluginAction &action) = 0;
    virtual void OnDisconnected(CLoadAudioPluginAction &action) = 0;
    // The slot adopted a loaded plug-in, or let its plug-in go.
    virtual void OnPluginAdopted(CLoadAudioPluginAction &action) = 0;
    virtual void OnPluginReleased(CLoadAudioPluginAction &action) = 0;
    // The slot's entries leave the mapping table (a new plug-in, a removal, a paste).
    virtual void ClearSlotMapping(CLoadAudioPluginAction &action) = 0;
    // The hosted parameter indices the slot maps, in table order (for "Copy").
    virtual std::vector<int> GetSlotMapping(CLoadAudioPluginAction &action) = 0;
    // Maps the indices to the slot's free controls; false when not all found one.
    virtual bool MapParameters(CLoadAudioPluginAction &action, const std::vector<int> &indices) = 0;
    // Adds "Params Map" and the MIDI sub-menus of a loaded plug-in.
    virtual void AddMenus(CLoadAudioPluginAction &action, GUI::CPopupMenu &menu) = 0;
    // "Audio I/O...": edits the value's map in the audio I/O window; true when the edited map was
    // confirmed and differs.
    virtual bool EditIOMap(CLoadAudioPluginAction &action, IAudioPluginPropertyValue &value, int channels,
                           DSP::CProcessorIOMap &map) = 0;
    virtual ~ILoadPluginSlotExtension() = default;
};

// The skin's custom action "load_plugin_action": one slot in which the user loads a VST 2 or VST3
// plug-in. The slot is a custom property whose value owns the hosted plug-in; the action mirrors
// whatever plug-in the property holds into the skin's objects named by the ACTION element (name,
// error, loaded, bypass, editor state and position), shows the plug-in's editor in a window of its
// own, turns the plug-in's own edits into edit gestures of the editor's undo history, and, when
// executed, opens the slot's context menu (load, relocate, remove, copy, paste, presets, editor).
// It never loads a module itself: the property's value does, and every change of the slot reaches
// the action through the property's value-changed event. GUI thread only, except the hosted
// parameters' events (counted under a lock, acted upon through the skin's thread invoker).
class CLoadAudioPluginAction : public virtual AppEngine::ICustomAction {
public:
    using CParam = DataModel::Objects::ICaptureParam;
    using CConstParam = DataModel::Objects::IConstCaptureParam;
    using CString = DataModel::Objects::ICaptureString;
    using CProperty = DataModel::Objects::ICaptureCustomProperty;

    // The skin's objects the action found, for the mapping and routing extension and the tests.
    struct CObjects {
        CProperty *pluginProperty = nullptr;
        CConstParam *sampleRate = nullptr, *maxBlockSize = nullptr, *connectedInputs = nullptr,
                    *connectedOutputs = nullptr, *inputBuses = nullptr, *outputBuses = nullptr, *alive = nullptr;
        CString *name = nullptr, *customName = nullptr, *vstPath = nullptr, *message = nullptr;
        CParam *error = nullptr, *loaded = nullptr, *bypass = nullptr, *showEditor = nullptr, *hPosition = nullptr,
               *vPosition = nullptr, *trackUndo = nullptr;
        CProperty *mappingProperty = nullptr, *routingProperty = nullptr;
        std::vector<CParam *> mappingControls, mappingIndicators;
        std::vector<CString *> mappingLabels;
        GUI::IWidget *widget = nullptr;
    };

    // An editor position parameter holding this stores no position: the window is centred.
    static constexpr int NoPosition = 9999999;

    CLoadAudioPluginAction(const Containers::IConstNamedAttributes &attributes, Core::ICapture *skinCapture,
                           Core::ICommand *stateChanged, Plugin::IPreferencesModel *preferences,
                           ILoadPluginSlotExtension *extension);
    CLoadAudioPluginAction(const CLoadAudioPluginAction &) = delete;
    CLoadAudioPluginAction &operator=(const CLoadAudioPluginAction &) = delete;
    // The action must be disconnected first.
    ~CLoadAudioPluginAction() override;

    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;
    // True when the plug-in property, the sample-rate parameter and "alive" were found.
    bool Connect(AppEngine::IAppModelConnect &model) override;
    void Disconnect() override;
    // The context menu, when the plug-in property and the sample-rate parameter are connected.
    void Execute() override;

    // The attributes as read ("sample_rate_param_id" and "max_block_size_param_id" have defaults).
    const std::string &GetIdentifier(const char *attribute) const;
    const std::vector<std::string> &GetList(const char *attribute) const;
    const CObjects &GetObjects() const { return m_objects; }
    // The number the plug-in property's identifier carries after "dsp.input_property"; -1 without.
    int GetSlotIndex() const { return m_slotIndex; }
    bool IsPluginLoaded() const;
    bool IsAlive() const;
    // The hosted plug-in, while loaded; null otherwise.
    Plugin::IAudioPlugin *GetPlugin() const;
    DSP::AudioInitConfig GetAudioInitConfig() const;
    // The hosted plug-in value the property holds, or null.
    IAudioPluginPropertyValue *GetPropertyValue() const;
    CPluginEditorWindow *GetEditorWindow() const { return m_editorWindow.get(); }
    bool IsTrackingUndo() const { return m_trackUndo; }
    HWND__ *GetOwnerWindow() const;
    // The skin's GUI thread (null while disconnected) and the capture of one edit gesture of the
    // editor's undo history (may be null).
    System::IThreadInvoker *GetSkinInvoker() const { return m_invoker; }
    Core::ICapture *GetSkinCapture() const { return m_skinCapture; }

    // The menu's commands (see Execute).
    void ToggleEditor();
    void ShowEditor(bool show, bool fromUser);
    void CenterEditor();
    void ToggleBypass();
    void ToggleTrackUndo();
    void LoadVSTPlugin();
    void LoadVST3Plugin();
    void RelocatePlugin();
    void RemovePlugin();
    void LoadPresetFile();
    void SavePresetFile();
    // False, and said, when the plug-in could not be put on the clipboard.
    bool CopyPlugin();
    void CutPlugin();
    void PastePlugin();
    void PastePluginWithMap();
    void EditAudioIO();
    void RenamePlugin();
    // The error box of a plug-in that could not be loaded ("More Info").
    void ReportLoadError();

private:
    class CHolder;
    struct CGenericEditor;

    void OnPluginPropertyChanged();
    void ReleasePlugin();
    void UpdatePluginName();
    void OnBypassChanged();
    void OnTrackUndoChanged();
    void OnShowEditorChanged();
    void OnEditorPositionChanged();
    void OnAliveChanged();
    void OnEditorClosed();
    void OnEditorMoved();
    // The skin moved to another window: the editor window follows it.
    void OnWidgetOwnerChanged();
    void OnHostedParamCaptured();
    void OnHostedParamChanged();
    void OnHostedParamReleased();
    void RunStateChanged();
    void CommitTrackedChange();
    void RunOnSkinThread(Core::ICommand &command);
    void SubscribeHostedParams(bool subscribe);

    bool IsEditorShown() const;
    void OpenEditor(HWND__ *owner);
    Plugin::IPluginEditor *GetEditor(Plugin::IAudioPlugin &plugin);
    void ApplyEditorPosition();
    bool HasEditorPosition() const;
    void DestroyEditorWindow();
    void ShowEditorAndReport(bool show, bool fromUser);
    Core::CString GetTitlePrefix() const;

    // Prepares a new value for this slot: the preferences and the audio set-up.
    void PrepareValue(DataModel::Objects::IDynamicPropertyValue &value) const;
    void InstallLoadedValue(const DataModel::Objects::IDynamicPropertyValue &value);
    void SetPropertyValue(const DataModel::Objects::IDynamicPropertyValue &value, bool captured);
    void ClearSlotMapping();
    void SetCustomName(const char *name);
    int ShowMessage(const char *text, const char *title, unsigned int type);
    // The module the user chose in the open dialog of a plug-in kind ("VST", "VST3"), or empty.
    Core::CString ChooseModule(const char *kind, const char *pattern, const char *folder);
    // A module of several plug-ins asks the user which (chosen: its index; -1 when not asked);
    // false when the user cancelled.
    bool ChooseShellPlugin(const char *kind, const std::vector<std::string> &names, int &chosen);
    // Loads the chosen module into the new value and installs it, or shows why it failed.
    template <class Value, class Identifier>
    void LoadChosenModule(Value &value, const Core::CString &path, const Identifier &identifier, const char *kind);
    // "Could not load ..." for the module of that name, with the kind of plug-in it should be.
    void ShowLoadError(const Core::CString &name, const char *kind);
    // Runs the file dialog until the user cancels or the relocation succeeds.
    template <class Value>
    void Relocate(Value &value, const char *description, const char *pattern, const Core::CString &folder);

    template <class T>
    T *Find(AppEngine::IAppModelConnect &model, const std::string &id, const char *interfaceId, bool report);

    // Attributes.
    std::string m_ids[16];
    std::vector<std::string> m_lists[5];
    std::string m_genericEditorSkinPath;
    std::string m_displayPrefix;

    Core::IMessageLog *m_log = nullptr;
    System::IThreadInvoker *m_invoker = nullptr;
    CObjects m_objects;

    Core::ICapture *m_skinCapture;
    Core::ICommand *m_stateChanged;
    Plugin::IPreferencesModel *m_preferences;
    ILoadPluginSlotExtension *m_extension;

    std::unique_ptr<CPluginEditorWindow> m_editorWindow;
    std::unique_ptr<CGenericEditor> m_genericEditor;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysStringFineEditDialog> m_renameDialog;
    // Where the rename box opens, on the screen: where the user left the previous one.
    Core::C2DPoint m_renamePosition{0, 0};
    // One reference on the adopted value's plug-in holder (a clone of the property's value).
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> m_adopted;
    Plugin::IAudioPlugin *m_plugin = nullptr;

    std::mutex m_trackingLock;
    int m_pendingCaptures = 0;
    bool m_changed = false;
    bool m_trackUndo = true;
    bool m_reactToShowEditor = true;
    bool m_positionsConnected = true;
    int m_slotIndex = -1;
    Core::CString m_lastPresetPath;

    Core::TCommand<CLoadAudioPluginAction> m_propertyChanged{this, &CLoadAudioPluginAction::OnPluginPropertyChanged};
    Core::TCommand<CLoadAudioPluginAction> m_customNameChanged{this, &CLoadAudioPluginAction::UpdatePluginName};
    Core::TCommand<CLoadAudioPluginAction> m_bypassChanged{this, &CLoadAudioPluginAction::OnBypassChanged};
    Core::TCommand<CLoadAudioPluginAction> m_trackUndoChanged{this, &CLoadAudioPluginAction::OnTrackUndoChanged};
    Core::TCommand<CLoadAudioPluginAction> m_showEditorChanged{this, &CLoadAudioPluginAction::OnShowEditorChanged};
    Core::TCommand<CLoadAudioPluginAction> m_positionChanged{this, &CLoadAudioPluginAction::OnEditorPositionChanged};
    Core::TCommand<CLoadAudioPluginAction> m_aliveChanged{this, &CLoadAudioPluginAction::OnAliveChanged};
    Core::TCommand<CLoadAudioPluginAction> m_editorClosed{this, &CLoadAudioPluginAction::OnEditorClosed};
    Core::TCommand<CLoadAudioPluginAction> m_editorMoved{this, &CLoadAudioPluginAction::OnEditorMoved};
    Core::TCommand<CLoadAudioPluginAction> m_ownerChanged{this, &CLoadAudioPluginAction::OnWidgetOwnerChanged};
    Core::TCommand<CLoadAudioPluginAction> m_paramCaptured{this, &CLoadAudioPluginAction::OnHostedParamCaptured};
    Core::TCommand<CLoadAudioPluginAction> m_paramChanged{this, &CLoadAudioPluginAction::OnHostedParamChanged};
    Core::TCommand<CLoadAudioPluginAction> m_paramReleased{this, &CLoadAudioPluginAction::OnHostedParamReleased};
    Core::TCommand<CLoadAudioPluginAction> m_runStateChanged{this, &CLoadAudioPluginAction::RunStateChanged};
    Core::TCommand<CLoadAudioPluginAction> m_commit{this, &CLoadAudioPluginAction::CommitTrackedChange};
};

} // namespace Wexel::Audio::PluginHost
