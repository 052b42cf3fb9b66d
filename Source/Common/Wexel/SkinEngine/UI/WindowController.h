#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/SkinEngine/UI/SkinUIInterfaces.h"

#include <list>
#include <memory>
#include <utility>

namespace Wexel::AppEngine {

// The controller of a skin window (WINDOW): it keeps the open commands of the window and of
// everything declared in it until the window is first shown, then runs them, gives the window
// its content and centres it on its owner along the axes the skin gave no position for; it also
// says how visible and modal the window is. The skin model owns it and disconnects it before the
// window goes. GUI thread only.
class CWindowController : public virtual Core::IDisconnect, public virtual ISkinWidgetOpenList {
public:
    explicit CWindowController(GUI::IWindow *window) : m_window(window) {}
    CWindowController(const CWindowController &) = delete;
    CWindowController &operator=(const CWindowController &) = delete;
    // Pending commands are deleted unrun.
    ~CWindowController() override = default;

    // Runs the pending open commands in the order they came, deleting each.
    void OpenPending();
    // Before the window is shown: the pending commands run, and a window made by them takes its
    // content and is centred.
    void PrepareShow();
    // Shows or hides the window; a modal window disables its owner while shown.
    void SetVisible(bool visible);
    // False without a window.
    bool IsVisible() const;
    // Shows the window as the skin asked at load; true.
    bool ShowWindow();
    bool IsModal() const { return m_modal; }
    // A shown window disables or enables its owner at once.
    void SetModal(bool modal);
    void SetCentring(bool horizontal, bool vertical) {
        m_centreHorizontally = horizontal;
        m_centreVertically = vertical;
    }
    // The widget whose size the window's client area follows once both exist; not owned.
    void SetContent(GUI::IWidget *content) { m_content = content; }
    GUI::IWindow *GetWindow() const { return m_window; }

    // IDisconnect: forgets the window; nothing is shown or centred any more.
    void Disconnect() override { m_window = nullptr; }

    // ISkinWidgetOpenList: once the window exists, a command runs at once.
    void AddOpenCommand(GUI::IChildCreate *widget, Core::ICommand *command) override;
    void RemoveOpenCommand(GUI::IChildCreate *widget) override;
    bool IsOpen() const override { return false; }

private:
    // Centred along the axes asked; the other coordinate stays.
    void Centre();

    bool m_centreHorizontally = false;
    bool m_centreVertically = false;
    bool m_modal = false;
    GUI::IWindow *m_window;
    GUI::IWidget *m_content = nullptr;
    std::list<std::pair<GUI::IChildCreate *, std::unique_ptr<Core::ICommand>>> m_pending;
};

// The post-open command of a window shown at load.
class CShowWindowCommand : public Core::TIReturnCommand<bool> {
public:
    explicit CShowWindowCommand(CWindowController &controller) : m_controller(controller) {}
    bool Execute() override { return m_controller.ShowWindow(); }

private:
    CWindowController &m_controller;
};

} // namespace Wexel::AppEngine
