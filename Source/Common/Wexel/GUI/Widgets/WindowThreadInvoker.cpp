#include "Wexel/GUI/Widgets/WindowThreadInvoker.h"

namespace Wexel::GUI {

CWin32WindowThreadInvoker::~CWin32WindowThreadInvoker() {
    // The base lets its own windows go by destroying them; this one belongs to the owner.
    SetWindow(nullptr);
}

void CWin32WindowThreadInvoker::SetWindow(HWND__ *window) {
    AdoptWindow(window);
}

void CWin32WindowThreadInvoker::CancelAll() {
    DiscardPendingRequests();
}

} // namespace Wexel::GUI
