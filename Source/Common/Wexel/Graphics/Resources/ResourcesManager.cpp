#include "Wexel/Graphics/Resources/ResourcesManager.h"

#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Resources/Cursor.h"

#include <windows.h>

namespace Wexel::GUI {

CResourcesManager::~CResourcesManager() {
    Purge(true);
}

CCursor *CResourcesManager::GetCursor(const char *fileName) {
    if (!fileName || !*fileName)
        return nullptr;
    const Core::CString key(fileName);
    auto found = m_cursors.find(key);
    if (found != m_cursors.end())
        return found->second->Clone();
    CCursor *cursor = CreateCursorFromFile(fileName);
    if (cursor)
        m_cursors.emplace(key, std::unique_ptr<CCursor>(cursor->Clone()));
    return cursor;
}

void CResourcesManager::Purge(bool all) {
    m_images.Purge(all);
    m_cursors.clear();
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
