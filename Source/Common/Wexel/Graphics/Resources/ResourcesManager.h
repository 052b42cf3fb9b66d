#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"

#include <map>
#include <memory>

struct HFONT__;

namespace Wexel::Graphics {
class CFontManager;
class IFontDescription;
} // namespace Wexel::Graphics

namespace Wexel::GUI {

class CCursor;

// The process's resources: cursors by file name and the image cache. The skin widget purges it
// after every skin load, which lets go of the images no widget holds and of every cached cursor.
class CResourcesManager {
public:
    CResourcesManager() = default;
    CResourcesManager(const CResourcesManager &) = delete;
    CResourcesManager &operator=(const CResourcesManager &) = delete;
    virtual ~CResourcesManager();

    Graphics::CGraphicResourcesManager &GetGraphicResources() { return m_images; }
    // A clone of the cached cursor, owned by the caller; a file that fails is not remembered.
    CCursor *GetCursor(const char *fileName);
    // The image cache's purge, then every cached cursor whatever all says.
    void Purge(bool all);

    int GetCursorEntryCount() const { return static_cast<int>(m_cursors.size()); }

private:
    std::map<Core::CString, std::unique_ptr<CCursor>> m_cursors;
    Graphics::CGraphicResourcesManager m_images;
};

// The process-wide instance, made on first use.
CResourcesManager &GetResourcesManager();
Graphics::CFontManager &GetFontManager();
// The description of the default GUI font.
const Graphics::IFontDescription &GetDefaultFontDescription();
// The stock default GUI font (never deleted).
HFONT__ *GetDefaultGUIFontHandle();

} // namespace Wexel::GUI
