// The load-plugin action's context menu and its commands: loading a VST 2 or VST3 module into the
// slot (with the choice of a shell's plug-in), relocating a missing one, removing it, its preset
// files, the clipboard, bypass and undo tracking.
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/Plugin/ConnectDynamicValue.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionParts.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"
#include "Wexel/Audio/PluginHost/VST/VSTModule.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginPropertyValue.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Runtime/SystemFolders.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"
#include "Wexel/Core/System/Clipboard/ObjectClipboard.h"
#include "Wexel/Core/System/Files/FileLoader.h"
#include "Wexel/Core/System/Files/FileSaver.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/DataModel/GUIWidgets/GUISysStringFineEditDialog.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Wexel/GUI/Dialogs/DropDownDialog.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Dialogs/MessageBox.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Wexel::Audio::PluginHost {

namespace {

using DataModel::Objects::IDynamicPropertyValue;

// The trailing space joins this to the next word: ShowLoadError builds "compatible 64-bit VST
// plug-in." and ReportLoadError "64-bit compatible.", so messages append it without a space of
// their own.
const char *const kBits = "64-bit ";
// CopyPlugin stores the slot's custom name under this clipboard format and PastePlugin asks for it
// by the same string, so a name copied under one spelling is not found under another.
const char *const kPluginNameFormat = "_VorlinsAudio_-[PluginName]-{A4DF3AE3-ED5B-4804-9290-FDBC9350A708}";
// Type name of the copied CIndexList. The copy, the paste and the test in Execute that enables
// "Paste with Map" must all use it.
const char *const kParamsMapType = "PluginParamsMap";

// The parameter indices copied with a plug-in: "itemCount", then "item0"... as integers.
class CIndexList final : public Serialization::ISerializable {
public:
    // More than any plug-in has parameters: a longer stored list is refused.
    static constexpr int MaxCount = 65536;

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        bool ok = stream.WriteInt("itemCount", static_cast<int32_t>(indices.size()));
        // The write stands before "&& ok", so one failed item does not stop the later ones from
        // being written, yet still makes the result false.
        for (size_t i = 0; i < indices.size(); ++i)
            ok = stream.WriteInt(("item" + std::to_string(i)).c_str(), indices[i]) && ok;
        return ok;
    }
    // Reads into a local list first, so a failed read leaves the indices as they were.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        int32_t count = 0;
        // The count is checked before it sizes the vector: 0 gives an empty list and 65536 is
        // accepted, while -1 and 65537 are refused without an allocation.
        if (!stream.ReadInt("itemCount", &count) || count < 0 || count > MaxCount)
            return false;
        std::vector<int> read(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            if (!stream.ReadInt(("item" + std::to_string(i)).c_str(), &read[static_cast<size_t>(i)]))
                return false;
        // Reached only when each item from "item0" to "item(count-1)" was read; a single missing
        // item has already returned false.
        indices = std::move(read);
        return true;
    }

    // Hosted parameter indices in mapping-table order; their position in the list is the N of the
    // "itemN" key.
    std::vector<int> indices;
};

// The path the dialog chose, or empty when it was cancelled.
Core::CString RunFileDialog(GUI::Dialogs::CFileDialog &dialog, GUI::IWidget *owner) {
    // The dialog hands over an array that this function must free. The text goes into path first,
    // and the delete[] is reached on a cancel too, where deleting null does nothing.
    char *chosen = nullptr;
    Core::CString path;
    if (dialog.Display(owner, chosen) && chosen)
        path = chosen;
    delete[] chosen;
    return path;
}

// A copy read from the stored form of the value the slot runs is the user's own plug-in, not a
// document's: a module the user chose outside the plug-ins folder, which the read does not load, is
// loaded into the copy as the running value names it.
template <class Value> void LoadRunningModule(IDynamicPropertyValue &copy, const IAudioPluginPropertyValue &running) {
    // Asking both values for Value's ClassID doubles as the test of the plug-in kind: if either
    // pointer is null, nothing happens, so EditAudioIO can call this for VST and VST3 in turn.
    auto *target = static_cast<Value *>(copy.GetInterface(Value::ClassID));
    const auto *source = static_cast<const Value *>(running.GetInterface(Value::ClassID));
    // Loads only when the source really runs a plug-in and the copy does not, so a copy whose read
    // already loaded its module is not loaded a second time.
    if (target && source && source->GetAudioPlugin() && !target->GetAudioPlugin())
        target->ReloadPlugin(source->GetModulePath().GetCString());
}

