/*
 * Relays the bound action's enable and information events to the control's own, so listeners stay
 * joined while Connect swaps the action.
 */
#include "Wexel/DataModel/Controls/ActionControl.h"

namespace Wexel::DataModel::Controls {

CActionControl::CActionControl(Objects::IConstAction &action)
    : m_action(&action), m_forwardEnable(&m_enableChanged, &Core::CEventProvider::Notify),
      m_forwardInfo(&m_infoChanged, &Core::CEventProvider::Notify) {
    AddListeners();
}

CActionControl::~CActionControl() {
    // The bound action must still exist here.
    RemoveListeners();
}

void CActionControl::AddListeners() {
    m_action->GetEnableChangedEvent().AddListener(m_forwardEnable);
    m_action->GetInfo().GetInfoChangedEvent().AddListener(m_forwardInfo);
}

void CActionControl::RemoveListeners() {
    m_action->GetEnableChangedEvent().RemoveListener(m_forwardEnable);
    m_action->GetInfo().GetInfoChangedEvent().RemoveListener(m_forwardInfo);
}

void CActionControl::Connect(Objects::IConstAction &action) {
    // Read before the swap; only a difference between the old and new states notifies
    // enabled-changed.
    const bool wasEnabled = m_action->IsEnabled();
    // Must run while m_action still points to the old action, which holds the relays.
    RemoveListeners();
    m_action = &action;
    AddListeners();
    m_actionChanged.Notify();
    if (wasEnabled != m_action->IsEnabled())
        m_enableChanged.Notify();
    m_infoChanged.Notify();
}

} // namespace Wexel::DataModel::Controls
