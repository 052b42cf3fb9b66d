#pragma once

#include "Platform/DirectShowBase/ClassFactory.h"

namespace DirectShowBase {

// The module's entry routine, called from DllMain: at process attach it keeps the module handle
// and the operating-system version and turns thread notifications off; at detach it runs the
// templates' unload routines.
BOOL ModuleEntry(HINSTANCE instance, DWORD reason, const CFactoryTemplate *templates, int count);

// The module that holds this code: the one given to ModuleEntry, else found from an address in it.
HINSTANCE GetModuleInstance();
// The operating-system version kept at process attach (0.0 when ModuleEntry never ran).
DWORD GetOSMajorVersion();
DWORD GetOSMinorVersion();

// The COM server keys of every template ("CLSID\{...}" with its name, "InprocServer32" with the
// module path and ThreadingModel "Both") and the filter mapper entries of those with a
// registration record; unregistering removes both (missing entries are no failure).
HRESULT RegisterServers(const CFactoryTemplate *templates, int count, bool registering);

} // namespace DirectShowBase
