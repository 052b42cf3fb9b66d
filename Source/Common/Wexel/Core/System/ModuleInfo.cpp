/*
 * Finds the module that contains an address, using a function of its own when given null.
 */
#include "Wexel/Core/System/ModuleInfo.h"

#include <windows.h>

namespace Wexel::System {
namespace {

void AddressInsideThisModule() {}

} // namespace

CModuleInfo::CModuleInfo(const void *address) {
    if (!address)
        address = reinterpret_cast<const void *>(&AddressInsideThisModule);
    HMODULE module = nullptr;
    // Takes no reference, so the handle does not keep the module loaded.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module))
        m_instance = module;
}

} // namespace Wexel::System
