/*
 * Turns the XML reader's UTF-16 strings into narrow text and stores them as attributes. Text goes
 * through UTF-8 as an intermediate form, from which the narrow code page converts it. Names and
 * values take the same path.
 */
#include "Wexel/SkinEngine/Parser/XMLNamedAttributes.h"

#include "Wexel/Core/Containers/CodePage.h"

namespace Wexel::AppEngine {

namespace {

// The caller passes no surrogates and nothing above U+10FFFF, so four bytes are enough. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8; a surrogate without its pair becomes U+FFFD.
std::string ToUtf8(const char16_t *text) {
    std::string out;
    for (const char16_t *p = text; *p; ++p) {
        const char32_t unit = *p;
        // Reading p[1] stays in bounds: *p is not the terminator, so at worst p[1] is, and zero is
        // no low surrogate.
        if (unit >= 0xD800 && unit <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00));
            ++p;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this one unit is consumed, so the character after it is still converted.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace

std::string TranscodeXMLText(const char16_t *text) {
    if (!text)
        return std::string();
    const std::string utf8 = ToUtf8(text);
    std::string narrow;
    // When the conversion reports failure, the UTF-8 text is returned instead of an empty or
    // partial string.
    if (!Core::GetNarrowCodePage().FromUtf8(utf8.c_str(), narrow))
        return utf8;
    return narrow;
}

void CXMLNamedAttributes::AddXMLAttribute(const char16_t *name, const char16_t *value) {
    SetValue(TranscodeXMLText(name).c_str(), TranscodeXMLText(value).c_str());
}

} // namespace Wexel::AppEngine
