/*
 * Builds the presets popup menu of the editor and runs what is picked in it. ShowPresetsMenu makes
 * a new menu on each call, and FillPresetsMenu rescans the presets before it reads their lists and
 * folders. Two functions that call each other, AddPresetFolderSubMenu and AddPresetFolderEntries,
 * walk the folder tree and carry the bank and program numbers along. Folder items are positions in
 * the factory or the user list, while a picked entry passes on one index that runs over both
 * lists, factory presets first. The current program change channel decides whether numbers are
 * shown at all.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Native/HandleFunctions.h"

#include <memory>

// The presets menu: the factory presets in a sub-menu of their folders, the user presets by folder,
// the MIDI program-change channel and the preset commands. While program change is on, each
// folder shows its bank and each preset its bank and program ("%.3d/%.3d - "), as far as a program
// change can reach it (programs 0 to 127).
namespace Wexel::Audio::Plugin {

namespace {

// Doubles as the off switch for numbering: with this bank, titles and labels stay plain names.
constexpr int NoBank = -1;
constexpr int ProgramsPerBank = 128;

// An owning action that runs a member of the editor with an argument fixed when the menu is made.
template <class Arg>
std::unique_ptr<DataModel::Objects::CAction>
MakeArgAction(CAudioPluginSkinGUI *editor, void (CAudioPluginSkinGUI::*run)(Arg), Arg argument, const char *label) {
    using CCommand = Core::TArgCommand<CAudioPluginSkinGUI, Arg>;
    // The argument is stored in the command wrapper now, so the entry later runs with the value it
    // had when the menu was made. The callers release the pointer into AddCommandItem.
    auto action = std::make_unique<DataModel::Objects::CAction>(
        new Core::TArgCommandWrapper<CCommand>(new CCommand(editor, run), argument), true);
    action->GetInfoRecord().SetName(label);
    return action;
}

// A disabled entry without a command, so an empty list or folder still shows something that cannot
// be picked.
void AddNone(GUI::IMenu &menu) {
    menu.EnableItem(menu.AddItem("(None)", nullptr), false);
}

} // namespace

void CAudioPluginSkinGUI::FillPresetsMenu(GUI::IMenu &menu) {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets)
        return;
    IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings();
    // The setting is -1 when disabled, 0 for all channels and 1 to 16 for one channel, so zero
    // already turns numbering on.
    const bool numbered = settings && settings->GetProgramChangeChannel() >= 0;
    // Has to come before the lists and folders are fetched, so that the counts and indices below
    // belong to the rescanned presets.
    presets->RescanPresets();
    Containers::IVector<IPreset> &factory = presets->GetFactoryPresets();
    Containers::IVector<IPreset> &user = presets->GetUserPresets();
    if (factory.GetCount() == 0 && user.GetCount() == 0)
        AddNone(menu);
    // Factory presets take bank 0 and user presets start at bank 1, even when there are no factory
    // presets and this sub-menu is left out.
    if (factory.GetCount() > 0)
        AddPresetFolderSubMenu(menu, presets->GetFactoryPresetsFolder(), {factory, 0}, numbered ? 0 : NoBank, 0);
    // User entries go straight into the menu, not into a sub-menu of their own. The factory count
    // is their first index: with 40 factory presets, user item 3 is loaded as preset 43.
    AddPresetFolderEntries(menu, presets->GetUserPresetsFolder(), {user, factory.GetCount()}, numbered ? 1 : NoBank, 0,
                           true);
    menu.AddSeparator();

    if (settings) {
        auto *channels = new GUI::CMenu("MIDI Program Change");
        menu.AddSubMenu(channels, true);
        for (int channel = -1; channel <= 16; ++channel) {
            Core::CString label(channel < 0 ? "Disabled" : "All Channels");
            if (channel > 0)
                label.Format("Channel %d", channel);
            channels->AddCommandItem(
                MakeArgAction(this, &CAudioPluginSkinGUI::SetProgramChangeChannelCommand, channel, label.GetCString())
                    .release(),
                true, nullptr);
        }
        // Entries start at channel -1, so an entry's position is its channel plus one: "Disabled"
        // is at 0, "All Channels" at 1 and channel 10 at 11.
        channels->CheckItem(settings->GetProgramChangeChannel() + 1, true);
        menu.AddSeparator();
    }

    // These actions belong to the editor, so they are added with false, unlike the released ones
    // above. A null in the list stands for a separator. Paste is enabled or disabled here because
    // what can be pasted may differ each time the menu opens.
    if (m_connections.GetSerializable()) {
        m_pasteAction->Enable(CanPastePreset());
        for (DataModel::Objects::CAction *action :
             {m_loadPresetAction.get(), m_saveAction.get(), m_saveAsAction.get(),
              static_cast<DataModel::Objects::CAction *>(nullptr), m_copyAction.get(), m_pasteAction.get(),
              static_cast<DataModel::Objects::CAction *>(nullptr), m_saveAsDefaultAction.get(),
              m_clearDefaultAction.get()}) {
            if (action)
                menu.AddCommandItem(action, false, nullptr);
            else
                menu.AddSeparator();
        }
    }
}

// With bank 1, a folder "Pads" gets the title "001 - Pads". An empty folder gets the disabled
// "(None)" entry and returns 0, so the caller's program number does not move.
int CAudioPluginSkinGUI::AddPresetFolderSubMenu(GUI::IMenu &menu, const Containers::IFolder<int> &folder,
                                                const CPresetList &presets, int bank, int program) {
    Core::CString title(folder.GetName());
    if (bank != NoBank)
        title.Format("%.3d - %s", bank, folder.GetName());
    auto *subMenu = new GUI::CMenu(title.GetCString());
    menu.AddSubMenu(subMenu, true);
    if (folder.GetSubFolders().GetCount() > 0 || folder.GetItems().GetCount() > 0)
        return AddPresetFolderEntries(*subMenu, folder, presets, bank, program, false);
    AddNone(*subMenu);
    return 0;
}

int CAudioPluginSkinGUI::AddPresetFolderEntries(GUI::IMenu &menu, const Containers::IFolder<int> &folder,
                                                const CPresetList &presets, int bank, int program,
                                                bool bankPerSubFolder) {
    const Containers::IConstVector<Containers::IFolder<int>> &subFolders = folder.GetSubFolders();
    for (int i = 0; i < subFolders.GetCount(); ++i) {
        program += AddPresetFolderSubMenu(menu, subFolders.GetAt(i), presets, bank, program);
        // With bankPerSubFolder each direct sub-folder gets its own bank, counted from program 0.
        // Starting at bank 1 with two sub-folders, these get banks 1 and 2, and the items directly
        // in the folder get bank 3. NoBank must not be incremented: -1 would become 0 and switch
        // numbering on.
        if (bankPerSubFolder && bank != NoBank) {
            ++bank;
            program = 0;
        }
    }
    const Containers::IConstVector<int> &items = folder.GetItems();
    int listed = 0;
    for (int i = 0; i < items.GetCount(); ++i) {
        const int index = items.GetAt(i);
        // An item that points outside the list is left out and uses up no program number.
        if (index < 0 || index >= presets.list.GetCount())
            continue;
        const char *name = presets.list.GetAt(index).GetName();
        Core::CString label(name);
        // In bank 0, the preset at program 127 is shown as "000/127 - " and its name; the next
        // one, at 128, shows its name alone but can still be picked.
        if (bank != NoBank && program < ProgramsPerBank)
            label.Format("%.3d/%.3d - %s", bank, program, name);
        menu.AddCommandItem(MakeArgAction(this, &CAudioPluginSkinGUI::LoadPresetFromMenu, presets.firstIndex + index,
                                          label.GetCString())
                                .release(),
                            true, nullptr);
        ++program;
        ++listed;
    }
    return listed;
}

// Takes the index over both lists that AddPresetFolderEntries put into the entry. The modified
// mark is cleared after loading and before the undo step is posted.
void CAudioPluginSkinGUI::LoadPresetFromMenu(int index) {
    IPresetsManager *presets = m_connections.GetPresetsManager();
    if (!presets || index < 0)
        return;
    presets->LoadPreset(index);
    ClearPresetModified();
    PostUndoStep();
}

// Saved at once, so the choice does not wait for another settings change. The next menu reads it
// back for its check mark and numbering.
void CAudioPluginSkinGUI::SetProgramChangeChannelCommand(int channel) {
    if (IAudioPluginDefaultSettings *settings = m_connections.GetDefaultSettings()) {
        settings->SetProgramChangeChannel(channel);
        settings->Save();
    }
}

// The popup needs the skin widget as its owner, so nothing opens before that widget is created.
void CAudioPluginSkinGUI::ShowPresetsMenu() {
    if (!m_connections.GetPresetsManager() || !m_skinWidget.IsCreated())
        return;
    GUI::CPopupMenu menu;
    FillPresetsMenu(menu);
    menu.Popup(&m_skinWidget, GUI::GetMouseCursorPosition());
}

} // namespace Wexel::Audio::Plugin
