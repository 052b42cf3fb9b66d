/*
 * Lets the user pick a parameter's value from a popup menu or step it with keys. Execute announces
 * that the action runs and calls ShowMenu, which labels one item per position, waits for the
 * choice and sets that item's position. The user control works beside it on a parameter control:
 * its key-downs capture and step, and the key-up releases. Both treat a list of n entries as n
 * positions evenly spaced from 0 to 1.
 */
#include "Wexel/DataModel/GUIWidgets/ParamMenuButtonAction.h"

#include <windows.h>

#include "Wexel/DataModel/GUIWidgets/KeyScanCode.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Menus/Menu.h"

namespace Wexel::DataModel::GUIWidgets {

// With 5 items, item 1 stands at 1 / 4 = 0.25 and item 4 at 1. The cast to double comes before the
// division, which would otherwise cut off the fraction.
double ItemPosition(int item, int count) {
    return count > 1 ? double(item) / (count - 1) : 0.0;
}

// The item text viewer is bound to m_itemParam, which must stay declared before it so that it is
// constructed first.
CDropDownListButtonAction::CDropDownListButtonAction(GUI::ILightWidget *placement, Objects::ICaptureParam &param)
    : m_placement(placement), m_control(param), m_itemText(m_itemParam) {}

void CDropDownListButtonAction::Execute() {
    // A count and not a flag, so that a nested Execute does not notify again: listeners hear only
    // the change from idle to running and back.
    if (++m_running == 1)
        m_runningChanged.Notify();
    // Without a placement widget or a host there is no menu, yet the running state is still raised
    // and lowered.
    if (GUI::IWidget *host = m_placement ? m_placement->GetHostObject() : nullptr)
        ShowMenu(*host);
    if (--m_running == 0)
        m_runningChanged.Notify();
}

void CDropDownListButtonAction::ShowMenu(GUI::IWidget &host) {
    const int count = m_control.GetZoomedPositionsCount();
    // Returns before the capture, so a parameter without positions sees no gesture.
    if (count <= 0)
        return;
    GUI::CPopupMenu menu;
    // The item parameter takes on the real one's info record and then each item's value in turn,
    // so labels are formed without changing the parameter itself.
    m_itemParam.GetInfoRecord().CopyFrom(m_control.GetParamInfo());
    for (int item = 0; item < count; ++item) {
        m_itemParam.SetValue(m_control.PositionToValue(ItemPosition(item, count)));
        auto *action = new Objects::CAction();
        action->GetInfoRecord().SetName(m_itemText.GetValue());
        menu.AddCommandItem(action, true, nullptr);
    }
    // Rounds to the nearest item: position 0.25 of 5 items checks item 1, the inverse of
    // ItemPosition.
    menu.CheckItem(static_cast<int>(m_control.GetNormalizedPosition() * (count - 1) + 0.5), true);
    m_control.Capture();
    Core::C2DSize size;
    m_placement->GetSize(size);
    const Core::C2DPoint inHost = m_placement->GetPositionInHost();
    // The centre of the placement widget in host coordinates; the popup needs it in screen
    // coordinates.
    POINT anchor = {inHost.x + size.width / 2, inHost.y + size.height / 2};
    ClientToScreen(host.GetHandle(), &anchor);
    const int chosen = menu.Popup(&host, Core::C2DPoint(anchor.x, anchor.y));
    // A negative result means nothing was chosen. The value is then left alone, and the release
    // below still closes the gesture.
    if (chosen >= 0)
        m_control.SetNormalizedPosition(ItemPosition(chosen, count));
    m_control.Release();
}

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget *nextMouse,
                                                             GUI::IKeyboardTarget *nextKeyboard,
                                                             Controls::IParamControl &control)
    : CMouseTarget(nextMouse), CKeyboardTarget(nextKeyboard), m_control(control) {}

void CSkinParamDropDownUserControl::RightClick(const GUI::IMouseEvent &event) {
    CMouseTarget::RightClick(event);
    m_control.Capture();
    m_control.ResetToDefault();
    m_control.Release();
}

void CSkinParamDropDownUserControl::Step(const GUI::IKeyEvent &event, double steps) {
    // Only the press that opens the gesture records its scan code, which OnKeyUp needs to
    // recognise the same key.
    if (!m_control.IsCaptured() && event.GetKeyCode() == GUI::KeyNone)
        m_capturingScanCode = ScanCodeOf(event);
    m_control.Capture();
    const int count = m_control.GetPositionsCount();
    // One position leaves nowhere to go and would divide by zero. The capture is already open here
    // and ends on the key-up.
    if (count <= 1)
        return;
    // With 5 positions, an event of 2 repeats moves by 2 / 4 = 0.5.
    m_control.SetNormalizedPosition(m_control.GetNormalizedPosition() + steps / (count - 1));
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent &event) {
    const double repeats = event.GetRepeatCount();
    const double along = m_control.IsReverse() ? -repeats : repeats;
    switch (event.GetKeyCode()) {
    case GUI::KeyNone:
        switch (event.GetCharacter()) {
        case '+':
            Step(event, along);
            break;
        case '-':
            Step(event, -along);
            break;
        case 'D':
        case 'd':
            m_control.ResetToDefault();
            break;
        default:
            break;
        }
        break;
    // The arrows follow the menu's order, whatever the reverse flag.
    case GUI::KeyUp:
    case GUI::KeyLeft:
        Step(event, -repeats);
        break;
    case GUI::KeyDown:
    case GUI::KeyRight:
        Step(event, repeats);
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CSkinParamDropDownUserControl::OnKeyUp(const GUI::IKeyEvent &event) {
    // Must come before the scan code is cleared, because AcceptsKey reads it.
    if (AcceptsKey(event)) {
        m_capturingScanCode = -1;
        m_control.Release();
    }
    CKeyboardTarget::OnKeyUp(event);
}

bool CSkinParamDropDownUserControl::AcceptsKey(const GUI::IKeyEvent &event) {
    switch (event.GetKeyCode()) {
    case GUI::KeyNone:
        switch (event.GetCharacter()) {
        case '+':
        case '-':
        case 'D':
        case 'd':
            return true;
        default:
            break;
        }
        break;
    case GUI::KeyUp:
    case GUI::KeyDown:
    case GUI::KeyLeft:
    case GUI::KeyRight:
        return true;
    default:
        // A character's key-up carries a plain key code, which none of the cases above match, so
        // it is recognised by the scan code recorded in Step.
        if (IsKeyUpOf(event, m_capturingScanCode))
            return true;
        break;
    }
    return CKeyboardTarget::AcceptsKey(event);
}

} // namespace Wexel::DataModel::GUIWidgets
