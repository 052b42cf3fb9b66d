/*
 * Runs a stand-alone program: its message loop, main window, menu bar and Ctrl shortcuts.
 * RunApplication makes the client and the application, lets the client set up its window and menu,
 * and then Run pumps messages until a quit message arrives. Destroying the main window posts that
 * message through a listener, which is kept in step with the window and the quit rule. Shortcuts
 * live in two parallel vectors from which the system's accelerator table is rebuilt after each
 * change.
 */
#include "Wexel/GUI/Menus/Application.h"

#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"

#include <windows.h>

#include <cctype>

namespace Wexel::GUI {

namespace {

CApplication *currentApplication = nullptr;

bool IsUpperCaseLetter(char character) {
    return character >= 'A' && character <= 'Z';
}

} // namespace

CApplication *GetCurrentApplication() {
    return currentApplication;
}

CApplication::CApplication() : m_quit(this, &CApplication::OnMainWindowDestroyed) {
    currentApplication = this;
}

CApplication::~CApplication() {
    if (m_table)
        DestroyAcceleratorTable(m_table);
    m_table = nullptr;
    // A newer application may have become the current one; it must stay so.
    if (currentApplication == this)
        currentApplication = nullptr;
    m_acceleratorCommands.clear();
    m_acceleratorEntries.clear();
    // A main window that outlives the application must not run its quit command.
    ListenToMainWindow(false);
    m_mainWindow.Set(nullptr, 0);
    m_mainMenu.Set(nullptr, 0);
}

// Takes the old listener off before adding a new one, so the command is never on the event twice.
// m_listening makes repeated calls with false harmless.
void CApplication::ListenToMainWindow(bool listen) {
    if (m_listening && m_mainWindow)
        m_mainWindow->GetDestroyEvent().RemoveListener(m_quit);
    m_listening = false;
    if (listen && m_mainWindow) {
        m_mainWindow->GetDestroyEvent().AddListener(m_quit);
        m_listening = true;
    }
}

void CApplication::OnMainWindowDestroyed() {
    // Once its window is gone the window object may go too: the application no longer touches it.
    ListenToMainWindow(false);
    Quit();
}

void CApplication::SetMainWindow(IWindow *window) {
    // The quit command follows the main window: a replaced window no longer quits the program.
    ListenToMainWindow(false);
    // Comes after the removal above, which reaches the old window through m_mainWindow.
    m_mainWindow.Set(window, 0);
    ListenToMainWindow(m_quitOnDestroy);
}

void CApplication::SetMainMenu(IMenu *menu) {
    // Read before Set replaces the menu, to recognise the old menu bar below.
    HMENU previous = m_mainMenu ? m_mainMenu->GetHandle() : nullptr;
    m_mainMenu.Set(menu, 0);
    HWND window = m_mainWindow ? m_mainWindow->GetHandle() : nullptr;
    // Without a window the menu is only remembered, and Run attaches it.
    if (!window)
        return;
    // The menu bar of the window is destroyed, unless it is the previous main menu's, which
    // belongs to its menu object.
    HMENU attached = GetMenu(window);
    if (attached && attached != previous)
        DestroyMenu(attached);
    SetMenu(window, menu ? menu->GetHandle() : nullptr);
}

void CApplication::SetQuitOnMainWindowDestroy(bool quit) {
    if (quit == m_quitOnDestroy)
        return;
    m_quitOnDestroy = quit;
    ListenToMainWindow(quit);
}

void CApplication::Quit() {
    // Windows destroys a menu still attached to a window along with that window; detached, it
    // stays with its menu object.
    if (m_mainWindow && m_mainWindow->GetHandle())
        SetMenu(m_mainWindow->GetHandle(), nullptr);
    PostQuitMessage(0);
}

IMenu *CApplication::CreateMainMenu(Core::IDestroy *first, Core::IDestroy *second, int ownership) {
    if (ownership == 1) {
        delete first;
        delete second;
    }
    return new CMenu("MainMenu");
}

int CApplication::AddAccelerator(char character, Core::ICommand *command) {
    const char lower = static_cast<char>(tolower(static_cast<unsigned char>(character)));
    CAcceleratorEntry entry;
    // Shift comes from the letter's case, not from the keyboard layout: 's' gives Ctrl+S and 'S'
    // gives Ctrl+Shift+S, both with the key looked up for 's'.
    entry.virtualFlags = IsUpperCaseLetter(character) ? FVIRTKEY | FSHIFT | FCONTROL : FVIRTKEY | FCONTROL;
    const SHORT scan = VkKeyScanA(lower);
    // The low byte of VkKeyScanA is the virtual key and 0xFF means that the layout has none; the
    // character's own code serves then.
    entry.key = (scan & 0xFF) == 0xFF ? static_cast<unsigned char>(lower) : static_cast<unsigned short>(scan & 0xFF);
    size_t index = 0;
    while (index < m_acceleratorCommands.size() && m_acceleratorCommands[index])
        ++index;
    // The id is the slot's index plus 16200. With 16200 to 16202 in use, removing 16201 empties
    // slot 1, and the next shortcut added gets 16201 again.
    entry.id = static_cast<unsigned short>(FirstAcceleratorId + index);
    if (index == m_acceleratorCommands.size()) {
        m_acceleratorCommands.push_back(command);
        m_acceleratorEntries.push_back(entry);
    } else {
        m_acceleratorCommands[index] = command;
        m_acceleratorEntries[index] = entry;
    }
    RebuildTable();
    return entry.id;
}

void CApplication::RemoveAccelerator(int id) {
    const int index = id - FirstAcceleratorId;
    if (index < 0 || index >= static_cast<int>(m_acceleratorCommands.size()) || !m_acceleratorCommands[index])
        return;
    m_acceleratorCommands[index] = nullptr;
    // Only empty slots at the end are dropped, from both vectors together; dropping one in the
    // middle would shift the ids of those after it.
    while (!m_acceleratorCommands.empty() && !m_acceleratorCommands.back()) {
        m_acceleratorCommands.pop_back();
        m_acceleratorEntries.pop_back();
    }
    RebuildTable();
}

bool CApplication::ExecuteAccelerator(int id) {
    const int index = id - FirstAcceleratorId;
    if (index < 0 || index >= static_cast<int>(m_acceleratorCommands.size()) || !m_acceleratorCommands[index])
        return false;
    // The vectors are not used after this call, so the command may itself add or remove shortcuts.
    m_acceleratorCommands[index]->Execute();
    return true;
}

// An accelerator table cannot be changed in place, so it is destroyed and made anew. Empty slots
// are left out, and without any shortcut the table stays null, which Run checks.
void CApplication::RebuildTable() {
    if (m_table)
        DestroyAcceleratorTable(m_table);
    m_table = nullptr;
    std::vector<ACCEL> entries;
    for (size_t i = 0; i < m_acceleratorCommands.size(); ++i) {
        if (!m_acceleratorCommands[i])
            continue;
        const CAcceleratorEntry &entry = m_acceleratorEntries[i];
        entries.push_back({entry.virtualFlags, entry.key, entry.id});
    }
    if (!entries.empty())
        m_table = CreateAcceleratorTableA(entries.data(), static_cast<int>(entries.size()));
}

bool CApplication::Run() {
    HWND window = m_mainWindow ? m_mainWindow->GetHandle() : nullptr;
    if (!window)
        return false;
    if (m_mainMenu)
        SetMenu(window, m_mainMenu->GetHandle());
    UpdateWindow(window);
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0)) {
        // m_table is read afresh for each message, so shortcuts changed during the loop take
        // effect. A message that was a shortcut goes no further.
        if (m_table && TranslateAcceleratorA(window, m_table, &message))
            continue;
        TranslateMessage(&message);
        // Choices from the main window's menu are run here; -1 means the message was not handled
        // and goes on to the window.
        if (message.message == WM_MENUCOMMAND && message.hwnd == window && HandleMenuCommand(message) != -1)
            continue;
        DispatchMessageA(&message);
    }
    // A main window destroyed after the loop must not post another quit message.
    ListenToMainWindow(false);
    return message.wParam == 0;
}

int RunApplication(IApplicationClient *(*create)(void *argument), void (*destroy)(IApplicationClient *client),
                   void *argument) {
    IApplicationClient *client = create ? create(argument) : nullptr;
    if (!client)
        return 0;
    int result;
    {
        // The inner block ends the application before destroy gets the client, so the application
        // lets go of the window and menu while the client still exists. The exit code is asked for
        // even when Initialize fails.
        CApplication application;
        if (client->Initialize(application))
            application.Run();
        result = client->GetExitCode();
    }
    if (destroy)
        destroy(client);
    return result;
}

} // namespace Wexel::GUI
