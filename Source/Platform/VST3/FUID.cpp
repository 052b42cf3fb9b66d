/*
 * Converts a 16-byte identifier between raw bytes, four 32-bit words and hexadecimal text. The
 * bytes are the only state, and equality and copying work on them directly. The four-word
 * constructor and GetWord are inverses, and both text functions go through them, so a change to
 * the byte order in one must be mirrored in the other.
 */
#include "Platform/VST3/FUID.h"

#include <cstdio>
#include <cstring>

namespace Steinberg {

namespace {

uint32 IdByte(const TUID id, int index) {
    // Without the cast to uint8, a byte of 0x80 or more could sign-extend and set the higher bits
    // of the word it is ORed into.
    return static_cast<uint8>(id[index]);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

FUID::FUID() {
    std::memset(m_id, 0, sizeof m_id);
}

FUID::FUID(const TUID id) {
    std::memcpy(m_id, id, sizeof m_id);
}

FUID::FUID(uint32 w1, uint32 w2, uint32 w3, uint32 w4) {
    const uint32 words[4] = {w1, w2, w3, w4};
    // The first word little-endian, the second as two little-endian halves, the rest big-endian.
    const int shifts[16] = {0, 8, 16, 24, 16, 24, 0, 8, 24, 16, 8, 0, 24, 16, 8, 0};
    // For example, w2 = 0x11223344 with shifts 16, 24, 0, 8 fills bytes 4 to 7 with 22 11 44 33.
    for (int i = 0; i < 16; ++i)
        m_id[i] = static_cast<char>((words[i / 4] >> shifts[i]) & 0xFF);
}

bool FUID::operator==(const FUID &other) const {
    return std::memcmp(m_id, other.m_id, sizeof m_id) == 0;
}

void FUID::CopyTo(TUID id) const {
    std::memcpy(id, m_id, sizeof m_id);
}

uint32 FUID::GetWord(int index) const {
    switch (index) {
    case 0:
        return IdByte(m_id, 0) | IdByte(m_id, 1) << 8 | IdByte(m_id, 2) << 16 | IdByte(m_id, 3) << 24;
    case 1:
        // Undoes the order of the two halves: bytes 22 11 44 33 give 0x11223344 again.
        return IdByte(m_id, 4) << 16 | IdByte(m_id, 5) << 24 | IdByte(m_id, 6) | IdByte(m_id, 7) << 8;
    case 2:
    case 3: {
        const int first = index * 4;
        return IdByte(m_id, first) << 24 | IdByte(m_id, first + 1) << 16 | IdByte(m_id, first + 2) << 8 |
               IdByte(m_id, first + 3);
    }
    default:
        return 0;
    }
}

void FUID::ToString(char text[33]) const {
    std::snprintf(text, 33, "%08X%08X%08X%08X", static_cast<unsigned>(GetWord(0)), static_cast<unsigned>(GetWord(1)),
                  static_cast<unsigned>(GetWord(2)), static_cast<unsigned>(GetWord(3)));
}

bool FUID::FromString(const char *text) {
    if (!text || std::strlen(text) != 32)
        return false;
    uint32 words[4] = {};
    for (int i = 0; i < 32; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        // Eight digits go to each word, the first ending in its top four bits. The identifier is
        // assigned only after all 32 have passed, so a bad digit changes nothing.
        words[i / 8] = words[i / 8] << 4 | static_cast<uint32>(digit);
    }
    *this = FUID(words[0], words[1], words[2], words[3]);
    return true;
}

bool FUID::IsZero() const {
    for (char byte : m_id)
        if (byte)
            return false;
    return true;
}

} // namespace Steinberg