Core::CString Quoted(const Core::CString &text) {
    Core::CString quoted("\"");
    quoted.Append(text);
    quoted.Append("\"");
    return quoted;
}

} // namespace

// Puts the text into the skin's message string, if it has one, before the box opens. Callers pass
// only an icon in type, as the OK button is added here.
int CLoadAudioPluginAction::ShowMessage(const char *text, const char *title, unsigned int type) {
    if (m_objects.message) {
        m_objects.message->SetValue(text);
    }
    return GUI::ShowTemplateMessageBox(GetOwnerWindow(), text, title, type | MB_OK | GUI::MessageBoxNoResourceStrings);
}

// Builds the menu afresh from the slot's present state, which is one of three: no value, a value
// whose plug-in is not running, or a running plug-in. The later blocks test hasValue and loaded
// for these.
void CLoadAudioPluginAction::Execute() {
    if (!m_objects.pluginProperty || !m_objects.sampleRate)
        return;
    IAudioPluginPropertyValue *value = GetPropertyValue();
    const bool hasValue = value != nullptr;
    const bool loaded = m_plugin != nullptr;
    const bool shown = IsEditorShown();
    Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
    // A plug-in alone enables "Paste"; "Paste with Map" also needs the index list, which
    // CopyPlugin leaves out when the slot maps nothing.
    const bool canPaste = clipboard.CanPasteAs(IAudioPluginPropertyValue::InterfaceID, nullptr);
    const bool canPasteMap = canPaste && clipboard.CanPaste(nullptr, kParamsMapType);

    GUI::CPopupMenu menu;
    DataModel::Objects::CAction *bypassItem = nullptr;
    int bypassPosition = -1;
    // Adds the item, carries its enabled state over to the menu and returns its position, which
    // the callers need for check marks.
    const auto add = [&](GUI::IMenu &target, DataModel::Objects::CAction *item) {
        const int position = target.AddCommandItem(item, true, nullptr);
        target.EnableItem(position, item->IsEnabled());
        return position;
    };
    if (hasValue) {
        // One entry with three labels, all running ToggleEditor: a value that is not loaded gives
        // "More Info", otherwise the label depends on whether the editor is shown.
        add(menu, MakeItem(hasValue && !loaded ? "More Info"
                           : shown             ? "Hide Editor"
                                               : "Show Editor",
                           [this] { ToggleEditor(); }));
        // Offered only for the two kinds that RelocatePlugin can handle, and only while the
        // plug-in is not running, as it returns at once otherwise.
        if (!loaded && (value->GetInterface(VSTHost::CVSTPluginPropertyValue::ClassID) ||
                        value->GetInterface(VST3Host::CVST3PluginPropertyValue::ClassID)))
            add(menu, MakeItem("Relocate...", [this] { RelocatePlugin(); }));
        // The item and its position are kept because the check mark is set further down, where
        // m_plugin is known to exist. Entries added in between go behind it, so the position still
        // holds.
        bypassItem = MakeItem("Bypass", [this] { ToggleBypass(); });
        bypassPosition = add(menu, bypassItem);
    }
    if (loaded) {
        auto *presets = new GUI::CMenu("Presets");
        System::IFileLoader *loader = m_plugin->GetPresetFileLoader();
        System::IFileSaver *saver = m_plugin->GetPresetFileSaver();
        if (loader)
            add(*presets, MakeItem("Load Preset...", [this] { LoadPresetFile(); }));
        if (saver)
            add(*presets, MakeItem("Save Preset As...", [this] { SavePresetFile(); }));
        auto &list = m_plugin->GetPresets();
        // The separator divides the file entries from the named presets, so it is left out when
        // either group is empty.
        if ((loader || saver) && list.GetCount() > 0)
            presets->AddSeparator();
        for (int i = 0; i < list.GetCount(); ++i) {
            // The menu entry keeps this pointer and calls Apply through it when chosen, so the
            // preset must live as long as the menu.
            Plugin::IPreset *preset = &list.GetAt(i);
            add(*presets, MakeItem(preset->GetName(), [preset] { preset->Apply(); }));
        }
        const int position = menu.AddSubMenu(presets, true);
        // With no file loader, no file saver and no named preset the sub-menu would be empty, so
        // it is greyed instead.
        menu.EnableItem(position, list.GetCount() > 0 || loader || saver);
        add(menu, MakeItem("Cut", [this] { CutPlugin(); }));
        add(menu, MakeItem("Copy", [this] { CopyPlugin(); }));
        add(menu, MakeItem("Center Editor", [this] { CenterEditor(); }));
    }
    if (hasValue)
        menu.AddSeparator();
    add(menu, MakeItem("Load VST...", [this] { LoadVSTPlugin(); }));
    add(menu, MakeItem("Load VST3...", [this] { LoadVST3Plugin(); }));
    add(menu, MakeItem(
                  "Paste", [this] { PastePlugin(); }, canPaste));
    if (m_objects.mappingProperty)
        add(menu, MakeItem(
                      "Paste with Map", [this] { PastePluginWithMap(); }, canPasteMap));
    // Unchecked because this entry appears only while the slot does hold a value.
    if (hasValue)
        menu.CheckItem(add(menu, MakeItem("No Plug-in", [this] { RemovePlugin(); })), false);
    menu.AddSeparator();
    if (loaded) {
        // A slot index of -1 means the property's identifier carries no slot number, so there is
        // no slot whose mapping the extension could offer.
        if (m_extension && m_slotIndex != -1)
            m_extension->AddMenus(*this, menu);
        add(menu, MakeItem("Audio I/O...", [this] { EditAudioIO(); }));
        menu.AddSeparator();
        // The mark shows the state of the audio processor itself, not that of the skin's bypass
        // parameter, which may be absent.
        if (bypassItem)
            menu.CheckItem(bypassPosition, m_plugin->GetAudioProcessor().IsBypassed());
        if (m_objects.customName && m_objects.name)
            add(menu, MakeItem("Rename...", [this] { RenamePlugin(); }));
    }
    menu.CheckItem(add(menu, MakeItem("Track Undo", [this] { ToggleTrackUndo(); })), m_trackUndo);
    // The widget anchors the popup; an action without one shows no menu.
    if (m_objects.widget)
        menu.Popup(m_objects.widget, GUI::GetMouseCursorPosition());
}

