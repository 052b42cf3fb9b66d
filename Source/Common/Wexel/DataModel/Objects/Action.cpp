/*
 * Runs a command while the action is enabled and reports when running starts and ends, alongside a
 * description that can carry a drawable.
 */
#include "Wexel/DataModel/Objects/Action.h"

// Only the drawable's teardown is used here: the data model does not draw.
#include "Wexel/Graphics/Drawable/2DGraphics.h"

namespace Wexel::DataModel::Objects {

CActionInfo::CActionInfo(const char *name, const char *comment, const Graphics::I2DGraphics *graphics, bool owned)
    : CObjectInfo(name, comment), m_graphics(graphics, owned ? 1 : 0) {}

CActionInfo::~CActionInfo() = default;

// Raises no info-changed event, unlike the text setters.
void CActionInfo::SetGraphics(const Graphics::I2DGraphics *graphics, bool owned) {
    m_graphics.Set(graphics, owned ? 1 : 0);
}

CAction::CAction(Core::ICommand *command, bool owned) : m_command(command, owned ? 1 : 0) {}

CAction::~CAction() = default;

void CAction::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    m_enableChanged.Notify();
}

void CAction::Execute() {
    if (!m_enabled || !m_command)
        return;
    // Counted before notifying, so listeners already see IsRunning as true. A nested run takes the
    // count from 1 to 2 and back without an event.
    if (m_running++ == 0)
        m_runningChanged.Notify();
    m_command->Execute();
    if (--m_running == 0)
        m_runningChanged.Notify();
}

void CAction::Disconnect() {
    m_command.Set(nullptr, 0);
}

} // namespace Wexel::DataModel::Objects
