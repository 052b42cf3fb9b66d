#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/ActionControl.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/DropDownList.h"

// Native controls bound to the data model, for skins and for the editor's settings panes: each
// user edit is one whole gesture (capture, one value, release). Bound objects are not owned.

namespace Wexel::DataModel::GUIWidgets {

// SYSTEM_PARAM_CHECKBOX: checked above the middle position, off at 0 and on at 1.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
public:
    explicit CGUISysParamCheckBox(Objects::ICaptureParam &param);
    ~CGUISysParamCheckBox() override;

    // The native box follows the position, then repaints.
    void InvalidateAll() override;
    GUI::IButtonEventsHandler &GetEventsHandler() override { return m_handler; }
    Controls::CParamControl &GetParamControl() { return m_control; }

private:
    class CEventsHandler : public GUI::IButtonEventsHandler {
    public:
        explicit CEventsHandler(CGUISysParamCheckBox &owner) : m_owner(owner) {}
        void OnClick() override;

    private:
        CGUISysParamCheckBox &m_owner;
    };

    Controls::CParamControl m_control;
    Core::TCommand<CGUISysParamCheckBox> m_update;
    CEventsHandler m_handler;
};

// SYSTEM_PARAM_DROPDOWN_LIST: entry i of n stands for position i / (n - 1) (the one entry of a list
// of one for position 0). A self-filling list lists the texts of the parameter's positions and
// fills itself again when the positions or the text format change; other callers add one entry per
// position themselves.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
public:
    CGUISysParamDropDownList(Objects::ICaptureParam &param, bool fill);
    ~CGUISysParamDropDownList() override;

    bool CreateInParent(GUI::IWidget &parent) override;
    // The selection follows the position, then the list repaints.
    void InvalidateAll() override;
    ::IDropDownListEventsHandler &GetEventsHandler() override { return m_handler; }
    Controls::CParamControl &GetParamControl() { return m_control; }
    Controls::CParamTextViewer &GetTextViewer() { return m_viewer; }
    // Lists the texts of the positions again (self-filling lists only); sets nothing.
    void Refill();

private:
    class CEventsHandler : public ::IDropDownListEventsHandler {
    public:
        explicit CEventsHandler(CGUISysParamDropDownList &owner) : m_owner(owner) {}
        void OnSelEndOk() override;
        void OnSelectionChanged(int index) override;
        void OnSelEndCancel() override;
        bool active = true;

    private:
        CGUISysParamDropDownList &m_owner;
    };

    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_viewer;
    Core::TCommand<CGUISysParamDropDownList> m_refill;
    CEventsHandler m_handler;
    const bool m_fill;
    Core::TCommand<CGUISysParamDropDownList> m_update;
};

// SYSTEM_ACTION_BUTTON: a push button captioned with its action's name, enabled while the action
// is, that runs the action when clicked.
class CGUISysActionButton : public GUI::Widgets::CButton {
public:
    explicit CGUISysActionButton(Objects::IConstAction &action);
    ~CGUISysActionButton() override;

    void OnClicked() override;
    Controls::CActionControl &GetActionControl() { return m_control; }

private:
    void UpdateEnabled() { Enable(m_control.IsEnabled()); }
    void UpdateCaption() { SetText(m_control.GetAction().GetInfo().GetName()); }

    Controls::CActionControl m_control;
    Core::TCommand<CGUISysActionButton> m_enable;
    Core::TCommand<CGUISysActionButton> m_caption;
};

} // namespace Wexel::DataModel::GUIWidgets