void CLoadAudioPluginAction::ToggleBypass() {
    if (!m_plugin)
        return;
    // The new state is the inverse of the processor's own, and the processor is switched before
    // the skin's parameter, so whatever follows that parameter finds the processor already in the
    // new state.
    const bool bypassed = !m_plugin->GetAudioProcessor().IsBypassed();
    m_plugin->GetAudioProcessor().SetBypass(bypassed);
    if (m_objects.bypass)
        m_objects.bypass->SetValue(bypassed ? 1.0 : 0.0);
}

// The member is flipped before the parameter is set, so anything reacting to the parameter already
// reads the new m_trackUndo. Without such a parameter the flag still works on its own.
void CLoadAudioPluginAction::ToggleTrackUndo() {
    m_trackUndo = !m_trackUndo;
    if (m_objects.trackUndo)
        SetCaptured(*m_objects.trackUndo, m_trackUndo ? 1.0 : 0.0);
}

// Must run on a new value before it loads or reads anything: LoadChosenModule calls it before
// LoadPlugin, PastePlugin before Paste and EditAudioIO before DeSerializeFrom.
void CLoadAudioPluginAction::PrepareValue(IDynamicPropertyValue &value) const {
    const DSP::AudioInitConfig config = GetAudioInitConfig();
    Plugin::ConnectDynamicValue(value, m_objects.pluginProperty ? &m_objects.pluginProperty->GetInfo() : nullptr,
                                m_preferences, &config);
}

// With captured set, Capture and Release bracket the change as one edit of the property and must
// stay paired around SetValue. PastePlugin is the one caller here that passes false.
void CLoadAudioPluginAction::SetPropertyValue(const IDynamicPropertyValue &value, bool captured) {
    if (!m_objects.pluginProperty)
        return;
    if (captured)
        m_objects.pluginProperty->Capture();
    m_objects.pluginProperty->SetValue(value);
    if (captured)
        m_objects.pluginProperty->Release();
}

// Does nothing unless there is an extension, a mapping property and a numbered slot, so callers
// need not test for these.
void CLoadAudioPluginAction::ClearSlotMapping() {
    if (m_extension && m_objects.mappingProperty && m_slotIndex != -1)
        m_extension->ClearSlotMapping(*this);
}

