#include "Wexel/DataModel/GUIWidgets/GUISysParamFineEditDialog.h"

#include <windows.h>

#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {
constexpr int FineEditBoxWidth = 110;
}

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl &control)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_control(control),
      m_editBox(control.GetControlledObject(), CGUISysParamTextEditBox::OwnersGesture),
      m_closeOnEnter(this, &CGUISysParamFineEditDialog::PostClose),
      m_closeOnFocusLoss(this, &CGUISysParamFineEditDialog::PostCloseUnlessFocused),
      m_rebind(this, &CGUISysParamFineEditDialog::Rebind) {
    Core::C2DSize size;
    m_editBox.GetSize(size);
    m_editBox.SetSize(Core::C2DSize(FineEditBoxWidth, size.height));
    m_control.GetParamInfoChangedEvent().AddListener(m_rebind);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
    m_control.GetParamInfoChangedEvent().RemoveListener(m_rebind);
    RemoveCloseCommands();
    Destroy();
}

bool CGUISysParamFineEditDialog::Create(HWND__ *owner) {
    return CreateDialogWindow(owner, 0);
}

bool CGUISysParamFineEditDialog::OnCreate(const GUI::IWindowCreateEvent &event) {
    m_control.Capture();
    CWidgetEventsTarget::OnCreate(event);
    SetCloseOnEscape(true);
    GUI::IWidget *content = GetContent();
    if (content)
        m_editBox.CreateChildObject(*content);
    RemoveCloseCommands();
    SetTitle(m_control.GetParamInfo().GetName());
    if (!content)
        return false;
    GUI::CWidgetLayoutCell root(content, 0, 0, 0, Layout::kVertical);
    GUI::CWidgetLayoutCell box(&m_editBox, 0, 0, 0, Layout::kVertical);
    root.AddCell(&box, Layout::CLayoutOptions(), 0);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    root.UpdateSize();
    root.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    root.Clear();
    m_editBox.SetFocus(true);
    RegisterCloseCommands();
    return true;
}

void CGUISysParamFineEditDialog::OnDestroy(const GUI::IEvent &event) {
    RemoveCloseCommands();
    m_control.Release();
    CWidgetEventsTarget::OnDestroy(event);
}

void CGUISysParamFineEditDialog::RegisterCloseCommands() {
    m_editBox.GetEnterEvent().AddListener(m_closeOnEnter);
    m_editBox.GetFocusChangedEvent().AddListener(m_closeOnFocusLoss);
    GetFocusChangedEvent().AddListener(m_closeOnFocusLoss);
}

void CGUISysParamFineEditDialog::RemoveCloseCommands() {
    m_editBox.GetEnterEvent().RemoveListener(m_closeOnEnter);
    m_editBox.GetFocusChangedEvent().RemoveListener(m_closeOnFocusLoss);
    GetFocusChangedEvent().RemoveListener(m_closeOnFocusLoss);
}

void CGUISysParamFineEditDialog::Rebind() {
    m_editBox.Connect(m_control.GetControlledObject());
}

// Every close is posted to the dialog's own thread, so that the edit box's message that asked for
// it ends before the box's window goes.
void CGUISysParamFineEditDialog::PostClose() {
    if (m_closePosted)
        return;
    m_closePosted = GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CGUISysParamFineEditDialog>(this, &CGUISysParamFineEditDialog::Close), true);
}

void CGUISysParamFineEditDialog::PostCloseUnlessFocused() {
    if (m_closePosted)
        return;
    m_closePosted = GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CGUISysParamFineEditDialog>(this, &CGUISysParamFineEditDialog::CloseUnlessFocused), true);
}

void CGUISysParamFineEditDialog::Close() {
    m_closePosted = false;
    Destroy();
}

// The focus moves between the dialog and its edit box too: only a focus outside both closes it.
void CGUISysParamFineEditDialog::CloseUnlessFocused() {
    m_closePosted = false;
    HWND window = GetHandle();
    HWND focus = GetFocus();
    if (window && (focus == window || IsChild(window, focus)))
        return;
    Destroy();
}

void OpenFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog> &dialog, Controls::IParamControl &control,
                        GUI::ILightWidget &widget, const Core::C2DPoint &point) {
    dialog.reset();
    dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
    dialog->Show(false);
    if (!dialog->Create(widget.GetOwnerHandle()))
        return;
    POINT screen = {point.x, point.y};
    if (GUI::IWidget *host = widget.GetHostObject()) {
        const Core::C2DPoint inHost = widget.GetPositionInHost();
        screen.x += inHost.x;
        screen.y += inHost.y;
        ClientToScreen(host->GetHandle(), &screen);
    }
    dialog->SetPosition(Core::C2DPoint(screen.x, screen.y));
    dialog->BringToFront();
    dialog->Show(true);
    // The focus given while the window was hidden did not take.
    dialog->GetEditBox().SetFocus(true);
}

} // namespace Wexel::DataModel::GUIWidgets
