#pragma once

#include <cstdint>

struct HWND__;
struct HINSTANCE__;
struct HMENU__;

namespace Wexel::GUI {

// Activates, for its lifetime, the activation context of the manifest embedded in the module that
// contains the framework, so that windows and classes made meanwhile bind to the common controls
// that manifest asks for. A module without such a manifest runs in the process's default context.
class CScopedModuleActivationContext {
public:
    CScopedModuleActivationContext();
    CScopedModuleActivationContext(const CScopedModuleActivationContext &) = delete;
    CScopedModuleActivationContext &operator=(const CScopedModuleActivationContext &) = delete;
    ~CScopedModuleActivationContext();

    // False when the module's context exists but could not be activated.
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
    std::uintptr_t m_cookie = 0;
};

// CreateWindowExA inside the module's activation context; null when it cannot be activated.
HWND__ *IsolationAwareCreateWindowExA(unsigned long exStyle, const char *className, const char *windowName,
                                      unsigned long style, int x, int y, int width, int height, HWND__ *parent,
                                      HMENU__ *menu, HINSTANCE__ *instance, void *parameter);

} // namespace Wexel::GUI
