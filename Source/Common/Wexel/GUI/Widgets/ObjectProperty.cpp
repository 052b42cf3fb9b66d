#include "Wexel/GUI/Widgets/ObjectProperty.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "Wexel/Core/System/ModuleInfo.h"

namespace Wexel::GUI {
namespace {

std::string ModulePrefix() {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void *>(System::CModuleInfo().GetInstance()));
    return text;
}

// The objects' properties as set here, read without a round trip to the display server (which a
// window property read is under Wine, where the widgets read theirs at every message and every
// invalidation). Every set and removal of these properties goes through SetObjectProperty, and the
// toolkit removes them when a window goes (WM_NCDESTROY), so the table holds exactly the windows'
// properties: a window missing from it has none.
class CPropertyTable {
public:
    void Set(HWND window, const char *name, void *object) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (object)
            m_objects[Key(window, name)] = object;
        else
            m_objects.erase(Key(window, name));
    }
    bool Find(HWND window, const char *name, void *&object) const {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_objects.find(Key(window, name));
        if (found == m_objects.end())
            return false;
        object = found->second;
        return true;
    }

private:
    using TKey = std::pair<HWND, std::string>;
    struct CHash {
        size_t operator()(const TKey &key) const {
            return std::hash<const void *>()(key.first) * 31 + std::hash<std::string>()(key.second);
        }
    };
    static TKey Key(HWND window, const char *name) { return TKey(window, name); }

    mutable std::mutex m_lock;
    std::unordered_map<TKey, void *, CHash> m_objects;
};

// Never destroyed: windows may still go in static destructors at the process's end.
CPropertyTable &Properties() {
    static CPropertyTable *const table = new CPropertyTable;
    return *table;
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
        Properties().Set(window, name, nullptr);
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
    Properties().Set(window, name, object);
    return true;
}

void *GetObjectProperty(HWND window, const char *name) {
    if (!window || !IsWindow(window))
        return nullptr;
    void *object = nullptr;
    return Properties().Find(window, name, object) ? object : nullptr;
}

} // namespace Wexel::GUI
