#pragma once

#include "Wexel/Core/System/Windowing/Win32ThreadInvokerBase.h"

struct HWND__;

namespace Wexel::GUI {

// A thread invoker over a hidden, disabled window owned by a parent window; requests run on the
// thread that created the window. A null parent leaves the invoker without a window, and every
// invocation then fails.
class CWin32ThreadInvoker : public CWin32ThreadInvokerBase {
public:
    explicit CWin32ThreadInvoker(HWND__ *parent);
    ~CWin32ThreadInvoker() override;

    // Creates the window when there is none yet; a null parent lets it go (see ReleaseWindow).
    void SetParentWindow(HWND__ *parent);

    // The process-wide class name of the invoker windows of this module.
    static const char *GetWindowClassName();
};

} // namespace Wexel::GUI
