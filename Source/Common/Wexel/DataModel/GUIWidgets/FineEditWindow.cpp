/*
 * Runs a small edit dialog from opening to closing. ShowFineEditWindow creates the window hidden,
 * and OnCreate captures the gesture, lays out the edit box and only then listens for Enter and
 * focus changes. Those events post a close to the thread invoker, which later runs Close or
 * CloseUnlessFocused, and destroying the window releases the gesture. The flag m_closePosted is
 * shared by both kinds of close, so that at most one is pending.
 */
#include "Wexel/DataModel/GUIWidgets/FineEditWindow.h"

#include <windows.h>

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {
constexpr int FineEditBoxWidth = 110;
}

CFineEditWindow::CFineEditWindow(std::unique_ptr<GUI::Widgets::CTextEditBoxBase> editBox, Core::ICapture &gesture,
                                 std::function<const char *()> title)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_editBox(std::move(editBox)), m_gesture(gesture),
      m_title(std::move(title)), m_closeOnEnter(this, &CFineEditWindow::PostClose),
      m_closeOnFocusLoss(this, &CFineEditWindow::PostCloseUnlessFocused) {
    SetEditWidth(FineEditBoxWidth);
}

// The window is destroyed here because OnDestroy needs the edit box and the gesture, and a call
// from a base destructor would no longer reach this class's override.
CFineEditWindow::~CFineEditWindow() {
    RemoveCloseCommands();
    Destroy();
}

void CFineEditWindow::SetEditWidth(int width) {
    Core::C2DSize size;
    m_editBox->GetSize(size);
    m_editBox->SetSize(Core::C2DSize(width, size.height));
}

bool CFineEditWindow::Create(HWND__ *owner) {
    return CreateDialogWindow(owner, 0);
}

bool CFineEditWindow::OnCreate(const GUI::IWindowCreateEvent &event) {
    m_gesture.Capture();
    CWidgetEventsTarget::OnCreate(event);
    SetCloseOnEscape(true);
    GUI::IWidget *content = GetContent();
    if (content)
        m_editBox->CreateChildObject(*content);
    // Starting from no registrations keeps a second creation from adding the listeners twice.
    RemoveCloseCommands();
    SetTitle(m_title());
    if (!content)
        return false;
    // The layout cells are needed only to size the window around the edit box once; root is
    // cleared before the local cells go.
    GUI::CWidgetLayoutCell root(content, 0, 0, 0, Layout::kVertical);
    GUI::CWidgetLayoutCell box(m_editBox.get(), 0, 0, 0, Layout::kVertical);
    root.AddCell(&box, Layout::CLayoutOptions(), 0);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    root.UpdateSize();
    root.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    root.Clear();
    m_editBox->SelectAll();
    m_editBox->SetFocus(true);
    // Registered after the focus is set, so that the focus changes of building the window do not
    // post a close.
    RegisterCloseCommands();
    return true;
}

void CFineEditWindow::OnDestroy(const GUI::IEvent &event) {
    RemoveCloseCommands();
    m_gesture.Release();
    CWidgetEventsTarget::OnDestroy(event);
}

void CFineEditWindow::RegisterCloseCommands() {
    m_editBox->GetEnterEvent().AddListener(m_closeOnEnter);
    m_editBox->GetFocusChangedEvent().AddListener(m_closeOnFocusLoss);
    GetFocusChangedEvent().AddListener(m_closeOnFocusLoss);
}

void CFineEditWindow::RemoveCloseCommands() {
    m_editBox->GetEnterEvent().RemoveListener(m_closeOnEnter);
    m_editBox->GetFocusChangedEvent().RemoveListener(m_closeOnFocusLoss);
    GetFocusChangedEvent().RemoveListener(m_closeOnFocusLoss);
}

void CFineEditWindow::PostClose() {
    if (m_closePosted)
        return;
    // The flag takes the result of the post, so if that is false the next event can try again.
    m_closePosted =
        GetThreadInvoker().InvokeAsync(new Core::TCommand<CFineEditWindow>(this, &CFineEditWindow::Close), true);
}

void CFineEditWindow::PostCloseUnlessFocused() {
    if (m_closePosted)
        return;
    m_closePosted = GetThreadInvoker().InvokeAsync(
        new Core::TCommand<CFineEditWindow>(this, &CFineEditWindow::CloseUnlessFocused), true);
}

void CFineEditWindow::Close() {
    // Cleared before the window goes, so that a window created again can post its own close.
    m_closePosted = false;
    Destroy();
}

// The focus moves between the dialog and its edit box too: only a focus outside both closes it.
void CFineEditWindow::CloseUnlessFocused() {
    m_closePosted = false;
    HWND window = GetHandle();
    HWND focus = GetFocus();
    // IsChild follows the whole chain of parents, so the focus may also be in a window nested
    // inside the edit box.
    if (window && (focus == window || IsChild(window, focus)))
        return;
    Destroy();
}

void ShowFineEditWindow(CFineEditWindow &dialog, GUI::ILightWidget &widget, const Core::C2DPoint &point) {
    dialog.Show(false);
    if (!dialog.Create(widget.GetOwnerHandle()))
        return;
    // A point (5, 8) in a widget at (40, 20) of its host becomes (45, 28) in the host's client
    // area, and from there a screen position. Without a host the point is used as it is.
    POINT screen = {point.x, point.y};
    if (GUI::IWidget *host = widget.GetHostObject()) {
        const Core::C2DPoint inHost = widget.GetPositionInHost();
        screen.x += inHost.x;
        screen.y += inHost.y;
        ClientToScreen(host->GetHandle(), &screen);
    }
    dialog.SetPosition(Core::C2DPoint(screen.x, screen.y));
    dialog.BringToFront();
    dialog.Show(true);
    // The focus given while the window was hidden did not take.
    dialog.GetTextEditBox().SetFocus(true);
}

} // namespace Wexel::DataModel::GUIWidgets
