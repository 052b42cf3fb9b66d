#pragma once

#include "Platform/VST3/Types.h"

namespace Steinberg {

// A 16-byte class identifier, kept in the Windows (COM) byte order of the interface, with its text
// form: the four 32-bit words as 32 upper-case hexadecimal digits, the same on every platform.
class FUID {
public:
    // All zero.
    FUID();
    explicit FUID(const TUID id);
    FUID(uint32 w1, uint32 w2, uint32 w3, uint32 w4);

    bool operator==(const FUID &other) const;
    bool operator!=(const FUID &other) const { return !(*this == other); }

    const char *GetBytes() const { return m_id; }
    void CopyTo(TUID id) const;
    // The four words of the interface's notation.
    uint32 GetWord(int index) const;
    // 32 hexadecimal digits and a terminator.
    void ToString(char text[33]) const;
    // False, leaving the identifier as it was, unless the text is exactly 32 hexadecimal digits.
    bool FromString(const char *text);
    bool IsZero() const;

private:
    TUID m_id;
};

} // namespace Steinberg
