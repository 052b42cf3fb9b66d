/*
 * Wraps a borrowed GDI bitmap by clearing its record's owner flag, so the last release frees only
 * the record.
 */
#include "Wexel/Graphics/Images/BitmapAdapter.h"

#include "Wexel/Graphics/GDI/SharedGDIHandle.h"

#include <windows.h>

namespace Wexel::Graphics {

CBitmapAdapter::CBitmapAdapter(HBITMAP bitmap) : CBitmap(bitmap) {
    GetRecord().owner = false;
}

HBITMAP CBitmapAdapter::Detach() {
    HBITMAP handle = GetHandle();
    GetRecord().handle = nullptr;
    return handle;
}

} // namespace Wexel::Graphics
