#pragma once

#include "Wexel/Graphics/Surface/RGBColor.h"

struct HWND__;

namespace Wexel::GUI {

// The system colours a skin can name: 0 the window text, 1 to 3 the window background; black for
// any other index.
Graphics::CRGBColor GetSystemColorOf(int index);

// MessageBoxA inside the toolkit module's activation context; 0 when the context cannot be
// activated or the thread's limit of modal waits refuses the box.
int IsolationAwareMessageBox(HWND__ *owner, const char *text, const char *caption, unsigned int type);

} // namespace Wexel::GUI