void CLoadAudioPluginAction::SetCustomName(const char *name) {
    if (m_objects.customName)
        m_objects.customName->SetValue(name);
}

// Puts a freshly loaded value into the slot. Choosing the plug-in the slot already holds changes
// nothing: its mapping and custom name stay and no gesture is opened.
void CLoadAudioPluginAction::InstallLoadedValue(const IDynamicPropertyValue &value) {
    if (m_objects.pluginProperty && value.IsEqual(m_objects.pluginProperty->GetValue()))
        return;
    // Opened before the first change, so that clearing the map, blanking the name and setting the
    // value fall into the same gesture.
    CSkinGesture gesture(m_skinCapture);
    ClearSlotMapping();
    // The custom name belonged to the previous plug-in and would otherwise label the new one.
    SetCustomName("");
    SetPropertyValue(value, true);
    // The editor is opened only when no editor window has been created; one that exists is left
    // alone here.
    if (!m_editorWindow || !m_editorWindow->IsCreated())
        ShowEditorAndReport(true, true);
}

// The kind makes both title and filter text: "VST3" gives "Open VST3 Plug-In (64-bit)" and "VST3
// Plug-In (64-bit)". A cancelled dialog returns an empty path.
Core::CString CLoadAudioPluginAction::ChooseModule(const char *kind, const char *pattern, const char *folder) {
    const std::string description = std::string(kind) + " Plug-In (64-bit)";
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(("Open " + description).c_str());
    dialog.SetFileMustExist(true);
    dialog.SetInitialDirectory(folder);
    dialog.AddFilter(description.c_str(), pattern);
    return RunFileDialog(dialog, m_objects.widget);
}

bool CLoadAudioPluginAction::ChooseShellPlugin(const char *kind, const std::vector<std::string> &names, int &chosen) {
    chosen = -1;
    // With fewer than two names, or no widget, the user is not asked. That is still a success with
    // chosen at -1, which both callers turn into index 0.
    if (names.size() < 2 || !m_objects.widget)
        return true;
    GUI::Dialogs::CDropDownDialog choice;
    choice.SetTitle((std::string(kind) + " Plug-In Shell - Select").c_str());
    choice.SetPrompt("Please select the plug-in to insert:");
    for (const std::string &name : names)
        choice.AddItem(name.c_str());
    choice.SetOwner(GetOwnerWindow());
    int selection = -1;
    // A selection outside the list counts as a cancel. With three names, 2 is accepted while 3 and
    // -1 return false, so chosen can index the caller's list directly.
    if (!choice.Run(selection) || selection < 0 || selection >= static_cast<int>(names.size()))
        return false;
    chosen = selection;
    return true;
}

template <class Value, class Identifier>
void CLoadAudioPluginAction::LoadChosenModule(Value &value, const Core::CString &path, const Identifier &identifier,
                                              const char *kind) {
    // The value is the caller's local object and reaches the property only through
    // InstallLoadedValue. When loading fails, the slot therefore keeps the plug-in it had.
    PrepareValue(value);
    if (value.LoadPlugin(path.GetCString(), identifier)) {
        InstallLoadedValue(value);
        return;
    }
    Core::CString name;
    // Asked after the failed load, so the message carries the name the value reports for that
    // module.
    value.GetPluginName(name);
    ShowLoadError(name, kind);
}

// Without a widget this returns before ShowMessage, so the skin's message string is not set
// either.
void CLoadAudioPluginAction::ShowLoadError(const Core::CString &name, const char *kind) {
    if (!m_objects.widget)
        return;
    Core::CString text("Could not load ");
    text.Append(Quoted(name));
    text.Append("\n\nPlease check that this is a compatible ");
    text.Append(kBits);
    text.Append(kind);
    text.Append(" plug-in.");
    ShowMessage(text.GetCString(), "Error Loading the Plug-In", MB_ICONERROR);
}

