/*
 * Keeps a font description and the GDI font made from it in step, and measures character heights.
 * A change of the description only marks the font out of date; the next GetHandle deletes the old
 * GDI font and makes a new one, so a handle obtained earlier must not be kept across changes. Two
 * free functions translate between a description and a LOGFONTA. Heights that need a device
 * measurement go into one table shared by all fonts, which is emptied whenever a private font file
 * is added or removed.
 */
#include "Wexel/Graphics/Fonts/Font.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace Wexel::Graphics {

CFont::CFont(const IFontDescription &description) : m_description(description) {
    m_description.GetChangedEvent().AddListener(m_listener);
}

CFont::CFont(HFONT font) {
    m_description.GetChangedEvent().AddListener(m_listener);
    Attach(font);
}

// Copies the description but not the GDI font, which the copy makes at its first GetHandle.
// Sharing the handle would have both destructors delete it.
CFont::CFont(const CFont &other) : IFont(), m_description(other.m_description) {
    m_description.GetChangedEvent().AddListener(m_listener);
}

CFont::~CFont() {
    if (m_font)
        DeleteObject(m_font);
    m_description.GetChangedEvent().RemoveListener(m_listener);
}

double CFont::GetPixelHeight(HDC dc) {
    return GetFontPixelHeight(GetHandle(), dc);
}

IFont *CFont::Clone() const {
    return new CFont(*this);
}

HFONT CFont::GetHandle() {
    // The cast selects the const overload; without it this method would call itself without end.
    return static_cast<const CFont &>(*this).GetHandle();
}

HFONT CFont::GetHandle() const {
    // Deferring the work to this point lets several description changes cost a single font
    // creation.
    if (m_outOfDate) {
        if (m_font)
            DeleteObject(m_font);
        m_font = CreateFontFromDescription(m_description);
        // Cleared even when creation gave null, so a refused description is not tried again until
        // it changes.
        m_outOfDate = false;
    }
    return m_font;
}

void CFont::CopyFrom(const CFont &other) {
    m_description.Assign(other.m_description);
}

void CFont::CopyFrom(const IFont &other) {
    m_description.Assign(other.GetDescription());
}

void CFont::Attach(HFONT font) {
    if (m_font)
        DeleteObject(m_font);
    m_font = font;
    if (font)
        FillDescriptionFromFont(font, m_description);
    else
        m_description.ResetToDefaults();
    // Has to come last: filling or resetting the description can trigger the listener and mark the
    // font out of date, and the next GetHandle would then delete the font just attached and build
    // another. After attaching null, GetHandle gives null until the description changes.
    m_outOfDate = false;
}

HFONT CFont::Detach() {
    // Going through GetHandle hands over a font that matches the current description. Clearing the
    // member afterwards keeps the destructor from deleting what the caller now owns.
    HFONT font = GetHandle();
    m_font = nullptr;
    m_outOfDate = false;
    return font;
}

HFONT CreateFontFromDescription(const IFontDescription &description) {
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    // One byte less than the field is copied, so the zeroed last byte remains as the terminator
    // for a long name.
    std::strncpy(font.lfFaceName, description.GetFaceName(), LF_FACESIZE - 1);
    // Height mode 1 asks for a character height, which LOGFONTA expresses as a negative value: 16
    // becomes -16. Other modes pass the cell height unchanged.
    font.lfHeight = description.GetHeightMode() == 1 ? -description.GetHeight() : description.GetHeight();
    switch (description.GetQuality()) {
    case 1:
        font.lfQuality = ANTIALIASED_QUALITY;
        break;
    case 2:
        font.lfQuality = CLEARTYPE_QUALITY;
        break;
    case 3:
        font.lfQuality = NONANTIALIASED_QUALITY;
        break;
    default:
        font.lfQuality = DEFAULT_QUALITY;
        break;
    }
    font.lfWeight = description.GetWeight();
    font.lfItalic = description.IsItalic() ? 1 : 0;
    font.lfUnderline = description.IsUnderline() ? 1 : 0;
    font.lfStrikeOut = description.IsStrikeOut() ? 1 : 0;
    font.lfCharSet = ANSI_CHARSET;
    return CreateFontIndirectA(&font);
}

void FillDescriptionFromFont(HFONT font, IFontDescription &description) {
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    if (GetObjectA(font, sizeof logFont, &logFont) == 0)
        return;
    // The extra byte ends the name even if the field is filled without a terminator.
    char faceName[LF_FACESIZE + 1] = {};
    std::memcpy(faceName, logFont.lfFaceName, LF_FACESIZE);
    description.SetFaceName(faceName);
    // The reverse of the mapping above: -16 gives height 16 in mode 1, and 20 gives height 20 in
    // mode 0. Zero counts as mode 1.
    description.SetHeight(logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight, logFont.lfHeight <= 0 ? 1 : 0);
    switch (logFont.lfQuality) {
    case ANTIALIASED_QUALITY:
        description.SetQuality(1);
        break;
    case CLEARTYPE_QUALITY:
        description.SetQuality(2);
        break;
    case NONANTIALIASED_QUALITY:
        description.SetQuality(3);
        break;
    default:
        description.SetQuality(0);
        break;
    }
    description.SetWeight(logFont.lfWeight);
    description.SetItalic(logFont.lfItalic == 1);
    description.SetUnderline(logFont.lfUnderline == 1);
    description.SetStrikeOut(logFont.lfStrikeOut == 1);
}

