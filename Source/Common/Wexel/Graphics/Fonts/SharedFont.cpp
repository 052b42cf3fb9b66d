/*
 * Lends out a GDI font that follows an editable description. An edit fires the changed event,
 * whose listener only sets the out-of-date flag; the next GetHandle swaps the font, so several
 * edits in a row cost one swap. Each instance attaches its own listener in its constructor, copies
 * included, and a copy starts without a font and acquires its own reference on first use.
 */
#include "Wexel/Graphics/Fonts/SharedFont.h"

#include "Wexel/Graphics/Fonts/FontManager.h"

namespace Wexel::Graphics {

CSharedFont::CSharedFont(CFontManager &manager) : m_manager(&manager) {
    m_description.GetChangedEvent().AddListener(m_listener);
}

CSharedFont::CSharedFont(CFontManager &manager, const IFontDescription &description)
    : m_manager(&manager), m_description(description) {
    m_description.GetChangedEvent().AddListener(m_listener);
}

CSharedFont::CSharedFont(const CSharedFont &other)
    : IFont(), m_manager(other.m_manager), m_description(other.m_description) {
    m_description.GetChangedEvent().AddListener(m_listener);
}

CSharedFont::~CSharedFont() {
    // A font whose handle was never taken holds no reference to give back.
    if (m_font)
        m_manager->Release(m_acquiredDescription);
    m_description.GetChangedEvent().RemoveListener(m_listener);
}

double CSharedFont::GetPixelHeight(HDC dc) {
    return GetFontPixelHeight(GetHandle(), dc);
}

IFont *CSharedFont::Clone() const {
    return new CSharedFont(*this);
}

HFONT CSharedFont::GetHandle() {
    return static_cast<const CSharedFont &>(*this).GetHandle();
}

HFONT CSharedFont::GetHandle() const {
    if (m_outOfDate) {
        // The release may delete the old GDI font, so callers must not keep an earlier handle
        // across a description change.
        if (m_font)
            m_manager->Release(m_acquiredDescription);
        m_font = m_manager->Acquire(m_description);
        m_acquiredDescription.Assign(m_description);
        m_outOfDate = false;
    }
    return m_font;
}

void CSharedFont::CopyFrom(const IFont &other) {
    m_description.Assign(other.GetDescription());
}

void CSharedFont::SetDescription(const IFontDescription &description) {
    m_description.Assign(description);
}

void CSharedFont::CopyFrom(const CSharedFont &other) {
    m_description.Assign(other.m_description);
}

} // namespace Wexel::Graphics
