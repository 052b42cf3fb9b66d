// A DLL built the way the plug-in DLLs are (static run time and libraries, a DllMain of its own),
// loaded by the dependency tests to prove that such a module loads, runs and unloads under Wine.
#include <angelscript.h>
#include <cairo.h>
#include <windows.h>

namespace {
HINSTANCE g_module = nullptr;
}

extern "C" __declspec(dllexport) int ProbeRun() {
    if (!g_module)
        return -1;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const auto pixel = *reinterpret_cast<const uint32_t *>(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);

    asIScriptEngine *engine = asCreateScriptEngine();
    const bool scripting = engine != nullptr;
    if (engine)
        engine->ShutDownAndRelease();
    return pixel == 0xffff0000u && scripting ? 42 : 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}
