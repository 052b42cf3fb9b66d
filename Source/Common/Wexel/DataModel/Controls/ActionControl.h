#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Objects/Action.h"

namespace Wexel::DataModel::Controls {

// The binding of the action buttons: the action they run (the widget runs GetAction itself,
// between a capture and a release of this control, so that listeners see the run as a gesture),
// the action's enabled state, and events when another action is bound or the action's
// description changes. Capture and release change only the control's own state. The action is
// not owned. GUI thread only.
class CActionControl : public Core::CCapture,
                       public virtual Core::TIConnect<Objects::IConstAction>,
                       public virtual Core::IConstEnable {
public:
    explicit CActionControl(Objects::IConstAction &action);
    CActionControl(const CActionControl &) = delete;
    CActionControl &operator=(const CActionControl &) = delete;
    ~CActionControl() override;

    // Notifies action-changed, then enabled-changed when the enabled state differs, then
    // action-information-changed.
    void Connect(Objects::IConstAction &action) override;

    Objects::IConstAction &GetAction() const { return *m_action; }
    bool IsEnabled() const override { return m_action->IsEnabled(); }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    Core::IEventProvider &GetActionChangedEvent() { return m_actionChanged; }
    Core::IEventProvider &GetActionInfoChangedEvent() { return m_infoChanged; }

private:
    void AddListeners();
    void RemoveListeners();

    Objects::IConstAction *m_action;
    Core::CEventProvider m_actionChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_infoChanged;
    Core::TCommand<Core::CEventProvider> m_forwardEnable;
    Core::TCommand<Core::CEventProvider> m_forwardInfo;
};

} // namespace Wexel::DataModel::Controls
