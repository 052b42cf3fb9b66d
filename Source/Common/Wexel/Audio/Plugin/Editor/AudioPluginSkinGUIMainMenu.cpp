/*
 * Builds and shows the editor's main menu, runs commands behind its items and shows the about box.
 * The menu is put together afresh at each opening, from the skin folders, the plug-in's services
 * and the files found on disk at that moment. A skin chosen from it goes through LoadSkinEntry or
 * LoadSkinFromFile, which on success put the window back where it was, mark the preset as changed
 * and record an undo step, in that order.
 */
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/Editor/SkinFolderScan.h"
#include "Wexel/Core/Serialization/HistoryManager.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"
#include "Wexel/SkinEngine/UI/GUISkinAboutDialog.h"
#include "Wexel/SkinEngine/UI/SkinUIFactory.h"

#include <memory>

// The editor's main menu (presets, the preset's skin, undo and redo, the settings, the documents
// and web pages, the about box), the skins it lists, and the about box.
namespace Wexel::Audio::Plugin {

namespace {

using CSkinEntryCommand = Core::TArgCommand<CAudioPluginSkinGUI, const Core::CString &>;

// Callers pass a freshly made command and keep no pointer to it, leaving it to the action. The
// label goes into the action's info record.
std::unique_ptr<DataModel::Objects::CAction> MakeMenuAction(Core::ICommand *command, const char *label) {
    auto action = std::make_unique<DataModel::Objects::CAction>(command, true);
    action->GetInfoRecord().SetName(label);
    return action;
}

// The skins of the tree as items that load them, in sub-menus for its sub-folders; returns the
// number of skin items at every level.
int AddSkinMenuEntries(CAudioPluginSkinGUI &editor, GUI::IMenu &menu, const Containers::IFolder<CSkinFile> &folder) {
    // Counts what was added so that the caller knows whether a separator is due. Two skins in a
    // sub-folder and one at the top give 2 + 1 = 3; the sub-menus themselves are not counted.
    int added = 0;
    const Containers::IConstVector<Containers::IFolder<CSkinFile>> &subFolders = folder.GetSubFolders();
    for (int i = 0; i < subFolders.GetCount(); ++i) {
        auto *subMenu = new GUI::CMenu(subFolders.GetAt(i).GetName());
        menu.AddSubMenu(subMenu, true);
        added += AddSkinMenuEntries(editor, *subMenu, subFolders.GetAt(i));
    }
    const Containers::IConstVector<CSkinFile> &skins = folder.GetItems();
    for (int i = 0; i < skins.GetCount(); ++i) {
        const CSkinFile &skin = skins.GetAt(i);
        auto *command = new Core::TArgCommandWrapper<CSkinEntryCommand>(
            new CSkinEntryCommand(&editor, &CAudioPluginSkinGUI::LoadSkinEntry), skin.path);
        // release() gives the action up to the menu, with true as the second argument; items whose
        // actions are held elsewhere pass false.
        menu.AddCommandItem(MakeMenuAction(command, skin.displayName.GetCString()).release(), true, nullptr);
        ++added;
    }
    return added;
}

// Nothing is put between the parts, so the address has to end in a slash: the page "Skins/" gives
// the address followed by Skins/?plugin. An empty address opens nothing.
void OpenPage(const Core::CString &address, const char *page) {
    if (address.IsEmpty())
        return;
    Core::CString target(address);
    target.Append(page);
    target.Append("?plugin");
    System::OpenWithShell(target.GetCString(), nullptr);
}

// Treats null and empty alike. No text is copied: the result is one of the two arguments and lives
// no longer than that one does.
const char *TextOr(const char *text, const char *fallback) {
    return text && *text ? text : fallback;
}

} // namespace

void CAudioPluginSkinGUI::ShowMainMenu() {
    if (!m_skinWidget.IsCreated())
        return;
    auto command = [this](void (CAudioPluginSkinGUI::*run)()) {
        return new Core::TCommand<CAudioPluginSkinGUI>(this, run);
    };
    // The menu's own actions, which live as long as it does.
    const auto getMoreSkins = MakeMenuAction(command(&CAudioPluginSkinGUI::OpenSkinsWebPage), "Get More Skins");
    const auto loadSkin = MakeMenuAction(command(&CAudioPluginSkinGUI::LoadSkinFromFile), "Load...");
    const auto saveAsGlobalSkin =
        MakeMenuAction(command(&CAudioPluginSkinGUI::SaveAsGlobalSkin), "Save As Global Skin");
    const auto useGlobalSkin = MakeMenuAction(command(&CAudioPluginSkinGUI::UseGlobalSkin), "Use Global Skin");
    using CTabCommand = Core::TArgCommand<CAudioPluginSkinGUI, int>;
    const auto presetSettings =
        MakeMenuAction(new Core::TArgCommandWrapper<CTabCommand>(
                           new CTabCommand(this, &CAudioPluginSkinGUI::ShowCurrentPresetSettings), -1),
                       "Preset Settings...");
    const auto globalSettings = MakeMenuAction(command(&CAudioPluginSkinGUI::ShowGlobalSettings), "Global Settings...");
    // With the global skin in use there is nothing to switch to and no skin of the preset's own to
    // save, so both items are disabled.
    saveAsGlobalSkin->Enable(!m_useGlobalSkin);
    useGlobalSkin->Enable(!m_useGlobalSkin);

    // Declared after the actions above, so it is destroyed before them: its items point at those
    // actions without owning them.
    GUI::CPopupMenu menu;
    // Taken before the folder scans, so that moving the mouse meanwhile does not shift the menu.
    const Core::C2DPoint at = GUI::GetMouseCursorPosition();
    if (m_connections.GetPresetsManager()) {
        auto *presets = new GUI::CMenu("Presets");
        menu.AddSubMenu(presets, true);
        FillPresetsMenu(*presets);
        menu.AddSeparator();
    }

    auto *skins = new GUI::CMenu("Preset Skin");
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath()) {
        CSkinFolder factory, user;
        // Added with + and not tested with ||, so both folders are scanned even when one has
        // skins. Each group then gets a separator if it put in at least one skin: 3 factory skins
        // and no user skins give one separator.
        if (ScanSkinFolder(folders->GetFactorySkinsFolder(), factory, false) +
                ScanSkinFolder(folders->GetUserSkinsFolder(), user, true) >
            0) {
            if (AddSkinMenuEntries(*this, *skins, factory) > 0)
                skins->AddSeparator();
            if (AddSkinMenuEntries(*this, *skins, user) > 0)
                skins->AddSeparator();
        }
    }
    skins->CheckItem(skins->AddCommandItem(useGlobalSkin.get(), false, nullptr), m_useGlobalSkin);
    skins->AddCommandItem(loadSkin.get(), false, nullptr);
    skins->AddSeparator();
    skins->AddCommandItem(saveAsGlobalSkin.get(), false, nullptr);
    menu.AddSubMenu(skins, true);
    menu.AddSeparator();

