/*
 * Small helpers shared by the native controls: they unpack reflected notifications, convert
 * colours, set the stock font and paint a control over its parent's drawing.
 */
#include "Wexel/GUI/Controls/NativeControl.h"

#include <windows.h>

#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::GUI::Widgets {

unsigned int GetCommandCode(const INativeEvent &event) {
    // The low word holds the control's identifier: a wParam of 0x00050064 gives code 5.
    return HIWORD(event.GetWParam());
}

unsigned int GetNotifyCode(const INativeEvent &event) {
    const auto *header = reinterpret_cast<const NMHDR *>(event.GetLParam());
    return header ? header->code : 0;
}

unsigned long ToColorRef(const Graphics::CRGBColor &color) {
    return RGB(color.r, color.g, color.b);
}

void SetStockGUIFont(HWND control) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
}

void PaintOverParentContent(CWidget &control, const INativeEvent &event) {
    IWidget *parent = control.GetParentWidget();
    if (parent)
        parent->SetDrawOnErase(true);
    // The qualified call bypasses the control's override. A virtual call would re-enter its
    // WM_PAINT case, which calls this function, without end.
    control.CWidget::DispatchNativeEvent(event);
    if (parent)
        parent->SetDrawOnErase(false);
}

} // namespace Wexel::GUI::Widgets
