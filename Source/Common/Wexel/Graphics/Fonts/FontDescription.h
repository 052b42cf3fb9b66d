#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/EventProvider.h"

#include <cstdint>

namespace Wexel::Graphics {

// The description of a font, turned into a GDI font on demand.
class IFontDescription {
public:
    virtual void SetFaceName(const char *faceName) = 0;
    virtual const char *GetFaceName() const = 0;
    // Mode 1: the height is the character height (GDI's negative lfHeight); any other mode: the
    // cell height.
    virtual void SetHeight(int height, int heightMode) = 0;
    virtual int GetHeight() const = 0;
    virtual int GetHeightMode() const = 0;
    // 0 default, 1 antialiased, 2 ClearType, 3 not antialiased.
    virtual void SetQuality(int quality) = 0;
    virtual int GetQuality() const = 0;
    // GDI weights: 400 normal, 700 bold.
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    virtual bool IsStrikeOut() const = 0;
    virtual ~IFontDescription() = default;
};

// Equal face names (byte for byte) and the other seven fields equal.
bool EqualFontDescriptions(const IFontDescription &a, const IFontDescription &b);
// 64-bit FNV-1a of the face name alone: descriptions that differ only in size share a bucket.
uint64_t HashFontDescription(const IFontDescription &description);

// The observable description: every setter that really changes a field notifies the changed event
// once; setting what is already there notifies nothing. New: no face name, height 0 as a character
// height, antialiased, weight 400, no italic, underline or strike-out.
class CFontDescription : public virtual IFontDescription {
public:
    CFontDescription() = default;
    // Copies the fields; the listeners stay with the original.
    CFontDescription(const CFontDescription &other);
    explicit CFontDescription(const IFontDescription &other);
    CFontDescription &operator=(const CFontDescription &) = delete;
    ~CFontDescription() override = default;

    void SetFaceName(const char *faceName) override;
    const char *GetFaceName() const override { return m_faceName.GetCString(); }
    void SetHeight(int height, int heightMode) override;
    int GetHeight() const override { return m_height; }
    int GetHeightMode() const override { return m_heightMode; }
    void SetQuality(int quality) override;
    int GetQuality() const override { return m_quality; }
    void SetWeight(int weight) override;
    int GetWeight() const override { return m_weight; }
    void SetItalic(bool italic) override;
    bool IsItalic() const override { return m_italic; }
    void SetUnderline(bool underline) override;
    bool IsUnderline() const override { return m_underline; }
    void SetStrikeOut(bool strikeOut) override;
    bool IsStrikeOut() const override { return m_strikeOut; }

    // Copies every field and notifies once when any differs; an equal source changes nothing.
    virtual void Assign(const CFontDescription *other);
    virtual void Assign(const IFontDescription &other);
    void ResetToDefaults();

    Core::CEventProvider &GetChangedEvent() { return m_changed; }

private:
    Core::CString m_faceName;
    int m_height = 0;
    int m_quality = 1;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    int m_heightMode = 1;
    Core::CEventProvider m_changed;
};

} // namespace Wexel::Graphics