namespace {

// The character heights of cell-height fonts as devices measured them, by the font's LOGFONTA and
// the device's vertical resolution: measuring selects the font into a device context, which costs
// a round trip to the window system on some systems, and a text is drawn with the same few fonts
// at every repaint. A table grown past its bound starts afresh. A face name gives another font
// once fonts are added or removed (a skin's private font, or the face substituted before it was
// added): the table is forgotten then, and a measurement that began before is not kept.
class CPixelHeightTable {
public:
    // Reports the generation on a miss too, since the caller must hand it back to Add after
    // measuring outside the lock.
    bool Find(const std::string &key, double &height, unsigned long &generation) {
        const std::lock_guard<std::mutex> guard(m_lock);
        generation = m_generation;
        const auto found = m_heights.find(key);
        if (found == m_heights.end())
            return false;
        height = found->second;
        return true;
    }
    void Add(const std::string &key, double height, unsigned long generation) {
        const std::lock_guard<std::mutex> guard(m_lock);
        // If a measurement starts in generation 4 and a font file is added meanwhile, the table is
        // at 5 and the height is dropped, as it may belong to the replaced face.
        if (generation != m_generation)
            return;
        if (m_heights.size() >= kMaxFonts)
            m_heights.clear();
        // When two threads measure the same font, the second insertion leaves the first entry in
        // place.
        m_heights.emplace(key, height);
    }
    void Forget() {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_heights.clear();
        ++m_generation;
    }

private:
    static constexpr std::size_t kMaxFonts = 256;
    std::mutex m_lock;
    std::map<std::string, double> m_heights;
    unsigned long m_generation = 0;
};

CPixelHeightTable &PixelHeights() {
    // Built at first use, with initialization that C++ makes safe between threads.
    static CPixelHeightTable table;
    return table;
}

} // namespace

double GetFontPixelHeight(HFONT font, HDC dc) {
    if (!font)
        return 0.0;
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    if (GetObjectA(font, sizeof logFont, &logFont) == 0)
        return 0.0;
    // A character height is already the answer and needs no device: -16 gives 16.
    if (logFont.lfHeight <= 0)
        return -logFont.lfHeight;
    // The face name's bytes after its end are left out of the key.
    const std::size_t faceLength = strnlen(logFont.lfFaceName, LF_FACESIZE);
    std::memset(logFont.lfFaceName + faceLength, 0, LF_FACESIZE - faceLength);
    // Without a device context the key holds 0, which keeps such measurements apart from those of
    // a device with a real resolution.
    const int resolution = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    // The key is the raw bytes of the structure, so everything in it has to be defined: the
    // zeroing above and the cleared tail of the name let equal fonts produce equal keys.
    std::string key(reinterpret_cast<const char *>(&logFont), sizeof logFont);
    key.append(reinterpret_cast<const char *>(&resolution), sizeof resolution);
    double height = 0.0;
    unsigned long generation = 0;
    if (PixelHeights().Find(key, height, generation))
        return height;
    HDC memoryDC = CreateCompatibleDC(dc);
    if (!memoryDC)
        return 0.0;
    // Measuring in a separate memory device context leaves the caller's selected font alone.
    HGDIOBJ previous = SelectObject(memoryDC, font);
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    const bool measured = GetTextMetricsA(memoryDC, &metrics) != 0;
    SelectObject(memoryDC, previous);
    DeleteDC(memoryDC);
    // A cell height of 20 with an internal leading of 4 gives 16. When measuring fails, the zeroed
    // metrics make this the plain cell height, which is returned but not stored.
    height = logFont.lfHeight - metrics.tmInternalLeading;
    if (measured)
        PixelHeights().Add(key, height, generation);
    return height;
}

bool AddPrivateFontFile(const char *path) {
    const bool added = path && AddFontResourceExA(path, FR_PRIVATE, nullptr) != 0;
    // Forgetting follows the system call on purpose of order: done earlier, a measurement running
    // in between could store the old face's height under the new generation. It happens even if
    // the call failed.
    PixelHeights().Forget();
    return added;
}

bool RemovePrivateFontFile(const char *path) {
    // Windows removes a font only when the flags match those it was added with, so this has to
    // stay the same as in AddPrivateFontFile.
    const bool removed = path && RemoveFontResourceExA(path, FR_PRIVATE, nullptr) != 0;
    PixelHeights().Forget();
    return removed;
}

} // namespace Wexel::Graphics