void CLoadAudioPluginAction::LoadVSTPlugin() {
    const char *folder = m_objects.vstPath ? m_objects.vstPath->GetValue() : nullptr;
    // The fallback folder is taken inside the call, so a temporary string holding it would live
    // until the dialog has returned.
    const Core::CString path =
        ChooseModule("VST", "*.dll", folder ? folder : Core::GetSystemFolders().GetProgramFilesFolder().GetCString());
    if (path.IsEmpty())
        return;
    const std::vector<VSTHost::CVSTModulePlugin> plugins = VSTHost::GetVSTModulePlugins(path.GetCString());
    // A plain plug-in lists itself: an empty list is a module the listing refused, which is never
    // loaded as a plug-in of its own.
    if (plugins.empty()) {
        // No value exists yet to ask for a name, so the message takes it from the module's path.
        ShowLoadError(Core::CString(VSTHost::ModuleName(path.GetCString()).c_str()), "VST");
        return;
    }
    // The names keep the order of plugins, so the index the user picks is valid for both lists.
    std::vector<std::string> names;
    for (const VSTHost::CVSTModulePlugin &plugin : plugins)
        names.push_back(plugin.name);
    int chosen = -1;
    if (!ChooseShellPlugin("VST", names, chosen))
        return;
    VSTHost::CVSTPluginPropertyValue value;
    // The empty list was dealt with above, so index 0 exists when the user was not asked.
    LoadChosenModule(value, path, plugins[static_cast<size_t>(chosen >= 0 ? chosen : 0)].identifier, "VST");
}

void CLoadAudioPluginAction::LoadVST3Plugin() {
    const Core::CString path =
        ChooseModule("VST3", "*.vst3", VST3Host::CVST3PluginPropertyValue::GetVST3Folder().GetCString());
    if (path.IsEmpty())
        return;
    const std::vector<VST3Host::CVST3ModuleClass> classes = VST3Host::GetVST3ModuleClasses(path.GetCString());
    std::vector<std::string> names;
    for (const VST3Host::CVST3ModuleClass &entry : classes)
        names.push_back(entry.name.GetCString());
    int chosen = -1;
    if (!ChooseShellPlugin("VST3", names, chosen))
        return;
    // An empty class list is not turned away here as the VST command does: the default-constructed
    // identifier goes to LoadPlugin, and a refusal there ends in the load error box.
    Steinberg::FUID classId;
    if (!classes.empty())
        classId = classes[static_cast<size_t>(chosen >= 0 ? chosen : 0)].classId;
    VST3Host::CVST3PluginPropertyValue value;
    LoadChosenModule(value, path, classId, "VST3");
}

template <class Value>
void CLoadAudioPluginAction::Relocate(Value &value, const char *description, const char *pattern,
                                      const Core::CString &folder) {
    // Taken once, before any attempt, so the title and each error message name the plug-in being
    // sought. The appended suffix appears in both, as in "Locate Name (64-bit)".
    Core::CString name;
    value.GetPluginName(name);
    name.Append(" (64-bit)");
    Core::CString title("Locate ");
    title.Append(name);
    // Each failed file shows an error and opens a new dialog; only a cancel or a successful reload
    // leaves the loop.
    for (;;) {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(title.GetCString());
        dialog.SetFileMustExist(true);
        dialog.SetInitialDirectory(folder.GetCString());
        dialog.AddFilter(description, pattern);
        const Core::CString path = RunFileDialog(dialog, m_objects.widget);
        if (path.IsEmpty())
            return;
        // The value is a copy made by RelocatePlugin, so failed attempts do not touch the
        // property. The gesture is opened only after success, and the slot's mapping and custom
        // name are kept.
        if (value.ReloadPlugin(path.GetCString())) {
            CSkinGesture gesture(m_skinCapture);
            SetPropertyValue(value, true);
            return;
        }
        Core::CString text("Could not reload ");
        text.Append(Quoted(name));
        text.Append(" from this file.\n\nPlease select a compatible plug-in.");
        ShowMessage(text.GetCString(), "Error Relocating the Plug-In", MB_ICONERROR);
    }
}

