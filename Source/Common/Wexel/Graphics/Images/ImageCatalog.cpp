/*
 * Keeps a row of owned picture elements and forwards drawing, hit tests and size queries to the
 * one at a given index. A slot is null or points to an element, which holds its own shares of
 * picture and mask. Most reads go through At, which turns a bad index into null, so that bad and
 * empty slots behave alike. The two kinds of element differ in how they pass the opacity on and in
 * whether they count as transparent.
 */
#include "Wexel/Graphics/Images/ImageCatalog.h"

#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"

#include <algorithm>

namespace Wexel::Graphics {

CImageElement::CImageElement(const ISharedBitmap &image, const ISharedBitmap *mouseMask)
    : m_image(image.Share()), m_mouseMask(mouseMask ? mouseMask->Share() : nullptr) {}

CImageElement::~CImageElement() {
    delete m_mouseMask;
    delete m_image;
}

void CNormalImageElement::DrawPart(IDrawSurface &surface, const Core::C2DRectangle &part,
                                   const Core::C2DPoint &position, double opacity) {
    DrawBitmapRect(GetImage(), surface, part, position, opacity);
}

void CNormalImageElement::Draw(IDrawSurface &surface, const Core::C2DPoint &position, double opacity) {
    DrawBitmap(GetImage(), surface, position, opacity);
}

// Adding 0.5 before the truncation rounds to nearest: alpha 255 at opacity 0.5 gives 127.5 + 0.5 =
// 128. The opacity must lie within 0 to 1, or the result may not fit in eight bits.
uint8_t CAlphaImageElement::AlphaFor(double opacity) const {
    return static_cast<uint8_t>(static_cast<int>(m_alpha * opacity + 0.5));
}

void CAlphaImageElement::DrawPart(IDrawSurface &surface, const Core::C2DRectangle &part, const Core::C2DPoint &position,
                                  double opacity) {
    DrawBitmapRectWithAlpha(GetImage(), surface, part, position, AlphaFor(opacity));
}

void CAlphaImageElement::Draw(IDrawSurface &surface, const Core::C2DPoint &position, double opacity) {
    DrawBitmapWithAlpha(GetImage(), surface, position, AlphaFor(opacity));
}

CImageCatalog::CImageCatalog(int count) {
    m_slots.SetSize(count > 0 ? count : 0, false);
    // Null marks an empty slot. At and the destructor rely on it, since an unset pointer would be
    // used or deleted.
    for (int i = 0; i < m_slots.GetCount(); ++i)
        m_slots[i] = nullptr;
}

CImageCatalog::~CImageCatalog() {
    for (int i = 0; i < m_slots.GetCount(); ++i)
        delete m_slots[i];
}

CImageElement *CImageCatalog::At(int index) const {
    return index >= 0 && index < m_slots.GetCount() ? m_slots[index] : nullptr;
}

// The index must already be checked. The new element is built before this call and so takes its
// shares before the old one drops its own, which matters when a slot is set again with the bitmap
// that its own GetImage returned.
void CImageCatalog::Replace(int index, CImageElement *element) {
    delete m_slots[index];
    m_slots[index] = element;
}

void CImageCatalog::SetNormalImage(int index, const ISharedBitmap &image, const ISharedBitmap *mouseMask) {
    if (index >= 0 && index < m_slots.GetCount())
        Replace(index, new CNormalImageElement(image, mouseMask));
}

void CImageCatalog::SetAlphaImage(int index, const ISharedBitmap &image, const ISharedBitmap *mouseMask,
                                  uint8_t alpha) {
    if (index >= 0 && index < m_slots.GetCount())
        Replace(index, new CAlphaImageElement(image, mouseMask, alpha));
}

void CImageCatalog::Draw(int index, IDrawSurface &surface, const Core::C2DPoint &position, double opacity) {
    if (CImageElement *element = At(index))
        element->Draw(surface, position, opacity);
}

void CImageCatalog::DrawPart(int index, IDrawSurface &surface, const Core::C2DRectangle &part,
                             const Core::C2DPoint &position, double opacity) {
    if (CImageElement *element = At(index))
        element->DrawPart(surface, part, position, opacity);
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint &point, float threshold,
                            const Core::C2DPoint &origin) const {
    const CImageElement *element = At(index);
    if (!element)
        return false;
    // Moves the point into the picture's coordinates: (15, 12) with origin (10, 10) becomes (5,
    // 2).
    const Core::C2DPoint q(point.x - origin.x, point.y - origin.y);
    Core::C2DSize size;
    if (const ISharedBitmap *mask = element->GetMouseMask()) {
        mask->GetSize(size);
        // The mask's own size is the limit, not the picture's, and the pixel is read only after
        // this check. Right and bottom edges are outside: a mask 10 wide accepts x from 0 to 9.
        if (q.x < 0 || q.y < 0 || q.x >= size.width || q.y >= size.height)
            return false;
        const CRGBColor color = GetPixelColor(*mask, q);
        // Green counts twice, so the weights add up to 4 and the shift divides by 4: (100, 200,
        // 100) gives 600 >> 2 = 150, or about 0.59 after scaling. The comparison is strict, so a
        // black pixel misses even at threshold 0.
        const int grey = (color.r + 2 * color.g + color.b) >> 2;
        return float(grey) * (1.0f / 255.0f) > threshold;
    }
    element->GetImage().GetSize(size);
    return q.x >= 0 && q.y >= 0 && q.x < size.width && q.y < size.height;
}

bool CImageCatalog::IsTransparent(int index) const {
    const CImageElement *element = At(index);
    return !element || element->IsTransparent();
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const {
    Core::C2DSize size;
    if (const CImageElement *element = At(index))
        element->GetImage().GetSize(size);
    return size;
}

Core::C2DSize CImageCatalog::GetMaxImageSize() const {
    Core::C2DSize largest;
    for (int i = 0; i < m_slots.GetCount(); ++i) {
        // Slots of 10 x 40 and 30 x 20 give 30 x 40, a size that no single picture need have.
        const Core::C2DSize size = GetImageSize(i);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

ISharedBitmap &CImageCatalog::GetImage(int index) const {
    return At(index)->GetImage();
}

bool CImageCatalog::IsSameImage(int a, int b) const {
    const CImageElement *first = At(a);
    const CImageElement *second = At(b);
    return first && second && first->GetImage().GetHandle() == second->GetImage().GetHandle();
}

void CDynamicImageCatalog::SetCount(int count) {
    if (count < 0)
        count = 0;
    const int old = m_slots.GetCount();
    // The surplus elements are deleted before the vector shrinks, while their pointers can still
    // be read.
    for (int i = count; i < old; ++i)
        delete m_slots[i];
    m_slots.SetSize(count, false);
    for (int i = old; i < count; ++i)
        m_slots[i] = nullptr;
}

} // namespace Wexel::Graphics
