#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"

#include <map>
#include <memory>
#include <mutex>

struct HFONT__;

namespace Wexel::Graphics {
class CFontManager;
class IFontDescription;
} // namespace Wexel::Graphics

namespace Wexel::GUI {

class CCursor;

// The process's resources: cursors by file name and an image cache per GUI thread. The skin
// widget purges it after every skin load, which lets go of the images no widget of its thread
// holds and of every cached cursor. Two plug-in instances may run their editors on two GUI
// threads: the shares of a cached image are counted without a lock, so no image is shared between
// threads, and the cursors and the table of caches are kept under a lock.
class CResourcesManager {
public:
    CResourcesManager() = default;
    CResourcesManager(const CResourcesManager &) = delete;
    CResourcesManager &operator=(const CResourcesManager &) = delete;
    virtual ~CResourcesManager();

    // The calling thread's image cache, made on its first use; only that thread uses it.
    Graphics::CGraphicResourcesManager &GetGraphicResources();
    // A clone of the cached cursor, owned by the caller; a file that fails is not remembered.
    CCursor *GetCursor(const char *fileName);
    // The calling thread's image cache's purge (every thread's when all is set), then every cached
    // cursor whatever all says.
    void Purge(bool all);

    int GetCursorEntryCount() const;

private:
    mutable std::mutex m_lock;
    std::map<Core::CString, std::unique_ptr<CCursor>> m_cursors;
    std::map<unsigned long, std::unique_ptr<Graphics::CGraphicResourcesManager>> m_images;
};

// The process-wide instance, made on first use.
CResourcesManager &GetResourcesManager();
Graphics::CFontManager &GetFontManager();
// The description of the default GUI font.
const Graphics::IFontDescription &GetDefaultFontDescription();
// The stock default GUI font (never deleted).
HFONT__ *GetDefaultGUIFontHandle();

} // namespace Wexel::GUI
