#pragma once

struct tagWNDCLASSEXA;

namespace Wexel::GUI {

// Registers window classes once per class name, inside the module's activation context.
class CWin32WindowClassManager {
public:
    // Later calls with a name already registered do nothing; true when the class is registered.
    static bool Register(const tagWNDCLASSEXA &windowClass);
};

} // namespace Wexel::GUI
