#pragma once

#include "Wexel/Core/System/Windowing/ObjectAdapter.h"
#include "Wexel/Core/System/Windowing/Win32ThreadInvoker.h"
#include "Wexel/GUI/Widgets/WidgetBase.h"

namespace Wexel::GUI {

// A native window that the toolkit did not make (the host's window, a parent of a child widget, a
// window of another library) seen as a widget: it is subclassed like any widget and the adapter
// deletes itself once the window is gone. Its thread invoker has a hidden window of its own, as
// the adapted window's procedure does not know the invoker's message. Every live adapter is
// listed process-wide, so that all of them can be detached before the module unloads.
class CWidgetAdapter : public CWidgetBase, public IObjectAdapter {
public:
    explicit CWidgetAdapter(HWND__ *window);
    // Gives the window back its own procedure; never destroys the window.
    ~CWidgetAdapter() override;

    void OnNativeEvent(const INativeEvent &event) override;
    System::IThreadInvoker &GetThreadInvoker() override { return m_threadInvoker; }
    // A foreign window paints itself.
    void SetDrawOnErase(bool) override {}
    void SetBufferMode(int) override {}
    // Gives the window back its own procedure; the adapter stays alive.
    void Detach() override;

private:
    CWin32ThreadInvoker m_threadInvoker;
    bool m_windowGone = false;
    int m_depth = 0;
};

// The toolkit's widget of a window: its own, or an adapter made on demand. Null for a null handle or
// one that is not a window. The caller never deletes it.
IWidget *GetWidgetOfWindow(HWND__ *window);

} // namespace Wexel::GUI
