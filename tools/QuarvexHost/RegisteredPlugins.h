#pragma once

#include <string>
#include <vector>

namespace QuarvexHost {

// A DirectX plug-in registered where hosts look for them (the "DXPlugins" key of the classes root).
struct SRegisteredPlugin {
    std::string name;
    std::string clsid;
    // The DLL that COM loads for it (its InprocServer32), empty when the class has none.
    std::string module;
};

// Every DirectX plug-in of this Wine prefix (or Windows installation), in the registry's order.
std::vector<SRegisteredPlugin> RegisteredPlugins();

} // namespace QuarvexHost
