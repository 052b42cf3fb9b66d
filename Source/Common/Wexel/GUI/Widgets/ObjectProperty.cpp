#include "Wexel/GUI/Widgets/ObjectProperty.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "Wexel/Core/System/ModuleInfo.h"

namespace Wexel::GUI {
namespace {

std::string ModulePrefix() {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void *>(System::CModuleInfo().GetInstance()));
    return text;
}

} // namespace

const char *GetWidgetPropertyName() {
    static const std::string name = ModulePrefix() + "::_CWidgetBase::Ptr_";
    return name.c_str();
}

const char *GetWindowPropertyName() {
    static const std::string name = ModulePrefix() + "::_CWindowBase::Ptr_";
    return name.c_str();
}

const char *GetModuleClassName(const char *suffix) {
    // The names are kept for the process's life: window classes are registered under them.
    static std::mutex lock;
    static std::map<std::string, std::string> names;
    std::lock_guard<std::mutex> guard(lock);
    std::string &name = names[suffix];
    if (name.empty())
        name = ModulePrefix() + suffix;
    return name.c_str();
}

bool SetObjectProperty(HWND window, const char *name, void *object) {
    if (!object) {
        HANDLE block = RemovePropA(window, name);
        if (!block)
            return false;
        GlobalFree(block);
        return true;
    }
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, sizeof(void *));
    if (!block)
        return false;
    auto *slot = static_cast<void **>(GlobalLock(block));
    if (!slot) {
        GlobalFree(block);
        return false;
    }
    *slot = object;
    GlobalUnlock(block);
    // A property set again replaces the block, which is freed here.
    HANDLE previous = GetPropA(window, name);
    if (!SetPropA(window, name, block)) {
        GlobalFree(block);
        return false;
    }
    if (previous && previous != block)
        GlobalFree(previous);
    return true;
}

void *GetObjectProperty(HWND window, const char *name) {
    if (!window || !IsWindow(window))
        return nullptr;
    HANDLE block = GetPropA(window, name);
    if (!block)
        return nullptr;
    auto *slot = static_cast<void **>(GlobalLock(block));
    if (!slot)
        return nullptr;
    void *object = *slot;
    GlobalUnlock(block);
    return object;
}

} // namespace Wexel::GUI
