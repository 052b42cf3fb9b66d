/*
 * Keeps the reference count of a shared GDI object, from a record's creation to its last release.
 */
#include "Wexel/Graphics/GDI/SharedGDIHandle.h"

#include <windows.h>

namespace Wexel::Graphics {

CSharedGDIHandle *NewSharedGDIHandle(void *handle, bool owner) {
    CSharedGDIHandle *record = new CSharedGDIHandle;
    record->owner = owner;
    record->handle = handle;
    return record;
}

void AddSharedGDIHandleReference(CSharedGDIHandle &record) {
    ++record.count;
    record.listeners.Notify();
}

void ReleaseSharedGDIHandle(CSharedGDIHandle *record) {
    if (!record)
        return;
    --record->count;
    // Listeners run before anything is deleted, so even at a count of 0 they can still read the
    // record.
    record->listeners.Notify();
    if (record->count > 0)
        return;
    if (record->handle && record->owner)
        DeleteObject(static_cast<HGDIOBJ>(record->handle));
    delete record;
}

} // namespace Wexel::Graphics
