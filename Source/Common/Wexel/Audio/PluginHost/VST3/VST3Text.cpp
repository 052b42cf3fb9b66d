/*
 * Converts text between VST3's UTF-16 and the framework's narrow code page, with UTF-8 as the step
 * between them. Broken surrogates and UTF-8 sequences become U+FFFD instead of ending the
 * conversion. When the code page conversion fails, the bytes are used as UTF-8 unchanged.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3Text.h"

#include "Wexel/Core/Containers/CodePage.h"

namespace Wexel::Audio::VST3Host {

namespace {

// The lead byte carries the top bits and each further byte six more: U+00E9 becomes C3 A9.
void AppendUtf8(char32_t code, std::string &text) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point at text[i] (advancing i past it); U+FFFD for a broken sequence.
char32_t NextUtf8(const std::string &text, size_t &i) {
    const unsigned char first = static_cast<unsigned char>(text[i++]);
    // The lead byte tells how many continuation bytes follow; a continuation byte in first place
    // is broken.
    int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    if (first >= 0x80 && extra == 0)
        return 0xFFFD;
    char32_t code = extra == 3 ? first & 0x07 : extra == 2 ? first & 0x0F : extra == 1 ? first & 0x1F : first;
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so reading resumes at it: C3 41 gives
        // U+FFFD, then "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        code = code << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code > 0x10FFFF ? 0xFFFD : code;
}

} // namespace

Core::CString FromVST3Text(const char16_t *text) {
    std::string utf8;
    for (size_t i = 0; text && text[i]; ++i) {
        char32_t code = text[i];
        // Looking one unit ahead stays within the text: after a non-zero unit comes at worst the
        // terminator, which is no low surrogate.
        if (code >= 0xD800 && code < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // For D83D DE00 this is 10000 + (3D << 10) + 200, or U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(code, utf8);
    }
    std::string narrow;
    if (!Core::GetNarrowCodePage().FromUtf8(utf8.c_str(), narrow))
        narrow = utf8;
    return Core::CString(narrow.c_str());
}

std::u16string ToVST3Text(const char *text) {
    std::string utf8;
    if (!text || !Core::GetNarrowCodePage().ToUtf8(text, utf8))
        utf8 = text ? text : "";
    std::u16string result;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t code = NextUtf8(utf8, i);
        if (code >= 0x10000) {
            // Splits the code point into a surrogate pair: U+1F600 less 10000 is F600, giving D83D
            // and DE00.
            result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            result += static_cast<char16_t>(code);
        }
    }
    return result;
}

void CopyVST3Text(const std::u16string &text, char16_t *buffer) {
    size_t count = 0;
    // Stops at 127 units to leave room for the terminator, so the buffer must hold 128 for longer
    // texts.
    for (; count < text.size() && count < 127; ++count)
        buffer[count] = text[count];
    buffer[count] = 0;
}

} // namespace Wexel::Audio::VST3Host
