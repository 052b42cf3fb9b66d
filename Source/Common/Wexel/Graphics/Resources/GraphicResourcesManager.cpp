/*
 * Loads bitmaps and hit masks by path and caches them in two maps. The cache keeps one share of
 * each bitmap and hands callers a share of their own, which they delete. Masked pictures and mouse
 * masks are built from bitmaps fetched through GetBitmap, so their sources are cached as well.
 * Purge drops entries that only the cache still holds, or the whole cache. LoadSharedBitmap and
 * LoadMaskedBitmap go past the cache and read the files each time.
 */
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"

#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/BitmapFile.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"

#include <memory>

namespace Wexel::Graphics {

namespace {

ISharedBitmap *ShareOf(ISharedBitmap *bitmap) {
    return bitmap ? bitmap->Share() : nullptr;
}

bool IsEmpty(const char *path) {
    return !path || !*path;
}

} // namespace

CGraphicResourcesManager::~CGraphicResourcesManager() {
    Purge(true);
}

ISharedBitmap *CGraphicResourcesManager::Find(const Core::CString &key, bool *hasAlpha, bool &found) const {
    auto entry = m_bitmaps.find(key);
    // found is separate from the result because an entry may hold null for a picture that failed
    // to load; the caller must then not try again.
    found = entry != m_bitmaps.end();
    if (!found || !entry->second.bitmap)
        return nullptr;
    if (hasAlpha)
        *hasAlpha = entry->second.hasAlpha;
    return entry->second.bitmap->Share();
}

ISharedBitmap *CGraphicResourcesManager::GetBitmap(const char *path, bool *hasAlpha) {
    if (hasAlpha)
        *hasAlpha = false;
    if (IsEmpty(path))
        return nullptr;
    const Core::CString key(path);
    bool found;
    ISharedBitmap *cached = Find(key, hasAlpha, found);
    if (found)
        return cached;
    bool flag = false;
    ISharedBitmap *result = LoadSharedBitmap(path, &flag);
    // A failed load is stored as null, so the file is not read again until Purge(true): a partial
    // purge keeps null entries.
    m_bitmaps.emplace(key, CBitmapEntry{ShareOf(result), result && flag});
    if (hasAlpha)
        *hasAlpha = result && flag;
    return result;
}

ISharedBitmap *CGraphicResourcesManager::GetMaskedBitmap(const char *imagePath, const char *maskPath, bool *hasAlpha) {
    if (IsEmpty(maskPath))
        return GetBitmap(imagePath, hasAlpha);
    if (IsEmpty(imagePath))
        return nullptr;
    Core::CString key(imagePath);
    // The separator uses characters that Windows file names cannot contain, so the joined key does
    // not clash with a plain path in the same map: "a.png" and "b.png" give "a.png<+>b.png".
    key.Append("<+>");
    key.Append(maskPath);
    bool found;
    ISharedBitmap *cached = Find(key, hasAlpha, found);
    if (found)
        return cached;
    bool flag = false;
    std::unique_ptr<ISharedBitmap> image{GetBitmap(imagePath, &flag)};
    if (!image) {
        // A missing image is remembered under the joined key too, before the mask is even looked
        // at.
        m_bitmaps.emplace(key, CBitmapEntry{nullptr, flag});
        if (hasAlpha)
            *hasAlpha = flag;
        return nullptr;
    }
    std::unique_ptr<ISharedBitmap> mask{GetBitmap(maskPath)};
    ISharedBitmap *result;
    if (mask) {
        result = ApplyMask(*image, *mask);
        flag = true;
        // The map takes a second share; the first goes to the caller. A masked picture counts as
        // having alpha whatever the image had.
        m_bitmaps.emplace(key, CBitmapEntry{result->Share(), true});
    } else {
        // Without a mask the plain image is returned with its own alpha flag. Nothing is stored
        // under the joined key, but later calls still find both paths in the cache.
        result = image.release();
    }
    if (hasAlpha)
        *hasAlpha = flag;
    return result;
}

ISharedBitmap *CGraphicResourcesManager::GetMouseMask(const char *maskPath) {
    if (IsEmpty(maskPath))
        return nullptr;
    const Core::CString key(maskPath);
    auto entry = m_masks.find(key);
    if (entry != m_masks.end())
        return ShareOf(entry->second);
    std::unique_ptr<ISharedBitmap> bitmap{GetBitmap(maskPath)};
    // No mask entry is made, yet GetBitmap has noted the failure, so the next call does not read
    // the file either.
    if (!bitmap)
        return nullptr;
    Core::C2DSize size;
    auto *mask = new CDIBBitmap(bitmap->GetSize(size), 1);
    DrawBitmapOnBitmap(*bitmap, *mask, Core::C2DPoint());
    m_masks.emplace(key, mask->Share());
    return mask;
}

ISharedBitmap *CGraphicResourcesManager::GetAlphaMouseMask(const char *imagePath) {
    if (IsEmpty(imagePath))
        return nullptr;
    Core::CString key(imagePath);
    // Both kinds of mask share one map; the suffix keeps a picture's alpha mask apart from a mouse
    // mask of the same path.
    key.Append(":alpha");
    auto entry = m_masks.find(key);
    if (entry != m_masks.end())
        return ShareOf(entry->second);
    bool flag = false;
    std::unique_ptr<ISharedBitmap> bitmap{GetBitmap(imagePath, &flag)};
    // A picture without alpha gets no mask, and null is returned as for a failed load. This is not
    // stored in m_masks, so it is decided anew from the cached flag on each call.
    if (!bitmap || !flag)
        return nullptr;
    ISharedBitmap *mask = CreateAlphaMask(*bitmap);
    m_masks.emplace(key, mask->Share());
    return mask;
}

void CGraphicResourcesManager::Purge(bool all) {
    for (auto entry = m_masks.begin(); entry != m_masks.end();) {
        // A share count of 1 means that only the cache still holds the bitmap.
        if (all || (entry->second && entry->second->GetShareCount() == 1)) {
            delete entry->second;
            // erase returns the entry after the removed one, so the loop goes on from a valid
            // iterator and does not step forward itself.
            entry = m_masks.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto entry = m_bitmaps.begin(); entry != m_bitmaps.end();) {
        ISharedBitmap *bitmap = entry->second.bitmap;
        if (all || (bitmap && bitmap->GetShareCount() == 1)) {
            delete bitmap;
            entry = m_bitmaps.erase(entry);
        } else {
            ++entry;
        }
    }
}

ISharedBitmap *CGraphicResourcesManager::LoadSharedBitmap(const char *path, bool *hasAlpha) {
    HBITMAP__ *bitmap = LoadBitmapFile(path, hasAlpha);
    return bitmap ? new CSharedBitmap(bitmap) : nullptr;
}

ISharedBitmap *CGraphicResourcesManager::LoadMaskedBitmap(const char *imagePath, const char *maskPath,
                                                          bool *hasAlpha) {
    bool flag = false;
    std::unique_ptr<ISharedBitmap> image{LoadSharedBitmap(imagePath, &flag)};
    if (hasAlpha)
        *hasAlpha = image && flag;
    if (!image)
        return nullptr;
    std::unique_ptr<ISharedBitmap> mask{LoadSharedBitmap(maskPath)};
    // A mask that fails to load leaves the image as it is, with hasAlpha already set from the
    // image alone.
    if (!mask)
        return image.release();
    if (hasAlpha)
        *hasAlpha = true;
    // The result is made before image and mask go out of scope and are freed.
    return ApplyMask(*image, *mask);
}

} // namespace Wexel::Graphics