    for (DataModel::Objects::CAction *history : {m_undoAction.get(), m_redoAction.get()})
        if (history)
            menu.AddCommandItem(history, false, nullptr);
    menu.AddSeparator();
    menu.AddCommandItem(presetSettings.get(), false, nullptr);
    menu.AddCommandItem(globalSettings.get(), false, nullptr);
    menu.AddSeparator();

    const IAudioPluginDataPath *folders = m_connections.GetDataPath();
    if (folders && System::FileExists(folders->GetManualFilePath()))
        menu.AddCommandItem(m_manualAction.get(), false, nullptr);
    menu.AddCommandItem(m_updatesAction.get(), false, nullptr);
    menu.AddCommandItem(getMoreSkins.get(), false, nullptr);
    menu.AddSeparator();
    if (folders && System::IsFolder(folders->GetLegalFolder()))
        menu.AddCommandItem(m_legalAction.get(), false, nullptr);
    menu.AddCommandItem(m_aboutAction.get(), false, nullptr);

    // The local actions die when this method returns, so a chosen item has to have run by then.
    menu.Popup(&m_skinWidget, at);
}

void CAudioPluginSkinGUI::LoadSkinEntry(const Core::CString &path) {
    // Read before LoadSkin and restored after it, so that the new skin comes up where the old one
    // stood.
    const Core::C2DPoint position = m_skinWidget.GetPositionInParent();
    m_skinFilePath = path;
    m_useGlobalSkin = false;
    if (!LoadSkin())
        return;
    m_skinWidget.SetPosition(position);
    SetChangedSincePresetLoaded(true);
    RecordUndoStep();
}