void CLoadAudioPluginAction::RelocatePlugin() {
    IAudioPluginPropertyValue *value = GetPropertyValue();
    if (!value || m_plugin)
        return;
    if (auto *vst = static_cast<VSTHost::CVSTPluginPropertyValue *>(
            value->GetInterface(VSTHost::CVSTPluginPropertyValue::ClassID))) {
        // Works on a copy because the property must receive the relocated plug-in through
        // SetValue; changing its value in place would bypass the value-changed event the action
        // relies on.
        VSTHost::CVSTPluginPropertyValue copy(*vst);
        const char *folder = m_objects.vstPath ? m_objects.vstPath->GetValue() : nullptr;
        Relocate(copy, "VST Plug-In (64-bit)", "*.dll",
                 Core::CString(folder ? folder : Core::GetSystemFolders().GetProgramFilesFolder().GetCString()));
    } else if (auto *vst3 = static_cast<VST3Host::CVST3PluginPropertyValue *>(
                   value->GetInterface(VST3Host::CVST3PluginPropertyValue::ClassID))) {
        VST3Host::CVST3PluginPropertyValue copy(*vst3);
        Relocate(copy, "VST3 Plug-In (64-bit)", "*.vst3", VST3Host::CVST3PluginPropertyValue::GetVST3Folder());
    }
}

void CLoadAudioPluginAction::RemovePlugin() {
    if (!m_objects.pluginProperty)
        return;
    // One gesture covers the mapping, the name and the emptied slot. The action lets go of the
    // plug-in itself when it hears of the property's change.
    CSkinGesture gesture(m_skinCapture);
    ClearSlotMapping();
    SetCustomName("");
    SetPropertyValue(DataModel::Objects::CEmptyDynamicPropertyValue(), true);
}

void CLoadAudioPluginAction::RenamePlugin() {
    if (!m_objects.customName || !m_objects.widget)
        return;
    // The old dialog is the only holder of the position the user left it at, so it must be read
    // before the reset below destroys it.
    if (m_renameDialog)
        m_renamePosition = m_renameDialog->GetPosition();
    m_renameDialog.reset();
    m_renameDialog = std::make_unique<DataModel::GUIWidgets::CGUISysStringFineEditDialog>(*m_objects.customName);
    m_renameDialog->SetEditWidth(120);
    // Made hidden, so that it shows only once it is in its place.
    m_renameDialog->Show(false);
    if (!m_renameDialog->Create(GetOwnerWindow()))
        return;
    Core::C2DSize size;
    m_renameDialog->GetSize(size);
    // The remembered point may no longer suit the screen or the box's size, so the whole rectangle
    // is fitted before the box is shown.
    m_renameDialog->SetPosition(GUI::FitRectangleOnScreen(Core::C2DRectangle(m_renamePosition, size)));
    m_renameDialog->BringToFront();
    m_renameDialog->Show(true);
    // The focus given while the box was hidden did not take.
    m_renameDialog->GetTextEditBox().SetFocus(true);
    m_renameDialog->RunModal(false);
}

void CLoadAudioPluginAction::ReportLoadError() {
    IAudioPluginPropertyValue *value = GetPropertyValue();
    // Only for a slot that holds a value whose plug-in is not running; a running plug-in or an
    // empty slot has no load error to report.
    if (m_plugin || !value || !m_objects.widget)
        return;
    Core::CString name;
    value->GetPluginName(name);
    Core::CString title("Error Loading ");
    title.Append(name);
    Core::CString text("Could not load the following plug-in:\n");
    // Tested before the general plug-in class, because a VST value is reported by its module path
    // and with the hint about the folder preference, while the others are reported by name.
    if (auto *vst = static_cast<VSTHost::CVSTPluginPropertyValue *>(
            value->GetInterface(VSTHost::CVSTPluginPropertyValue::ClassID))) {
        text.Append(vst->GetModulePath());
        text.Append("\n\nPlease check that your VST plug-in is properly installed and ");
        text.Append(kBits);
        text.Append("compatible.\n\nYou may also want to verify your vst plug-ins directory in the preferences.");
    } else if (value->GetInterface(CAudioPluginPropertyValue::ClassID)) {
        text.Append(name);
        text.Append("\n\nPlease check that your plug-in is properly installed and ");
        text.Append(kBits);
        text.Append("compatible.\n");
    } else {
        // A value of neither class has no text prepared for it, so no box appears.
        return;
    }
    // A module that the document named outside the plug-in folders was not even tried: say so.
    if (auto *base = static_cast<CAudioPluginPropertyValue *>(value->GetInterface(CAudioPluginPropertyValue::ClassID)))
        if (!base->GetLoadRefusal().IsEmpty()) {
            text.Append("\n\n");
            text.Append(base->GetLoadRefusal());
        }
    ShowMessage(text.GetCString(), title.GetCString(), MB_ICONINFORMATION);
}

