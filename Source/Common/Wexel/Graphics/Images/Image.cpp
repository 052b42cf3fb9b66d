/*
 * Implements images as holders of a counted record around a GDI bitmap. An image takes one
 * reference when built and gives it back when destroyed. Share builds another image on the same
 * record, so no pixels are copied.
 */
#include "Wexel/Graphics/Images/Image.h"

#include "Wexel/Graphics/Drawing/GDIRoutines.h"
#include "Wexel/Graphics/GDI/SharedGDIHandle.h"

#include <windows.h>

namespace Wexel::Graphics {

CImage::CImage(HBITMAP bitmap) : m_record(NewSharedGDIHandle(bitmap)) {}

CImage::CImage(CSharedGDIHandle &record) : m_record(&record) {
    // Balances the release in the destructor; without it the bitmap could be deleted under another
    // holder.
    AddSharedGDIHandleReference(record);
}

CImage::~CImage() {
    ReleaseSharedGDIHandle(m_record);
}

HBITMAP CImage::GetHandle() {
    return static_cast<HBITMAP>(m_record->handle);
}

HBITMAP CImage::GetHandle() const {
    return static_cast<HBITMAP>(m_record->handle);
}

Core::C2DSize &CImage::GetSize(Core::C2DSize &size) const {
    size = GetBitmapSize(GetHandle());
    return size;
}

int CImage::GetBitsPerPixel() const {
    return GetBitmapBitsPerPixel(GetHandle());
}

ISharedImage *CSharedImage::Share() {
    return new CSharedImage(*m_record);
}

ISharedImage *CSharedImage::Share() const {
    return new CSharedImage(*m_record);
}

int CSharedImage::GetShareCount() const {
    return m_record->count;
}

} // namespace Wexel::Graphics
