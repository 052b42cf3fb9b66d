#pragma once

#include "Wexel/Graphics/Fonts/FontDescription.h"

#include <boost/unordered_map.hpp>



namespace Wexel::Graphics {

struct CSharedGDIHandle;
class IFont;

// Keeps one GDI font per distinct description and counts its users: the shared fonts acquire and
// release through it. GUI thread only.
class CFontManager {
public:
    CFontManager() = default;
    CFontManager(const CFontManager &) = delete;
    CFontManager &operator=(const CFontManager &) = delete;
    // Deletes the GDI fonts still held: nothing can give them back once the manager is gone.
    virtual ~CFontManager();

    // The description's GDI font, made on its first acquisition (null when GDI refuses it).
    virtual HFONT__ *Acquire(const IFontDescription &description);
    // One user less; the last one deletes the GDI font. An unknown description is ignored.
    virtual void Release(const IFontDescription &description);

    int GetFontCount() const { return static_cast<int>(m_fonts.size()); }
    // Users of the description's GDI font (0 when there is none).
    int GetUserCount(const IFontDescription &description) const;

private:
    struct CHash {
        std::size_t operator()(const CFontDescription &key) const {
            return static_cast<std::size_t>(HashFontDescription(key));
        }
    };
    struct CEquals {
        bool operator()(const CFontDescription &a, const CFontDescription &b) const {
            return EqualFontDescriptions(a, b);
        }
    };
    boost::unordered_map<CFontDescription, CSharedGDIHandle *, CHash, CEquals> m_fonts;
};

// The process's font manager, made on first use.
CFontManager &GetFontManager();
// The shared font of the system's default GUI font, whose GDI font exists from the first call on.
IFont &GetDefaultFont();

} // namespace Wexel::Graphics