void CLoadAudioPluginAction::LoadPresetFile() {
    System::IFileLoader *loader = m_plugin ? m_plugin->GetPresetFileLoader() : nullptr;
    if (!loader)
        return;
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Open Preset File");
    dialog.SetFileMustExist(true);
    // The last file is proposed only while it still exists; otherwise the dialog starts in the
    // loader's default folder.
    if (!m_lastPresetPath.IsEmpty() && System::FileExists(m_lastPresetPath.GetCString()))
        dialog.SetFileName(m_lastPresetPath.GetCString());
    else
        dialog.SetInitialDirectory(loader->GetDefaultFolder());
    if (const char *filter = loader->GetFileFilter())
        dialog.AddFilter(filter, filter);
    const Core::CString path = RunFileDialog(dialog, m_objects.widget);
    if (path.IsEmpty())
        return;
    loader->Load(path.GetCString());
    // SavePresetFile shares this path, so the next dialog of either kind starts from this file.
    m_lastPresetPath = path;
}

void CLoadAudioPluginAction::SavePresetFile() {
    System::IFileSaver *saver = m_plugin ? m_plugin->GetPresetFileSaver() : nullptr;
    if (!saver)
        return;
    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset File");
    const char *filter = saver->GetFileFilter();
    // The default extension comes from the first pattern of the filter: "*.abc;*.xyz" is cut at
    // the semicolon to "*.abc" and then stripped to "abc". A null or empty filter sets none.
    if (filter && *filter) {
        Core::CString extension(filter);
        const int separator = extension.FindChar(';');
        if (separator >= 0)
            extension.Truncate(separator);
        extension.Replace("*.", "");
        dialog.SetDefaultExtension(extension.GetCString());
    }
    if (!m_lastPresetPath.IsEmpty() && System::FileExists(m_lastPresetPath.GetCString()))
        dialog.SetFileName(m_lastPresetPath.GetCString());
    else
        dialog.SetInitialDirectory(saver->GetDefaultFolder());
    if (filter)
        dialog.AddFilter(filter, filter);
    const Core::CString path = RunFileDialog(dialog, m_objects.widget);
    if (path.IsEmpty())
        return;
    saver->Save(path.GetCString());
    m_lastPresetPath = path;
}

bool CLoadAudioPluginAction::CopyPlugin() {
    IAudioPluginPropertyValue *value = GetPropertyValue();
    if (!value)
        return false;
    Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
    // Clear comes first, since the name and the index list are added afterwards to the same
    // clipboard contents. If either call fails, false is returned, which keeps CutPlugin from
    // removing the plug-in.
    if (!clipboard.Clear() || !clipboard.CopyTyped(*value, IAudioPluginPropertyValue::InterfaceID, nullptr)) {
        ShowMessage("The plug-in could not be put on the clipboard; another program may be using it. Try again "
                    "in a moment.",
                    "Error Copying the Plug-In", MB_ICONERROR);
        return false;
    }
    // The length includes the terminating zero, so "Bass" is stored as 5 bytes. The name and the
    // index list are extras: the result stays true without them.
    if (m_objects.customName)
        if (const char *custom = m_objects.customName->GetValue())
            System::CClipboard::GetInstance()->SetData(custom, static_cast<int>(std::strlen(custom) + 1),
                                                       kPluginNameFormat);
    if (m_extension && m_objects.mappingProperty && m_slotIndex != -1) {
        CIndexList list;
        list.indices = m_extension->GetSlotMapping(*this);
        // An empty list is not stored, which leaves "Paste with Map" disabled for this copy.
        if (!list.indices.empty())
            clipboard.Copy(list, nullptr, kParamsMapType);
    }
    return true;
}

void CLoadAudioPluginAction::CutPlugin() {
    // A plug-in that is not on the clipboard stays in its slot.
    if (CopyPlugin())
        RemovePlugin();
}

