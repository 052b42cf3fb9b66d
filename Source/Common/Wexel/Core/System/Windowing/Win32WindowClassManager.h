#pragma once

struct tagWNDCLASSEXA;

namespace Wexel::GUI {

// Registers window classes once per class name, inside the module's activation context, and
// unregisters them again: a class outliving its module would point at unloaded code.
class CWin32WindowClassManager {
public:
    // Later calls with a name already registered do nothing; true when the class is registered.
    static bool Register(const tagWNDCLASSEXA &windowClass);
    // Unregisters every class registered here that has no window left; also done when the module
    // unloads.
    static void UnregisterAll();
};

} // namespace Wexel::GUI
