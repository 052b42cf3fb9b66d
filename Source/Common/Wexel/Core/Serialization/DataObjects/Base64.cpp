/*
 * Converts bytes to Base64 text and back. Both directions pack a group of three bytes or four
 * characters into one 24-bit integer and shift the pieces out. The decoder fills a local vector,
 * so the caller's one changes only on success.
 */
#include "Wexel/Core/Serialization/DataObjects/Base64.h"

namespace Wexel::Serialization {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet; -1 marks a foreign character, '=' included, so the caller has to deal
// with padding first.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string EncodeBase64(const void *data, std::size_t size) {
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    const std::size_t rest = size - i;
    if (rest > 0) {
        // Missing bytes count as zero bits. The single byte 0x4D gives 0x4D0000, hence the indices
        // 19 and 16 and the text "TQ==".
        const unsigned v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += kAlphabet[(v >> 18) & 63];
        text += kAlphabet[(v >> 12) & 63];
        text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool DecodeBase64(const char *text, std::size_t length, std::vector<unsigned char> &bytes) {
    if (length % 4 != 0 || (length > 0 && text == nullptr))
        return false;
    std::vector<unsigned char> out;
    out.reserve(length / 4 * 3);
    for (std::size_t i = 0; i < length; i += 4) {
        const bool last = i + 4 == length;
        // Only the last group may be padded; an '=' elsewhere reaches DecodeChar and fails, as in
        // "ab=c".
        const int padding = last ? (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=') : 0;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = k < 4 - padding ? DecodeChar(text[i + k]) : 0;
            if (d < 0)
                return false;
            v = (v << 6) | static_cast<unsigned>(d);
        }
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (padding < 2)
            out.push_back(static_cast<unsigned char>(v >> 8));
        if (padding < 1)
            out.push_back(static_cast<unsigned char>(v));
    }
    bytes.swap(out);
    return true;
}

} // namespace Wexel::Serialization