void CLoadAudioPluginAction::PastePlugin() {
    if (!m_objects.pluginProperty)
        return;
    Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
    std::unique_ptr<IAudioPluginPropertyValue> value(
        static_cast<IAudioPluginPropertyValue *>(clipboard.PasteNew(IAudioPluginPropertyValue::InterfaceID, nullptr)));
    if (!value)
        return;
    // The order matters: PasteNew supplies the object, this gives it the preferences and audio
    // set-up, and only then does Paste read the stored plug-in into it.
    PrepareValue(*value);
    // Nothing in the slot has changed up to here, so a failed paste keeps the present plug-in, its
    // name and its mapping.
    if (!clipboard.Paste(*value, IAudioPluginPropertyValue::InterfaceID, nullptr))
        return;
    CSkinGesture gesture(m_skinCapture);
    ClearSlotMapping();
    if (m_objects.customName) {
        std::unique_ptr<Core::IConstBuffer> name(System::CClipboard::GetInstance()->GetData(kPluginNameFormat));
        if (name && name->GetSize() > 0) {
            // The string is built from the buffer's size, so data without a terminating zero is
            // not read past its end; c_str() then ends the name at the first zero.
            std::string text(static_cast<const char *>(name->GetData()), static_cast<size_t>(name->GetSize()));
            SetCustomName(text.c_str());
        } else {
            // A copy without a name must still blank the old one, which belonged to the plug-in
            // being replaced.
            SetCustomName("");
        }
    }
    SetPropertyValue(*value, false);
    if (!m_editorWindow || !m_editorWindow->IsCreated())
        ShowEditorAndReport(true, true);
}

// The plug-in and its map are one step; the message, if any, comes once it is recorded.
void CLoadAudioPluginAction::PastePluginWithMap() {
    bool mapped = true;
    {
        // PastePlugin opens a gesture of its own inside this one; the outer one stays open until
        // the parameters are mapped as well.
        CSkinGesture gesture(m_skinCapture);
        PastePlugin();
        if (!m_extension || !m_objects.mappingProperty || m_slotIndex == -1)
            return;
        Serialization::CObjectClipboard clipboard(System::CClipboard::GetInstance());
        CIndexList list;
        if (!clipboard.Paste(list, nullptr, kParamsMapType))
            return;
        // Must follow PastePlugin, which clears the slot's mapping and would wipe entries made
        // before it.
        mapped = m_extension->MapParameters(*this, list.indices);
    }
    if (!mapped && m_objects.widget)
        ShowMessage("Could not map all parameters: all controls are already assigned.", "Incomplete Parameter Mapping",
                    MB_ICONERROR);
}

void CLoadAudioPluginAction::EditAudioIO() {
    IAudioPluginPropertyValue *value = GetPropertyValue();
    if (!value || !m_extension)
        return;
    DSP::CProcessorIOMap map(value->GetIOMap());
    // The parameters hold channel counts as floating-point numbers: adding 0.5 before the cut
    // turns 1.9999 into 2. An absent parameter counts as 0.
    const auto rounded = [](const CConstParam *param) { return param ? static_cast<int>(param->GetValue() + 0.5) : 0; };
    // The window gets the larger side: 2 connected inputs and 6 outputs give 6 channels.
    const int channels = std::max(rounded(m_objects.connectedInputs), rounded(m_objects.connectedOutputs));
    // The user edits a local copy of the map, so a cancel, or a confirmed map equal to the present
    // one, leaves the property untouched and opens no gesture.
    if (!m_extension->EditIOMap(*this, *value, channels, map) || map == value->GetIOMap())
        return;
    Serialization::CMemDataObject stored;
    if (!value->SerializeTo(stored))
        return;
    // The running value is duplicated through its stored form into a new object of the same type
    // ID, so the property receives a separate value instead of having its own altered in place.
    std::unique_ptr<IDynamicPropertyValue> copy(Runtime::CreateObjectAs<IDynamicPropertyValue>(value->GetTypeID()));
    if (!copy)
        return;
    PrepareValue(*copy);
    if (!copy->DeSerializeFrom(stored))
        return;
    LoadRunningModule<VSTHost::CVSTPluginPropertyValue>(*copy, *value);
    LoadRunningModule<VST3Host::CVST3PluginPropertyValue>(*copy, *value);
    if (auto *hosted =
            static_cast<IAudioPluginPropertyValue *>(copy->GetInterface(IAudioPluginPropertyValue::InterfaceID))) {
        // Set after the read, because the stored form was taken from the running value and carries
        // the map from before the edit.
        hosted->SetIOMap(map);
        CSkinGesture gesture(m_skinCapture);
        SetPropertyValue(*copy, true);
    }
}

} // namespace Wexel::Audio::PluginHost
