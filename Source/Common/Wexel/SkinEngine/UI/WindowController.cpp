/*
 * Delays creating a skin window until it is first shown. Open commands queue up while the window
 * has no handle; PrepareShow runs them, then attaches the content and positions the window, and
 * must come before Show.
 */
#include "Wexel/SkinEngine/UI/WindowController.h"

#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"

namespace Wexel::AppEngine {

void CWindowController::OpenPending() {
    // The list is moved out first, so a command that queues another while running does not alter
    // the list being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto &entry : pending)
        entry.second->Execute();
}

void CWindowController::PrepareShow() {
    if (!m_window)
        return;
    const bool existed = m_window->GetHandle() != nullptr;
    OpenPending();
    // Only the call that creates the window goes on; later shows keep its content and position.
    if (existed || !m_window->GetHandle())
        return;
    if (m_content && m_content->IsCreated() && m_window->GetContent() != m_content)
        m_window->SetContent(m_content, false);
    Centre();
}

void CWindowController::Centre() {
    // CenterWindow may move both axes, so the given point is kept: from (40, 60), centred to (300,
    // 200) with only horizontal centring asked, the result is (300, 60).
    const Core::C2DPoint given = m_window->GetPosition();
    if (m_centreHorizontally || m_centreVertically)
        GUI::CenterWindow(*m_window);
    Core::C2DPoint position = m_window->GetPosition();
    if (!m_centreHorizontally)
        position.x = given.x;
    if (!m_centreVertically)
        position.y = given.y;
    m_window->SetPosition(position);
}

void CWindowController::SetVisible(bool visible) {
    if (!m_window)
        return;
    if (visible)
        PrepareShow();
    m_window->Show(visible);
    m_window->SetOwnerDisabled(visible && m_modal);
}

bool CWindowController::IsVisible() const {
    return m_window && m_window->IsShown();
}

bool CWindowController::ShowWindow() {
    if (m_window) {
        PrepareShow();
        m_window->Show(true);
        m_window->SetOwnerDisabled(m_modal);
    }
    return true;
}

void CWindowController::SetModal(bool modal) {
    if (modal == m_modal)
        return;
    m_modal = modal;
    if (m_window)
        m_window->SetOwnerDisabled(m_window->IsShown() && modal);
}

// Takes ownership of the command, whether it runs now or waits.
void CWindowController::AddOpenCommand(GUI::IChildCreate *widget, Core::ICommand *command) {
    if (m_window && m_window->GetHandle()) {
        std::unique_ptr<Core::ICommand>(command)->Execute();
        return;
    }
    m_pending.emplace_back(widget, std::unique_ptr<Core::ICommand>(command));
}

void CWindowController::RemoveOpenCommand(GUI::IChildCreate *widget) {
    for (auto entry = m_pending.begin(); entry != m_pending.end(); ++entry)
        if (entry->first == widget) {
            m_pending.erase(entry);
            return;
        }
}

} // namespace Wexel::AppEngine