void CAudioPluginSkinGUI::LoadSkinFromFile() {
    // Path, flag and position are kept for the way back, because ChooseSkinFile may change the
    // path even when it ends without a skin.
    const Core::CString previousPath = m_skinFilePath;
    const bool previousUseGlobal = m_useGlobalSkin;
    const Core::C2DPoint position = m_skinWidget.GetPositionInParent();
    m_useGlobalSkin = false;
    if (!ChooseSkinFile()) {
        // Files tried and refused left no skin: the one shown before comes back as the preset's own.
        const bool tried = m_skinFilePath != previousPath;
        m_skinFilePath = previousPath;
        // With no file tried, the old flag is restored and nothing else happens. Otherwise the
        // earlier skin is loaded again: success goes on below as a change of skin, with the global
        // flag off, and failure restores the flag and returns.
        if (!tried || !LoadSkin()) {
            m_useGlobalSkin = previousUseGlobal;
            return;
        }
    }
    m_useGlobalSkin = false;
    m_skinWidget.SetPosition(position);
    SetChangedSincePresetLoaded(true);
    RecordUndoStep();
}

void CAudioPluginSkinGUI::OpenSkinsWebPage() {
    OpenPage(m_makerWebAddress, "Skins/");
}

void CAudioPluginSkinGUI::OpenUpdatesWebPage() {
    OpenPage(m_makerWebAddress, "");
}

void CAudioPluginSkinGUI::OpenUserManual() {
    const IAudioPluginDataPath *folders = m_connections.GetDataPath();
    System::OpenWithShell(folders ? folders->GetManualFilePath() : "", nullptr);
}

void CAudioPluginSkinGUI::OpenLegalInformation() {
    if (const IAudioPluginDataPath *folders = m_connections.GetDataPath())
        System::OpenWithShell(folders->GetLegalFolder(), nullptr);
}

void CAudioPluginSkinGUI::ShowAbout() {
    HWND__ *owner = m_skinWidget.IsCreated() ? m_skinWidget.GetHandle() : GetMessageOwner();
    const DSP::IConstFilterProductInfo *product = m_connections.GetProductInfo();
    // The skin's own engine version wins; without one the factory's version is shown, in both
    // forms of the box.
    const char *engineVersion =
        TextOr(m_skinWidget.GetEngineLanguageVersion(), AppEngine::CSkinUIFactory::GetLanguageVersion());
    const IAudioPluginDataPath *folders = m_connections.GetDataPath();
    if (folders && System::FileExists(folders->GetAboutFilePath())) {
        AppEngine::CGUISkinAboutDialog about(folders->GetAboutFilePath());
        if (product) {
            about.SetProductInfo(*product);
            about.SetVariable("SKIN_NAME", TextOr(m_skinWidget.GetName(), "No Name"));
            about.SetVariable("SKIN_AUTHOR", TextOr(m_skinWidget.GetAuthor(), "Unknown"));
            about.SetVariable("SKIN_ENGINE_VERSION", engineVersion);
        }
        // A dialog that cannot be created falls through to the plain message box below, so the
        // user gets the details either way.
        if (about.Create(owner)) {
            GUI::CenterWindow(about);
            about.Show(true);
            about.RunModal();
            return;
        }
    }

    const char *name = product ? TextOr(product->GetName(), "") : "This Plug-in";
    Core::CString title("About ");
    title.Append(name);
    Core::CString text(name);
    // A missing or empty version drops the brackets too: a product Echo with version 1.2 reads
    // "Echo (v1.2)", and without a version just "Echo".
    if (product && product->GetVersion() && *product->GetVersion()) {
        text.Append(" (v");
        text.Append(product->GetVersion());
        text.Append(")");
    }
    text.Append("\n\nPowered by Vorlin Audio\n");
    text.Append(m_makerWebAddress.GetCString());
    text.Append("\n");
    const struct {
        const char *label;
        const char *value;
    } skinLines[] = {
        {"\nSkin: ", m_skinWidget.GetName()},
        {"\nSkin design: ", m_skinWidget.GetAuthor()},
        {"\nSkin comment: ", m_skinWidget.GetComment()},
    };
    // Null and empty values are skipped along with their labels, so a skin without a comment
    // leaves no bare heading.
    for (const auto &line : skinLines) {
        if (line.value && *line.value) {
            text.Append(line.label);
            text.Append(line.value);
        }
    }
    text.Append("\nWEXML engine version: ");
    text.Append(engineVersion);
    GUI::ShowInfoMessage(owner, text.GetCString(), title.GetCString());
}

} // namespace Wexel::Audio::Plugin
