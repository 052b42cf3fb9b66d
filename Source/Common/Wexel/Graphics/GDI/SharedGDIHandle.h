#pragma once

#include "Wexel/Core/Events/EventProvider.h"

namespace Wexel::Graphics {

// One GDI object shared by its holders (bitmaps, images, offscreens, fonts, cursors) through a
// reference count. The listeners are notified after every change of the count; the last release
// deletes the GDI object when the record owns it, and frees the record.
struct CSharedGDIHandle {
    bool owner = true;
    Core::CEventProvider listeners;
    void *handle = nullptr; // HGDIOBJ
    int count = 1;
};

// A new record with a count of 1.
CSharedGDIHandle *NewSharedGDIHandle(void *handle, bool owner = true);
void AddSharedGDIHandleReference(CSharedGDIHandle &record);
// A null record is ignored.
void ReleaseSharedGDIHandle(CSharedGDIHandle *record);

} // namespace Wexel::Graphics
