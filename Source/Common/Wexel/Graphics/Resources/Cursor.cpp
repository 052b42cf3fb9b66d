/*
 * Shares one native cursor between clones through a counted record. Each clone points to the same
 * record, and Release, called by the destructor, SetHandle and Detach, lowers the count and frees
 * the record with its last holder.
 */
#include "Wexel/Graphics/Resources/Cursor.h"

#include "Wexel/Graphics/GDI/SharedGDIHandle.h"

#include <windows.h>

namespace Wexel::GUI {

CCursor::CCursor(HCURSOR cursor, bool owns) : m_record(Graphics::NewSharedGDIHandle(cursor, owns)) {}

CCursor::CCursor(Graphics::CSharedGDIHandle *record) : m_record(record) {
    if (record)
        Graphics::AddSharedGDIHandleReference(*record);
}

CCursor::~CCursor() {
    Release(m_record);
}

// A cursor is a USER object: DeleteObject would leave it behind, DestroyCursor frees it.
void CCursor::Release(Graphics::CSharedGDIHandle *record) {
    if (!record)
        return;
    --record->count;
    // Listeners are told after the count has dropped and while the record still exists.
    record->listeners.Notify();
    if (record->count > 0)
        return;
    if (record->handle && record->owner)
        DestroyCursor(static_cast<HCURSOR>(record->handle));
    delete record;
}

HCURSOR CCursor::GetHandle() const {
    return m_record ? static_cast<HCURSOR>(m_record->handle) : nullptr;
}

HCURSOR CCursor::GetHandle() {
    return m_record ? static_cast<HCURSOR>(m_record->handle) : nullptr;
}

CCursor *CCursor::Clone() const {
    return m_record ? new CCursor(m_record) : new CCursor(static_cast<HCURSOR>(nullptr));
}

CCursor *CCursor::Clone() {
    // The cast picks the const overload; without it this would call itself without end.
    return static_cast<const CCursor &>(*this).Clone();
}

void CCursor::SetHandle(HCURSOR cursor) {
    // Only this object moves to a new record; other clones keep the old one.
    Release(m_record);
    m_record = Graphics::NewSharedGDIHandle(cursor, true);
}

int CCursor::GetShareCount() const {
    return m_record ? m_record->count : 0;
}

HCURSOR CCursorAdapter::Detach() {
    if (!m_record)
        return nullptr;
    HCURSOR cursor = static_cast<HCURSOR>(m_record->handle);
    // Cleared in the shared record, so Release has nothing to destroy, and remaining clones see a
    // null handle too.
    m_record->handle = nullptr;
    Release(m_record);
    m_record = nullptr;
    return cursor;
}

CCursor *CreateCursorFromFile(const char *fileName) {
    if (!fileName)
        return nullptr;
    HANDLE cursor = LoadImageA(nullptr, fileName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
    return cursor ? new CCursor(static_cast<HCURSOR>(cursor)) : nullptr;
}

} // namespace Wexel::GUI
