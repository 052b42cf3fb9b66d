/*
 * Shows a skin as the content of a tool window and keeps the window fitted to it. OnCreate hands
 * the product's texts and the close action to the skin widget and opens the skin last, because the
 * skin reads them while it is parsed. SetProductInfo and SetVariable therefore have to be called
 * before the window is created. From construction to destruction, size changes of the skin widget
 * lead to FollowSkinSize.
 */
#include "Wexel/SkinEngine/UI/GUISkinAboutDialog.h"

#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <windows.h>

#include <string>

namespace Wexel::AppEngine {

namespace {

// Asks the window's thread to destroy the window later: the skin's action handler that asked for
// it finishes first, with the window and its skin still alive.
class CCloseLaterCommand : public Core::ICommand {
public:
    explicit CCloseLaterCommand(GUI::IWindow &window) : m_window(window) {}
    void Execute() override {
        // The queued command holds a plain pointer to the window, so the window must still exist
        // when its thread runs it.
        m_window.GetThreadInvoker().InvokeAsync(
            new Core::TCommand<GUI::ISystemObject>(&m_window, &GUI::ISystemObject::Destroy), true);
    }

private:
    GUI::IWindow &m_window;
};

const char *TextOrEmpty(const char *text) {
    return text ? text : "";
}

} // namespace

CGUISkinAboutDialog::CGUISkinAboutDialog(const char *aboutSkinPath)
    : GUI::CWidgetEventsTarget(&GUI::CWindow::GetEventsTarget()), m_aboutSkinPath(aboutSkinPath) {
    m_skinWidget.GetSizeChangedEvent().AddListener(m_followSize);
}

CGUISkinAboutDialog::~CGUISkinAboutDialog() {
    // Removed before Destroy, so that size changes during the teardown no longer reach
    // FollowSkinSize. Destroy runs in this body because the hosted skin widget, a member, is still
    // alive here.
    m_skinWidget.GetSizeChangedEvent().RemoveListener(m_followSize);
    if (IsCreated())
        Destroy();
}

void CGUISkinAboutDialog::SetProductInfo(const DataModel::Objects::IConstProductInfo &info) {
    m_productInfo = DataModel::Objects::CProductInfo(info);
}

bool CGUISkinAboutDialog::OnCreate(const GUI::IWindowCreateEvent &event) {
    SetCloseOnEscape(true);
    const bool created = GUI::CWidgetEventsTarget::OnCreate(event);
    const char *name = TextOrEmpty(m_productInfo.GetProductName());
    SetTitle((std::string("About ") + name).c_str());
    GUI::IWidget *content = GetContent();
    if (!content || !created)
        return false;
    m_skinWidget.SetVariable("SOFTWARE_NAME", name);
    m_skinWidget.SetVariable("SOFTWARE_VERSION", TextOrEmpty(m_productInfo.GetVersion()));
    m_skinWidget.SetVariable("SOFTWARE_COPYRIGHT", TextOrEmpty(m_productInfo.GetCopyright()));
    m_skinWidget.SetVariable("SOFTWARE_COMMENT", TextOrEmpty(m_productInfo.GetComment()));
    auto *close = new DataModel::Objects::CAction(new CCloseLaterCommand(*this), true);
    // Added before Open, so that the skin finds "CloseWindow" when it is built.
    m_skinWidget.GetSkinData().GetSkinModel().AddConstAction("CloseWindow", close, nullptr, 1);
    return m_skinWidget.Open(*content, m_aboutSkinPath.GetCString(), true);
}

// The window's client area takes the skin's size.
void CGUISkinAboutDialog::FollowSkinSize() {
    HWND window = GetHandle();
    // The listener is in place before the window is created, so a size change can arrive while
    // there is no handle to resize.
    if (!window)
        return;
    Core::C2DSize size;
    m_skinWidget.GetSize(size);
    // AdjustWindowRectEx grows the client rectangle outwards, so left and top can turn negative.
    // With borders of 3 and a caption of 20, a 400 by 300 skin gives {-3, -23, 403, 303}, a window
    // of 406 by 326.
    RECT frame = {0, 0, size.width, size.height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    // The flags make the call ignore the zero position and the null window order, so only the size
    // changes and the focus stays where it is.
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace Wexel::AppEngine
