/*
 * Hands out image caches and cursors from two maps guarded by one mutex. Each thread finds its own
 * image cache by its thread id, so the lock covers the lookup and not the later use of the cache.
 * Cursors are shared by all threads, and the map's own copy never leaves it. Purge takes the same
 * lock, which is not recursive, so it must not be called with the lock held.
 */
#include "Wexel/Graphics/Resources/ResourcesManager.h"

#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Resources/Cursor.h"

#include <windows.h>

namespace Wexel::GUI {

CResourcesManager::~CResourcesManager() {
    Purge(true);
}

Graphics::CGraphicResourcesManager &CResourcesManager::GetGraphicResources() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::unique_ptr<Graphics::CGraphicResourcesManager> &cache = m_images[GetCurrentThreadId()];
    if (!cache)
        cache = std::make_unique<Graphics::CGraphicResourcesManager>();
    // The reference stays valid after the lock is released: entries are not erased before the
    // manager's destruction, and another thread's insertion does not move the cache behind its
    // unique_ptr.
    return *cache;
}

CCursor *CResourcesManager::GetCursor(const char *fileName) {
    if (!fileName || !*fileName)
        return nullptr;
    std::lock_guard<std::mutex> guard(m_lock);
    const Core::CString key(fileName);
    auto found = m_cursors.find(key);
    if (found != m_cursors.end())
        return found->second->Clone();
    CCursor *cursor = CreateCursorFromFile(fileName);
    // The map keeps a clone and the caller gets the original, so each side deletes its own object.
    if (cursor)
        m_cursors.emplace(key, std::unique_ptr<CCursor>(cursor->Clone()));
    return cursor;
}

void CResourcesManager::Purge(bool all) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (all) {
        for (auto &cache : m_images)
            cache.second->Purge(true);
    } else if (auto own = m_images.find(GetCurrentThreadId()); own != m_images.end()) {
        own->second->Purge(false);
    }
    m_cursors.clear();
}

int CResourcesManager::GetCursorEntryCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_cursors.size());
}

CResourcesManager &GetResourcesManager() {
    static CResourcesManager manager;
    return manager;
}

Graphics::CFontManager &GetFontManager() {
    return Graphics::GetFontManager();
}

const Graphics::IFontDescription &GetDefaultFontDescription() {
    return Graphics::GetDefaultFont().GetDescription();
}

HFONT GetDefaultGUIFontHandle() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace Wexel::GUI
