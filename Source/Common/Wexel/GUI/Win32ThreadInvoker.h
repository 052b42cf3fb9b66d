#pragma once

#include "Wexel/GUI/Win32ThreadInvokerBase.h"

struct HWND__;

namespace Wexel::GUI {

// A thread invoker over a hidden, disabled window owned by a parent window; requests run on the
// thread that created the window. A null parent leaves the invoker without a window, and every
// invocation then fails.
class CWin32ThreadInvoker : public CWin32ThreadInvokerBase {
public:
    explicit CWin32ThreadInvoker(HWND__ *parent);
    ~CWin32ThreadInvoker() override;

    // Creates the window when there is none yet; a null parent destroys it.
    void SetParentWindow(HWND__ *parent);
    // Called by the window procedure when the system destroys the window, as it does with its
    // owner: the handle may soon name another window.
    void ForgetWindow(HWND__ *window);

    // The process-wide class name of the invoker windows of this module.
    static const char *GetWindowClassName();
};

} // namespace Wexel::GUI
