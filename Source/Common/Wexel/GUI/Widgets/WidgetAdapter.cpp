/*
 * Makes any window usable as a widget. The lookup returns the widget already bound to the handle
 * and otherwise creates an adapter, whose constructor binds itself to the window, so the next
 * lookup finds the same adapter.
 */
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include <windows.h>

#include "Wexel/Core/System/Windowing/ObjectAdapters.h"
#include "Wexel/GUI/Events/Event.h"

namespace Wexel::GUI {

CWidgetAdapter::CWidgetAdapter(HWND window) : m_threadInvoker(window) {
    Attach(window);
    CObjectAdapters::GetInstance().Add(this);
}

CWidgetAdapter::~CWidgetAdapter() {
    CObjectAdapters::GetInstance().Remove(this);
    // Detaching clears the handle; with it still set, the base destructor would destroy a window
    // that the toolkit does not own.
    if (GetHandle())
        Detach();
}

void CWidgetAdapter::OnNativeEvent(const INativeEvent &event) {
    ++m_depth;
    CWidgetBase::OnNativeEvent(event);
    if (event.GetMessageId() == WM_NCDESTROY)
        m_windowGone = true;
    // A message handled inside another one never deletes the adapter under its caller.
    if (--m_depth == 0 && m_windowGone)
        delete this;
}

void CWidgetAdapter::Detach() {
    CWidgetBase::Detach();
    m_threadInvoker.SetParentWindow(nullptr);
}

IWidget *GetWidgetOfWindow(HWND window) {
    if (!window || !IsWindow(window))
        return nullptr;
    // Checked first so that a window is not subclassed twice.
    if (CWidgetBase *widget = CWidgetBase::FromHandle(window))
        return widget;
    return new CWidgetAdapter(window);
}

} // namespace Wexel::GUI
