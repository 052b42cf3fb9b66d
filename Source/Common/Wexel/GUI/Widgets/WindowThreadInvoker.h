#pragma once

#include "Wexel/Core/System/Windowing/Win32ThreadInvokerBase.h"

namespace Wexel::GUI {

// The thread invoker over the window of a widget or a window: its owner sets the window when it
// attaches one and clears it when the window is destroyed or detached, and hands it the requests
// that reach the window (HandleRequest). The window is never the invoker's to destroy.
class CWin32WindowThreadInvoker : public CWin32ThreadInvokerBase {
public:
    CWin32WindowThreadInvoker() = default;
    ~CWin32WindowThreadInvoker() override;

    // Null makes every later invocation fail; requests already pending wait for CancelAll.
    void SetWindow(HWND__ *window);
    // Deletes every pending request without running it.
    void CancelAll();
};

} // namespace Wexel::GUI
