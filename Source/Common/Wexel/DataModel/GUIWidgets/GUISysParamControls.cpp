/*
 * Ties a check box, a drop-down list and a push button to a parameter or an action. Parameter
 * changes reach the first two through InvalidateAll, which brings the shown state in line with the
 * position before invalidating. User input goes the other way through the nested event handlers,
 * which write the position back. The button follows its action's enabling and caption, and runs it
 * when clicked.
 */
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"

#include "Wexel/DataModel/GUIWidgets/ParamMenuButtonAction.h"

#include <memory>

namespace Wexel::DataModel::GUIWidgets {

namespace {

// The entry of a list of n that shows a position: the nearest.
int EntryOfPosition(double position, int count) {
    // Adding 0.5 before the cast rounds: with 5 entries, position 0.6 gives 2.4 + 0.5 and entry 2,
    // while 0.65 gives 2.6 + 0.5 and entry 3.
    return static_cast<int>(position * (count - 1) + 0.5);
}

} // namespace

CGUISysParamCheckBox::CGUISysParamCheckBox(Objects::ICaptureParam &param)
    : m_control(param), m_update(this, &CGUISysParamCheckBox::InvalidateAll), m_handler(*this) {
    m_control.GetPositionChangedEvent().AddListener(m_update);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox() {
    m_control.GetPositionChangedEvent().RemoveListener(m_update);
}

void CGUISysParamCheckBox::InvalidateAll() {
    // A position of exactly 0.5 counts as unchecked.
    const bool checked = m_control.GetNormalizedPosition() > 0.5;
    if (checked != IsChecked())
        SetChecked(checked);
    CCheckBoxBase::InvalidateAll();
}

void CGUISysParamCheckBox::CEventsHandler::OnClick() {
    Controls::CParamControl &control = m_owner.m_control;
    control.Capture();
    control.SetNormalizedPosition(m_owner.IsChecked() ? 1.0 : 0.0);
    control.Release();
    // A parameter that refused the change shows its own state again.
    m_owner.InvalidateAll();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(Objects::ICaptureParam &param, bool fill)
    : m_control(param), m_viewer(param), m_refill(this, &CGUISysParamDropDownList::Refill), m_handler(*this),
      m_fill(fill), m_update(this, &CGUISysParamDropDownList::InvalidateAll) {
    // The texts depend on both the parameter and the converter, so a change of either rebuilds a
    // list that is filled here. A mere move of the position only selects another entry.
    if (m_fill) {
        m_control.GetChangedEvent().AddListener(m_refill);
        m_viewer.GetConverter().GetChangeEvent().AddListener(m_refill);
    }
    m_control.GetPositionChangedEvent().AddListener(m_update);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList() {
    m_control.GetPositionChangedEvent().RemoveListener(m_update);
    if (m_fill) {
        m_viewer.GetConverter().GetChangeEvent().RemoveListener(m_refill);
        m_control.GetChangedEvent().RemoveListener(m_refill);
    }
}

bool CGUISysParamDropDownList::CreateInParent(GUI::IWidget &parent) {
    const bool created = CDropDownListWidgetBase::CreateInParent(parent);
    // Refill does nothing without a handle, so the first filling has to wait for the window.
    if (created)
        Refill();
    return created;
}

void CGUISysParamDropDownList::Refill() {
    if (!m_fill || !GetHandle())
        return;
    // The handler ignores events while inactive, so rebuilding the list cannot write to the
    // parameter. The former flag is restored, not simply set, so that a nested call does not
    // reactivate it early.
    const bool active = m_handler.active;
    m_handler.active = false;
    const int count = m_control.GetZoomedPositionsCount();
    if (count > 0) {
        ResetContent();
        InitStorage(count, 128);
        for (int entry = 0; entry < count; ++entry) {
            char *text = nullptr;
            m_viewer.GetConverter().ToText(m_control.PositionToValue(ItemPosition(entry, count)), &text);
            // The converter's text is an array this code must free. A null text still adds an
            // empty entry, which keeps indices in step with positions.
            const std::unique_ptr<char[]> owned(text);
            AddString(text ? text : "");
        }
        SetCurSel(EntryOfPosition(m_control.GetNormalizedPosition(), count));
    }
    m_handler.active = active;
}

void CGUISysParamDropDownList::InvalidateAll() {
    const int count = GetCount();
    if (count > 0)
        SetCurSel(EntryOfPosition(m_control.GetNormalizedPosition(), count));
    CDropDownListWidgetBase::InvalidateAll();
}

void CGUISysParamDropDownList::CEventsHandler::OnSelEndOk() {
    if (active)
        m_owner.m_control.Capture();
}

// A choice made with the keys in the closed list comes without an acceptance: it is captured here,
// so that every choice is a whole gesture.
void CGUISysParamDropDownList::CEventsHandler::OnSelectionChanged(int index) {
    if (!active)
        return;
    Controls::CParamControl &control = m_owner.m_control;
    const int count = m_owner.GetCount();
    if (count > 0) {
        control.Capture();
        // For a list filled here, this is the same mapping Refill used to label the entries, so
        // the position set is the one whose text was chosen.
        control.SetNormalizedPosition(ItemPosition(index, count));
    }
    control.Release();
}

void CGUISysParamDropDownList::CEventsHandler::OnSelEndCancel() {
    if (active)
        m_owner.m_control.Release();
}

CGUISysActionButton::CGUISysActionButton(Objects::IConstAction &action)
    : m_control(action), m_enable(this, &CGUISysActionButton::UpdateEnabled),
      m_caption(this, &CGUISysActionButton::UpdateCaption) {
    m_control.GetEnableChangedEvent().AddListener(m_enable);
    m_control.GetActionInfoChangedEvent().AddListener(m_caption);
    // The events report later changes only, so the present state is fetched once here.
    UpdateEnabled();
    UpdateCaption();
}

CGUISysActionButton::~CGUISysActionButton() {
    m_control.GetActionInfoChangedEvent().RemoveListener(m_caption);
    m_control.GetEnableChangedEvent().RemoveListener(m_enable);
}

void CGUISysActionButton::OnClicked() {
    if (m_control.IsEnabled())
        m_control.GetAction().Execute();
}

} // namespace Wexel::DataModel::GUIWidgets
