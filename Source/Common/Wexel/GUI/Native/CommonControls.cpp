/*
 * Calls common-controls functions through pointers looked up at run time instead of through the
 * import table. The first call of any wrapper loads the library and fills one table shared by them
 * all. Each wrapper fetches that table first, then opens an activation context of its own for the
 * call, and checks both the context and the pointer before using them.
 */
#include "Wexel/GUI/Native/CommonControls.h"

#include <windows.h>

#include <commctrl.h>

#include "Wexel/Core/System/Windowing/ActivationContext.h"

namespace Wexel::GUI {
namespace {

// A null pointer means that the entry was not found or the library was not loaded; each wrapper
// tests its own.
struct CCommonControlsEntries {
    void(WINAPI *initCommonControls)() = nullptr;
    BOOL(WINAPI *initCommonControlsEx)(const INITCOMMONCONTROLSEX *) = nullptr;
    HIMAGELIST(WINAPI *imageListCreate)(int, int, UINT, int, int) = nullptr;
    int(WINAPI *imageListAdd)(HIMAGELIST, HBITMAP, HBITMAP) = nullptr;
    BOOL(WINAPI *imageListDestroy)(HIMAGELIST) = nullptr;
};

// The function type is deduced from the table field, so the field's declaration fixes the
// signature. The cast passes through a plain function pointer because GetProcAddress returns a
// generic FARPROC.
template <class Function> void FindCommonControlsEntry(HMODULE module, const char *name, Function &function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Loaded inside the module's context, so that the manifest picks the library's version. The library
// stays loaded for the process.
const CCommonControlsEntries &GetCommonControlsEntries() {
    // A static local is initialised once, even when threads race to the first call. The first
    // outcome is kept, including an empty table when the context or the library could not be had.
    static const CCommonControlsEntries entries = [] {
        CCommonControlsEntries found;
        // This context closes when the lambda returns, which is why the wrappers each open another
        // around the actual call.
        CScopedModuleActivationContext context;
        if (!context.IsActive())
            return found;
        HMODULE module = LoadLibraryA("Comctl32.dll");
        if (!module)
            return found;
        FindCommonControlsEntry(module, "InitCommonControls", found.initCommonControls);
        FindCommonControlsEntry(module, "InitCommonControlsEx", found.initCommonControlsEx);
        FindCommonControlsEntry(module, "ImageList_Create", found.imageListCreate);
        FindCommonControlsEntry(module, "ImageList_Add", found.imageListAdd);
        FindCommonControlsEntry(module, "ImageList_Destroy", found.imageListDestroy);
        return found;
    }();
    return entries;
}

} // namespace

// Having no result to return, it silently does nothing when the context or the entry is missing.
void IsolationAwareInitCommonControls() {
    const CCommonControlsEntries &entries = GetCommonControlsEntries();
    CScopedModuleActivationContext context;
    if (context.IsActive() && entries.initCommonControls)
        entries.initCommonControls();
}

bool IsolationAwareInitCommonControlsEx(unsigned long classes) {
    const CCommonControlsEntries &entries = GetCommonControlsEntries();
    CScopedModuleActivationContext context;
    if (!context.IsActive())
        return false;
    // A missing entry sets the last error, so a caller can tell it from a failure inside the
    // function itself. An inactive context returns earlier and sets no error here.
    if (!entries.initCommonControlsEx) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    // The first field must hold the structure's own size, by which the library recognises its
    // layout.
    const INITCOMMONCONTROLSEX description = {sizeof description, classes};
    return entries.initCommonControlsEx(&description) != FALSE;
}

// The list belongs to the caller, who gives it back through IsolationAwareImageListDestroy.
HIMAGELIST IsolationAwareImageListCreate(int width, int height, unsigned int flags, int initial, int grow) {
    const CCommonControlsEntries &entries = GetCommonControlsEntries();
    CScopedModuleActivationContext context;
    if (!context.IsActive())
        return nullptr;
    if (!entries.imageListCreate) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return entries.imageListCreate(width, height, flags, initial, grow);
}

// The library copies the bitmaps, so the caller still owns and deletes them. The number of images
// follows from the bitmap's width: a 48 pixel wide bitmap added to a list of 16 pixel images adds
// three, and the index is that of the first.
int IsolationAwareImageListAdd(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    const CCommonControlsEntries &entries = GetCommonControlsEntries();
    CScopedModuleActivationContext context;
    if (!context.IsActive())
        return -1;
    if (!entries.imageListAdd) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return -1;
    }
    return entries.imageListAdd(list, image, mask);
}

bool IsolationAwareImageListDestroy(HIMAGELIST list) {
    const CCommonControlsEntries &entries = GetCommonControlsEntries();
    CScopedModuleActivationContext context;
    if (!context.IsActive())
        return false;
    if (!entries.imageListDestroy) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    return entries.imageListDestroy(list) != FALSE;
}

} // namespace Wexel::GUI
