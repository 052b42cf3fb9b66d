#pragma once

#include "Wexel/SkinEngine/UI/Actions/BaseCustomAction.h"

namespace Wexel::AppEngine {

// "DisplayMessageBox": shows the toolkit's modal message box with the element's "title",
// "message", icon ("style": "none", "info", "error", "warning") and up to four buttons ("button0"
// to "button3", taken up to the first one missing; without any the box has its one standard
// button). The pressed button's index (0 to 3) goes to "result_param_id"; a box closed without a
// button, or by its time-out ("timeout", in seconds), answers the "close_button" index ("button0"
// to "button3", else -1). Then the action of that button ("buttonN_action_id") runs.
class CShowMessageBoxAction : public CBaseCustomAction {
public:
    explicit CShowMessageBoxAction(const Containers::IConstNamedAttributes &attributes);

    bool Connect(IAppModelConnect &model) override;
    void Disconnect() override;
    void Execute() override;

    int GetButtonCount() const { return m_buttonCount; }
    int GetStyle() const { return m_style; }
    int GetCloseButton() const { return m_closeButton; }
    int GetTimeout() const { return m_timeout; }

private:
    // The index of the pressed button, or the close button's for any other outcome.
    int Show() const;

    std::string m_labels[4];
    std::string m_actionIds[4];
    int m_buttonCount = 0;
    int m_closeButton = -1;
    int m_style = 0;
    int m_timeout = -1;
    std::string m_resultParamId;
    SkinAction *m_actions[4] = {};
    WritableParam *m_resultParam = nullptr;
    std::string m_title;
    std::string m_message;
};

using CShowMessageBoxActionFactory = TCustomActionFactory<CShowMessageBoxAction>;

} // namespace Wexel::AppEngine
