#pragma once

struct HWND__;

namespace Wexel::GUI {

// A toolkit object keeps its address in a property of its native window, which leads each message
// of the window back to the object. The names carry the toolkit module's handle, so that two
// modules with the toolkit never take each other's windows for their own.

// "<module>::_CWidgetBase::Ptr_": native widgets.
const char *GetWidgetPropertyName();
// "<module>::_CWindowBase::Ptr_": top-level windows.
const char *GetWindowPropertyName();
// "<module>" followed by the suffix: the names of the toolkit's window classes.
const char *GetModuleClassName(const char *suffix);

// Stores the object in the window's property; null removes the property (false when there was
// none).
bool SetObjectProperty(HWND__ *window, const char *name, void *object);
// Null for a null or destroyed window, or one without the property.
void *GetObjectProperty(HWND__ *window, const char *name);

} // namespace Wexel::GUI
