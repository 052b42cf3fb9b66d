/*
 * Tells host exceptions from plug-in exceptions by the module that holds their type, and turns the
 * latter into text. Both public functions look at the exception being handled, and names and
 * messages are copied with a length limit.
 */
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <typeinfo>

namespace Wexel::Audio::PluginHost {

namespace {

// A type's or a text's bytes that a plug-in hands over are read this far at most.
constexpr std::size_t MaxTextLength = 512;

HMODULE ModuleAt(const void *address) {
    // The reference count is left unchanged, so the handle must not be freed and does not keep the
    // module loaded.
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char *>(address), &module))
        return nullptr;
    return module;
}

std::string BoundedText(const char *text) {
    return text ? std::string(text, strnlen(text, MaxTextLength)) : std::string();
}

std::string TypeName(const std::type_info &type) {
    // A name cut at the limit may no longer demangle; the cut mangled name is then returned.
    const std::string mangled = BoundedText(type.name());
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && demangled ? BoundedText(demangled.get()) : mangled;
}

} // namespace

bool IsHostException() noexcept {
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return false;
    const HMODULE own = ModuleAt(reinterpret_cast<const void *>(&IsHostException));
    // Without the test of own, two failed lookups would compare equal and pass for a host
    // exception.
    return own && ModuleAt(type) == own;
}

std::string DescribePluginException() {
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return "an exception of an unknown type";
    std::string text = TypeName(*type);
    // what() is the plug-in's code: what it throws in turn leaves the type alone.
    try {
        // Rethrows the current exception only to reach it as a std::exception; the handlers below
        // end it here.
        throw;
    } catch (const std::exception &exception) {
        try {
            text += " (\"" + BoundedText(exception.what()) + "\")";
        } catch (...) {
        }
    } catch (...) {
    }
    return text;
}

} // namespace Wexel::Audio::PluginHost
