#pragma once

#include "Wexel/Graphics/Fonts/Font.h"

namespace Wexel::Graphics {

class CFontManager;

// A font whose GDI font comes from a font manager, shared with every other shared font of an equal
// description. A description change takes effect at the next GetHandle, which gives the old GDI
// font back under the description it was taken with.
class CSharedFont : public virtual IFont {
public:
    explicit CSharedFont(CFontManager &manager);
    CSharedFont(CFontManager &manager, const IFontDescription &description);
    CSharedFont(const CSharedFont &other);
    CSharedFont &operator=(const CSharedFont &) = delete;
    ~CSharedFont() override;

    const IFontDescription &GetDescription() const override { return m_description; }
    IFontDescription &GetDescription() override { return m_description; }
    double GetPixelHeight(HDC__ *dc) override;
    IFont *Clone() const override;
    HFONT__ *GetHandle() override;
    HFONT__ *GetHandle() const override;

    virtual void CopyFrom(const IFont &other);
    virtual void SetDescription(const IFontDescription &description);
    virtual void CopyFrom(const CSharedFont &other);

private:
    void MarkOutOfDate() { m_outOfDate = true; }

    CFontManager *m_manager;
    mutable HFONT__ *m_font = nullptr;
    mutable bool m_outOfDate = true;
    Core::TCommand<CSharedFont> m_listener{this, &CSharedFont::MarkOutOfDate};
    CFontDescription m_description;
    // The description the held GDI font was acquired under, which its release must name.
    mutable CFontDescription m_acquiredDescription;
};

} // namespace Wexel::Graphics
