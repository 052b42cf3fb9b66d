#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Destroy.h"
#include "Wexel/Core/Ownership/Ownership.h"

#include <vector>

struct HACCEL__;

namespace Wexel::GUI {

class IMenu;
class IWindow;

// A program's application object: its main window and main menu, and the quit rule.
class IApplication {
public:
    // The window is borrowed; a main window the application owned before is deleted.
    virtual void SetMainWindow(IWindow *window) = 0;
    // The menu is borrowed and becomes the main window's menu bar.
    virtual void SetMainMenu(IMenu *menu) = 0;
    // While set (the default), destroying the main window quits the program.
    virtual void SetQuitOnMainWindowDestroy(bool quit) = 0;
    // Detaches the main window's menu and posts the quit message.
    virtual void Quit() = 0;
    // A new menu bar titled "MainMenu", which the caller owns. The two objects are not used;
    // with ownership 1 they are deleted.
    virtual IMenu *CreateMainMenu(Core::IDestroy *first, Core::IDestroy *second, int ownership) = 0;
    virtual ~IApplication() = default;
};

// What a program built on the application gives RunApplication.
class IApplicationClient {
public:
    // Sets the program up (main window, main menu); false ends it without running the loop.
    virtual bool Initialize(IApplication &application) = 0;
    virtual int GetExitCode() = 0;
    virtual ~IApplicationClient() = default;
};

// The application object of a program that owns its message loop. It is the current application
// from its construction to its teardown; menu command items register their Ctrl shortcuts with
// it, and the toolkit's windows run them. A plug-in inside a host never makes one. GUI thread only.
class CApplication : public virtual IApplication {
public:
    static constexpr int FirstAcceleratorId = 16200;

    CApplication();
    CApplication(const CApplication &) = delete;
    CApplication &operator=(const CApplication &) = delete;
    // Stops being current; the main window no longer quits the program when destroyed.
    ~CApplication() override;

    void SetMainWindow(IWindow *window) override;
    void SetMainMenu(IMenu *menu) override;
    void SetQuitOnMainWindowDestroy(bool quit) override;
    void Quit() override;
    IMenu *CreateMainMenu(Core::IDestroy *first, Core::IDestroy *second, int ownership) override;

    // Registers Ctrl and the character's key (Ctrl+Shift for an upper-case letter) for the command
    // (borrowed) and returns the shortcut's id. An id stays the same until it is removed.
    int AddAccelerator(char character, Core::ICommand *command);
    // Unknown ids are ignored.
    void RemoveAccelerator(int id);
    // Runs the command of the id; false when the id has none.
    bool ExecuteAccelerator(int id);
    // The table of the shortcuts, for TranslateAcceleratorA; null without any.
    HACCEL__ *GetAcceleratorTable() const { return m_table; }

    // The message loop, with the shortcuts and the main menu's choices; false without a main
    // window. True when the loop ended with exit code 0.
    bool Run();

private:
    struct CAcceleratorEntry {
        unsigned char virtualFlags;
        unsigned short key;
        unsigned short id;
    };

    void RebuildTable();
    // Adds or removes the quit command on the main window's destroy event.
    void ListenToMainWindow(bool listen);
    void OnMainWindowDestroyed();

    Core::TOwnership<IMenu> m_mainMenu;
    Core::TOwnership<IWindow> m_mainWindow;
    bool m_quitOnDestroy = true;
    // Runs OnMainWindowDestroyed; m_listening while it is on the main window's destroy event.
    Core::TCommand<CApplication> m_quit;
    bool m_listening = false;
    // Index for index; a removed shortcut leaves its slot empty (null command) until a new one
    // takes it, so that the ids of the others stay what their menu items and the table hold.
    std::vector<Core::ICommand *> m_acceleratorCommands;
    std::vector<CAcceleratorEntry> m_acceleratorEntries;
    HACCEL__ *m_table = nullptr;
};

// The current application; null when none exists (always inside a plug-in's host).
CApplication *GetCurrentApplication();

// The entry of a stand-alone program on the toolkit: makes the client (create, given the
// argument), an application, runs the loop when the client initialises, and returns the client's
// exit code; 0 when create gives no client. destroy gets the client at the end.
int RunApplication(IApplicationClient *(*create)(void *argument), void (*destroy)(IApplicationClient *client),
                   void *argument);

} // namespace Wexel::GUI
