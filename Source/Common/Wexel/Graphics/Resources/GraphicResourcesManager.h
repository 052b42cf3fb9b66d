#pragma once

#include "Wexel/Core/Containers/CStringHash.h"
#include "Wexel/Core/Containers/String.h"

#include <boost/unordered_map.hpp>

namespace Wexel::Graphics {

class ISharedBitmap;

// The image cache: bitmaps by file path (with their alpha flag), pictures combined with a mask file,
// and the 1-bit mouse masks of hit tests, each file loaded once and shared. Every bitmap returned is
// a new share owned by the caller; the cache keeps one of its own, so a share count of 1 means only
// the cache holds it. A file that failed to load is remembered and not tried again until a full
// purge. GUI thread only.
class CGraphicResourcesManager {
public:
    CGraphicResourcesManager() = default;
    CGraphicResourcesManager(const CGraphicResourcesManager &) = delete;
    CGraphicResourcesManager &operator=(const CGraphicResourcesManager &) = delete;
    virtual ~CGraphicResourcesManager();

    // hasAlpha (may be null) is set false first. Null for an empty path or a file that fails.
    ISharedBitmap *GetBitmap(const char *path, bool *hasAlpha = nullptr);
    // The picture with the mask's grey as its alpha (hasAlpha then true); the plain picture with its
    // own flag when the mask file fails, and GetBitmap for an empty mask path.
    ISharedBitmap *GetMaskedBitmap(const char *imagePath, const char *maskPath, bool *hasAlpha = nullptr);
    // A 1-bit copy of the file's picture.
    ISharedBitmap *GetMouseMask(const char *maskPath);
    // A 1-bit mask of where the picture is opaque; null (and nothing cached) for a picture without
    // alpha.
    ISharedBitmap *GetAlphaMouseMask(const char *imagePath);
    // all: everything, remembered failures too. Otherwise only the bitmaps that nothing outside the
    // cache holds any more.
    void Purge(bool all);

    // Uncached loads.
    static ISharedBitmap *LoadSharedBitmap(const char *path, bool *hasAlpha = nullptr);
    static ISharedBitmap *LoadMaskedBitmap(const char *imagePath, const char *maskPath, bool *hasAlpha = nullptr);

    int GetBitmapEntryCount() const { return static_cast<int>(m_bitmaps.size()); }
    int GetMaskEntryCount() const { return static_cast<int>(m_masks.size()); }

private:
    struct CKeyHash {
        std::size_t operator()(const Core::CString &key) const {
            return static_cast<std::size_t>(CoreUtilities::HashCString(key.GetCString()));
        }
    };
    struct CBitmapEntry {
        ISharedBitmap *bitmap;
        bool hasAlpha;
    };

    ISharedBitmap *Find(const Core::CString &key, bool *hasAlpha, bool &found) const;

    boost::unordered_map<Core::CString, ISharedBitmap *, CKeyHash> m_masks;
    boost::unordered_map<Core::CString, CBitmapEntry, CKeyHash> m_bitmaps;
};

} // namespace Wexel::Graphics
