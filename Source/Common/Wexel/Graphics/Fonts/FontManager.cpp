/*
 * Hands out GDI fonts through a map from description to counted record. Acquire adds a reference
 * to a matching record or creates the font with a count of 1, and each Release must name an equal
 * description to find that record again. The default font takes the manager as a constructor
 * argument, so the manager is built first and destroyed last, after the font has released through
 * it.
 */
#include "Wexel/Graphics/Fonts/FontManager.h"

#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/Graphics/GDI/SharedGDIHandle.h"

#include <windows.h>

namespace Wexel::Graphics {

CFontManager::~CFontManager() {
    for (auto &entry : m_fonts) {
        CSharedGDIHandle *record = entry.second;
        // Forcing the count to 1 makes the single release below reach zero, however many users
        // remain.
        record->count = 1;
        ReleaseSharedGDIHandle(record);
    }
    m_fonts.clear();
}

HFONT CFontManager::Acquire(const IFontDescription &description) {
    const CFontDescription key(description);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) {
        AddSharedGDIHandleReference(*found->second);
        return static_cast<HFONT>(found->second->handle);
    }
    HFONT font = CFont(key).Detach();
    m_fonts.emplace(key, NewSharedGDIHandle(font));
    return font;
}

void CFontManager::Release(const IFontDescription &description) {
    const CFontDescription key(description);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
        return;
    CSharedGDIHandle *record = found->second;
    // At a count of 1 the release below frees the record, so the map entry must go first or it
    // would keep a dangling pointer.
    if (record->count == 1)
        m_fonts.erase(found);
    ReleaseSharedGDIHandle(record);
}

int CFontManager::GetUserCount(const IFontDescription &description) const {
    auto found = m_fonts.find(CFontDescription(description));
    return found == m_fonts.end() ? 0 : found->second->count;
}

namespace {

// A stock object is only read, never deleted.
CFontDescription DescribeStockFont(int stockFont) {
    CFontDescription description;
    FillDescriptionFromFont(static_cast<HFONT>(GetStockObject(stockFont)), description);
    return description;
}

} // namespace

CFontManager &GetFontManager() {
    static CFontManager manager;
    return manager;
}

IFont &GetDefaultFont() {
    static CSharedFont font(GetFontManager(), DescribeStockFont(DEFAULT_GUI_FONT));
    // The static initialiser runs GetHandle once, on the first call.
    static HFONT handle = font.GetHandle();
    (void)handle;
    return font;
}

} // namespace Wexel::Graphics
