#pragma once

#include <cstddef>

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::AppEngine {

// One word of a keyword attribute and the value it stands for.
struct CAttributeKeyword {
    const char *text;
    int value;
};

// The words of a keyword attribute, in the order they are tried: a view of an array of words.
class CKeywordTable {
public:
    template <size_t N>
    constexpr CKeywordTable(const CAttributeKeyword (&words)[N]) : m_begin(words), m_end(words + N) {}
    constexpr const CAttributeKeyword *begin() const { return m_begin; }
    constexpr const CAttributeKeyword *end() const { return m_end; }

private:
    const CAttributeKeyword *m_begin;
    const CAttributeKeyword *m_end;
};

// A size attribute: pixels ("24" or "24px") or a share of what the parent offers ("50%").
struct CAttributeLength {
    enum EKind { kNone, kPixels, kFraction };
    EKind kind = kNone;
    int pixels = 0;
    float fraction = 0;
};

// The reader of skin element attributes that every element handler goes through, so that one
// element reads "true", "24px", "50%" or a keyword as every other does. Texts are compared exactly,
// case included; a missing or unreadable value gives the caller's default and no message.
class CSkinAttributeReader {
public:
    explicit CSkinAttributeReader(const Containers::IConstNamedAttributes &attributes) : m_attributes(attributes) {}

    // Null when absent.
    const char *Text(const char *name) const;
    // Present and not empty.
    bool HasText(const char *name) const;
    // Present and equal to the text byte for byte.
    bool IsValueEqual(const char *name, const char *text) const;
    // A switch that is off by default: on only for exactly "true".
    bool IsTrue(const char *name) const;
    // A switch that is on by default: off only for exactly "false".
    bool IsNotFalse(const char *name) const;
    // Base 10, a leading sign taken, trailing text ignored.
    int Int(const char *name, int defaultValue) const;
    float Float(const char *name, float defaultValue) const;
    double Double(const char *name, double defaultValue) const;
    // The value of the first word of the table that the attribute equals; false, value untouched,
    // when none does.
    bool FindKeyword(const char *name, CKeywordTable table, int &value) const;
    int Keyword(const char *name, CKeywordTable table, int defaultValue) const;
    CAttributeLength Length(const char *name) const;
    // A share from 0 to 1: "50%" and "0.5" both give 0.5, and the value is clamped. False, value
    // untouched, when the attribute is absent or empty.
    bool Fraction(const char *name, double &value) const;

    const Containers::IConstNamedAttributes &GetAttributes() const { return m_attributes; }

private:
    const Containers::IConstNamedAttributes &m_attributes;
};

// A font size attribute applied to a font of the current height. A plain number is the new height;
// "+2" and "-20" add to the current height, "150%" scales it, and a result below 1 is 0 (a size
// with both a sign and "%" takes the signed rule).
struct CFontSize {
    bool given = false;
    int height = 0;
    // Given relative to the current height (signed or a percentage).
    bool relative = false;
};
CFontSize ReadFontSize(const char *text, int currentHeight);
// Whether the text starts with a base-10 integer (a sign may lead).
bool StartsWithInteger(const char *text);

} // namespace Wexel::AppEngine
