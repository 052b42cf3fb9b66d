#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"

struct HDC__;
struct HFONT__;

namespace Wexel::Graphics {

class IFontDescription;

// A font: its description and the GDI font made from it when it is out of date.
class IFont {
public:
    virtual const IFontDescription &GetDescription() const = 0;
    // Changing the description makes the font out of date.
    virtual IFontDescription &GetDescription() = 0;
    // The character height in pixels for the device context.
    virtual double GetPixelHeight(HDC__ *dc) = 0;
    // Same class, same description; owned by the caller.
    virtual IFont *Clone() const = 0;
    // Made when out of date.
    virtual HFONT__ *GetHandle() = 0;
    virtual HFONT__ *GetHandle() const = 0;
    virtual ~IFont() = default;
};

// A font with a GDI font of its own, deleted with it.
class CFont : public virtual IFont {
public:
    explicit CFont(const IFontDescription &description);
    // Takes the GDI font (deleted with this object) and reads its description from it.
    explicit CFont(HFONT__ *font);
    CFont(const CFont &other);
    CFont &operator=(const CFont &) = delete;
    ~CFont() override;

    const IFontDescription &GetDescription() const override { return m_description; }
    IFontDescription &GetDescription() override { return m_description; }
    double GetPixelHeight(HDC__ *dc) override;
    IFont *Clone() const override;
    HFONT__ *GetHandle() override;
    HFONT__ *GetHandle() const override;

    virtual void CopyFrom(const CFont &other);
    virtual void CopyFrom(const IFont &other);
    // Deletes the current GDI font and takes this one; the description follows it.
    virtual void Attach(HFONT__ *font);
    // Hands the GDI font (made now when needed) to the caller and forgets it: until the description
    // changes, GetHandle then gives null.
    virtual HFONT__ *Detach();

private:
    void MarkOutOfDate() { m_outOfDate = true; }

    mutable HFONT__ *m_font = nullptr;
    mutable bool m_outOfDate = true;
    Core::TCommand<CFont> m_listener{this, &CFont::MarkOutOfDate};
    CFontDescription m_description;
};

// The GDI font of a description, owned by the caller; null when GDI refuses it. LOGFONTA: the face
// name cut to 31 characters, lfHeight negative for a character height, the quality mapped, the ANSI
// character set.
HFONT__ *CreateFontFromDescription(const IFontDescription &description);
// Reads a GDI font's LOGFONTA into the description.
void FillDescriptionFromFont(HFONT__ *font, IFontDescription &description);
// The character height in pixels: -lfHeight for a character height, else the cell height less the
// internal leading as the device measures it. 0 for a null font.
double GetFontPixelHeight(HFONT__ *font, HDC__ *dc);
// A font file's faces for this process only (a skin's LOAD_FONT), and their removal; true when the
// system took the change. Either can change the font a face name gives, so the character heights
// measured so far are forgotten: every font is added and removed through these.
bool AddPrivateFontFile(const char *path);
bool RemovePrivateFontFile(const char *path);

} // namespace Wexel::Graphics
