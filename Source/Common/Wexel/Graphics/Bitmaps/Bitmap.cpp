/*
 * These bitmaps hold a counted record of a GDI handle and ask that handle afresh for size and
 * bits. Drawing goes through a cairo surface over the bitmap's own pixels; pixel access goes
 * straight to the bits or, failing that, through a memory device context. Sharing gives the same
 * record to another holder, while SetHandle swaps the record of one holder only. Bits and pixel
 * accesses taken before such a swap still refer to the old bitmap.
 */
#include "Wexel/Graphics/Bitmaps/Bitmap.h"

#include "Wexel/Graphics/Bitmaps/DCPixelAccess.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Drawing/GDIRoutines.h"
#include "Wexel/Graphics/GDI/SharedGDIHandle.h"
#include "Wexel/Graphics/Images/Image.h"

#include <cairo.h>
#include <windows.h>

#include <cstring>

namespace Wexel::Graphics {

namespace {

// Reads and writes a section without a direct layout through a memory device context that holds
// it while the access lives.
class CSysBitmapPixelAccess : public CPixelAccess {
public:
    // GDI lets a bitmap be selected into only one device context at a time, so two accesses of
    // this kind to one bitmap cannot work side by side.
    explicit CSysBitmapPixelAccess(const IBitmap &bitmap) : CPixelAccess(nullptr) {
        if (HBITMAP handle = bitmap.GetHandle()) {
            m_dc = CreateCompatibleDC(nullptr);
            if (m_dc)
                m_previous = SelectObject(m_dc, handle);
        }
    }
    ~CSysBitmapPixelAccess() override {
        if (m_dc) {
            // GDI does not delete a bitmap that is still selected, so the previous object goes
            // back in before the context is given up.
            SelectObject(m_dc, m_previous);
            ReleaseDeviceContext(m_dc);
        }
    }

private:
    HGDIOBJ m_previous = nullptr;
};

} // namespace

CRGBColor &CPixelAccess::GetPixel(const Core::C2DPoint &point, CRGBColor &color) const {
    // A point outside the bitmap gives CLR_INVALID, whose colour bytes are all 255, so it reads as
    // white.
    const COLORREF value = ::GetPixel(m_dc, point.x, point.y);
    color = CRGBColor(GetRValue(value), GetGValue(value), GetBValue(value));
    return color;
}

void CPixelAccess::SetPixel(const Core::C2DPoint &point, const CRGBColor &color) {
    ::SetPixel(m_dc, point.x, point.y, RGB(color.r, color.g, color.b));
}

CBitmap::CBitmap(HBITMAP bitmap) : m_record(NewSharedGDIHandle(bitmap)) {}

CBitmap::CBitmap(CSharedGDIHandle &record) : m_record(&record) {
    // Balances the release in the destructor.
    AddSharedGDIHandleReference(record);
}

CBitmap::~CBitmap() {
    ReleaseSharedGDIHandle(m_record);
}

HBITMAP CBitmap::GetHandle() const {
    return static_cast<HBITMAP>(m_record->handle);
}

Core::C2DSize &CBitmap::GetSize(Core::C2DSize &size) const {
    size = GetBitmapSize(GetHandle());
    return size;
}

int CBitmap::GetBitsPerPixel() const {
    return GetBitmapBitsPerPixel(GetHandle());
}

void *CBitmap::GetBits() {
    return GetBitmapBits(GetHandle());
}

const void *CBitmap::GetBits() const {
    return GetBitmapBits(GetHandle());
}

IDrawSurface *CBitmap::CreateDrawSurface(Runtime::IDynamicObject *reference) const {
    return const_cast<CBitmap *>(this)->CreateDrawSurface(reference);
}

IDrawSurface *CBitmap::CreateDrawSurface(Runtime::IDynamicObject *) {
    cairo_surface_t *surface = CreateCairoSurfaceForBitmapDrawing(*this);
    if (!surface)
        return nullptr;
    IDrawSurface *result = nullptr;
    cairo_t *context = cairo_create(surface);
    // cairo_create reports failure through the status, not through a null pointer.
    if (cairo_status(context) == CAIRO_STATUS_SUCCESS)
        result = new CairoDrawSurface(context);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return result;
}

void CBitmap::Clear() {
    void *bits = GetBits();
    if (!bits)
        return;
    Core::C2DSize size;
    GetSize(size);
    const int64_t bytes = GetDIBBytes(GetBitsPerPixel(), size.width, size.height);
    // The test above keeps a negative count from becoming a huge size_t.
    if (bytes > 0)
        std::memset(bits, 0, static_cast<size_t>(bytes));
}

ISharedImage *CBitmap::CreateImage() const {
    return new CSharedImage(*m_record);
}

IRGBPixelAccess *CBitmap::CreatePixelAccess() const {
    return const_cast<CBitmap *>(this)->CreatePixelAccess();
}

IRGBPixelAccess *CBitmap::CreatePixelAccess() {
    void *bits = GetBits();
    if (!bits)
        return nullptr;
    Core::C2DSize size;
    GetSize(size);
    if (IRGBPixelAccess *direct =
            CreateDIBPixelAccess(bits, GetBitsPerPixel(), size.width))
        return direct;
    return new CSysBitmapPixelAccess(*this);
}

void CBitmap::SetHandle(HBITMAP bitmap) {
    // The release may delete the old bitmap, so the new handle must not be the one already held.
    ReleaseSharedGDIHandle(m_record);
    m_record = NewSharedGDIHandle(bitmap);
}

// Both holders see the same pixels: drawing on one shows in the other until either gets a new
// handle.
ISharedBitmap *CSharedBitmap::Share() const {
    return new CSharedBitmap(GetRecord());
}

ISharedBitmap *CSharedBitmap::Share() {
    return new CSharedBitmap(GetRecord());
}

int CSharedBitmap::GetShareCount() const {
    return GetRecord().count;
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize &size, int bitsPerPixel)
    : CSharedBitmap(CreateTopDownDIB(size, bitsPerPixel)), m_bitsPerPixel(bitsPerPixel) {}

int CDIBBitmap::GetBitsPerPixel() const {
    // The depth is remembered while there is a handle, so a 32-bit bitmap set to 0 x 0 and later
    // to 10 x 5 is 32-bit again.
    if (GetHandle())
        m_bitsPerPixel = CSharedBitmap::GetBitsPerPixel();
    return m_bitsPerPixel;
}

void CDIBBitmap::SetSize(const Core::C2DSize &size) {
    Core::C2DSize current;
    // An unchanged size keeps the pixels; another size starts a new section, and nothing is copied
    // over.
    if (GetSize(current) == size)
        return;
    HBITMAP section = nullptr;
    if (size.width > 0 && size.height > 0)
        section = CreateTopDownDIB(size, GetBitsPerPixel());
    SetHandle(section);
}

} // namespace Wexel::Graphics
