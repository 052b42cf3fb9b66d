/*
 * Turns colour indices into system colours and shows message boxes under two guards, held as
 * locals until the box closes.
 */
#include "Wexel/GUI/Native/SystemServices.h"

#include <windows.h>

#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"

namespace Wexel::GUI {

Graphics::CRGBColor GetSystemColorOf(int index) {
    int element;
    switch (index) {
    case 0:
        element = COLOR_WINDOWTEXT;
        break;
    case 1:
    case 2:
    case 3:
        element = COLOR_WINDOW;
        break;
    default:
        return Graphics::CRGBColor();
    }
    // Queried afresh on each call, so a changed colour scheme shows at the next request.
    const COLORREF colour = GetSysColor(element);
    return Graphics::CRGBColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

int IsolationAwareMessageBox(HWND owner, const char *text, const char *caption, unsigned int type) {
    // Built before the modal wait and so released after it, on the early return too.
    CScopedModuleActivationContext context;
    if (!context.IsActive())
        return 0;
    System::CModalWaitScope waiting;
    if (!waiting.IsAllowed())
        return 0;
    return MessageBoxA(owner, text, caption, type);
}

} // namespace Wexel::GUI
