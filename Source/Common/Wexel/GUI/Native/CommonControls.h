#pragma once

struct HBITMAP__;
struct _IMAGELIST;

namespace Wexel::GUI {

// The common-controls entry points, each called inside the toolkit module's activation context, so
// that a module whose manifest asks for version 6 of the controls gets them even when the process
// runs with the older ones. Each function is looked up once in "Comctl32.dll", loaded within that
// context, and kept. When the context cannot be activated or the function is not found, each fails
// as the system's own isolation-aware wrappers do, the last error kept.

void IsolationAwareInitCommonControls();
// The control classes to register, ICC_* bits; false when they could not be.
bool IsolationAwareInitCommonControlsEx(unsigned long classes);
// Null on failure.
_IMAGELIST *IsolationAwareImageListCreate(int width, int height, unsigned int flags, int initial, int grow);
// The index of the image, -1 on failure.
int IsolationAwareImageListAdd(_IMAGELIST *list, HBITMAP__ *image, HBITMAP__ *mask);
bool IsolationAwareImageListDestroy(_IMAGELIST *list);

} // namespace Wexel::GUI
