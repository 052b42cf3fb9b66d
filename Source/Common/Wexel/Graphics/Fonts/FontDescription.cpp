/*
 * Compares, hashes and edits the eight values that describe a font. Each setter returns early when
 * its value is already there and otherwise notifies as its last step, so a listener that reads the
 * description back sees the finished change. Equality and hashing read through the interface. The
 * hash uses the face name alone, so equal descriptions have equal hashes, as a hash map key needs.
 */
#include "Wexel/Graphics/Fonts/FontDescription.h"

#include "Wexel/Core/Containers/CStringHash.h"

#include <cstring>

namespace Wexel::Graphics {

bool EqualFontDescriptions(const IFontDescription &a, const IFontDescription &b) {
    return std::strcmp(a.GetFaceName(), b.GetFaceName()) == 0 && a.GetHeight() == b.GetHeight() &&
           a.GetHeightMode() == b.GetHeightMode() && a.GetQuality() == b.GetQuality() &&
           a.GetWeight() == b.GetWeight() && a.IsItalic() == b.IsItalic() && a.IsUnderline() == b.IsUnderline() &&
           a.IsStrikeOut() == b.IsStrikeOut();
}

uint64_t HashFontDescription(const IFontDescription &description) {
    return CoreUtilities::HashCString(description.GetFaceName());
}

CFontDescription::CFontDescription(const CFontDescription &other)
    : IFontDescription(), m_faceName(other.m_faceName), m_height(other.m_height), m_quality(other.m_quality),
      m_weight(other.m_weight), m_italic(other.m_italic), m_underline(other.m_underline),
      m_strikeOut(other.m_strikeOut), m_heightMode(other.m_heightMode) {}

CFontDescription::CFontDescription(const IFontDescription &other) {
    // The fields already hold their defaults here, so a source equal to them ends in Assign's
    // early return. No listener can be attached yet.
    Assign(other);
}

void CFontDescription::SetFaceName(const char *faceName) {
    // Null is stored as the empty name, so clearing an already empty name with null notifies
    // nobody.
    const char *name = faceName ? faceName : "";
    if (m_faceName == name)
        return;
    m_faceName = name;
    m_changed.Notify();
}

// Height and mode change as a pair: SetHeight(12, 0) on a new description alters both, yet
// notifies once.
void CFontDescription::SetHeight(int height, int heightMode) {
    if (m_height == height && m_heightMode == heightMode)
        return;
    m_height = height;
    m_heightMode = heightMode;
    m_changed.Notify();
}

void CFontDescription::SetQuality(int quality) {
    if (m_quality == quality)
        return;
    m_quality = quality;
    m_changed.Notify();
}

void CFontDescription::SetWeight(int weight) {
    if (m_weight == weight)
        return;
    m_weight = weight;
    m_changed.Notify();
}

void CFontDescription::SetItalic(bool italic) {
    if (m_italic == italic)
        return;
    m_italic = italic;
    m_changed.Notify();
}

void CFontDescription::SetUnderline(bool underline) {
    if (m_underline == underline)
        return;
    m_underline = underline;
    m_changed.Notify();
}

void CFontDescription::SetStrikeOut(bool strikeOut) {
    if (m_strikeOut == strikeOut)
        return;
    m_strikeOut = strikeOut;
    m_changed.Notify();
}

void CFontDescription::Assign(const CFontDescription *other) {
    Assign(static_cast<const IFontDescription &>(*other));
}

void CFontDescription::Assign(const IFontDescription &other) {
    // Assigning a description to itself also ends here, before its own name is copied over itself.
    if (EqualFontDescriptions(*this, other))
        return;
    // The fields are written directly, because going through the seven setters could notify seven
    // times and show listeners a half-copied description.
    m_faceName = other.GetFaceName();
    m_height = other.GetHeight();
    m_heightMode = other.GetHeightMode();
    m_quality = other.GetQuality();
    m_weight = other.GetWeight();
    m_italic = other.IsItalic();
    m_underline = other.IsUnderline();
    m_strikeOut = other.IsStrikeOut();
    m_changed.Notify();
}

void CFontDescription::ResetToDefaults() {
    // Listeners stay attached and hear of the reset once, if any field differed.
    Assign(CFontDescription());
}

} // namespace Wexel::Graphics
