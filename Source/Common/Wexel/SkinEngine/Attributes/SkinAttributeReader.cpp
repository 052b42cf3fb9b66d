/*
 * Turns the attribute texts of skin elements into typed values: switches, numbers, keywords,
 * lengths, shares and font sizes. Each CSkinAttributeReader method looks the name up in the
 * attribute set given to the constructor; the set is held by reference and must outlive the
 * reader. The free functions at the end work on a bare text instead, so they also serve callers
 * that have already fetched it.
 */
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"

#include "Wexel/Core/Containers/ClassicNumbers.h"
#include "Wexel/Core/Containers/NamedAttributes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Wexel::AppEngine {

namespace {

bool EndsWith(const char *text, char last) {
    // The length test guards the index: an empty text would otherwise read the byte before its
    // start.
    const size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == last;
}

int ClampToInt(int64_t value) {
    // The comparison runs on 64 bits and the narrowing comes last, so a value outside the int
    // range becomes the nearest limit and does not wrap.
    return static_cast<int>(
        std::min<int64_t>(std::max<int64_t>(value, std::numeric_limits<int>::min()), std::numeric_limits<int>::max()));
}

} // namespace

const char *CSkinAttributeReader::Text(const char *name) const {
    return m_attributes.GetValue(name);
}

bool CSkinAttributeReader::HasText(const char *name) const {
    const char *text = Text(name);
    return text && *text;
}

bool CSkinAttributeReader::IsValueEqual(const char *name, const char *text) const {
    return m_attributes.IsValueEqual(name, text);
}

bool CSkinAttributeReader::IsTrue(const char *name) const {
    return m_attributes.IsValueEqual(name, "true");
}

bool CSkinAttributeReader::IsNotFalse(const char *name) const {
    // An absent attribute equals nothing, so the negation turns it into true: that is what makes
    // the switch on by default.
    return !m_attributes.IsValueEqual(name, "false");
}

int CSkinAttributeReader::Int(const char *name, int defaultValue) const {
    return m_attributes.GetIntValue(name, defaultValue);
}

float CSkinAttributeReader::Float(const char *name, float defaultValue) const {
    return m_attributes.GetFloatValue(name, defaultValue);
}

double CSkinAttributeReader::Double(const char *name, double defaultValue) const {
    return m_attributes.GetDoubleValue(name, defaultValue);
}

bool CSkinAttributeReader::FindKeyword(const char *name, CKeywordTable table, int &value) const {
    const char *text = Text(name);
    if (!text)
        return false;
    // The first match ends the search, so if a word stood twice in a table the earlier entry would
    // win.
    for (const CAttributeKeyword &keyword : table)
        if (std::strcmp(text, keyword.text) == 0) {
            value = keyword.value;
            return true;
        }
    return false;
}

int CSkinAttributeReader::Keyword(const char *name, CKeywordTable table, int defaultValue) const {
    int value = defaultValue;
    // The result can be ignored, because a failed search leaves the default in value.
    FindKeyword(name, table, value);
    return value;
}

CAttributeLength CSkinAttributeReader::Length(const char *name) const {
    CAttributeLength length;
    const char *text = Text(name);
    if (!text || !*text)
        return length;
    // The percent form is tried first, since the integer reader would take "50%" as 50 pixels.
    // "50%" gives kFraction with 0.5; a text such as "abc%" keeps kNone and does not fall through
    // to pixels.
    if (EndsWith(text, '%')) {
        double percent = 0;
        if (CoreUtilities::ReadClassicDouble(text, percent) > 0) {
            length.kind = CAttributeLength::kFraction;
            length.fraction = static_cast<float>(percent * 0.01);
        }
        return length;
    }
    // The unit after the digits is not examined: "24" and "24px" both give 24 pixels.
    int pixels = 0;
    if (CoreUtilities::ReadClassicInt(text, pixels) > 0) {
        length.kind = CAttributeLength::kPixels;
        length.pixels = pixels;
    }
    return length;
}

bool CSkinAttributeReader::Fraction(const char *name, double &value) const {
    const char *text = Text(name);
    if (!text || !*text)
        return false;
    // The defaults 100 and 1.0 both stand for the whole, so a text that is present but unreadable
    // gives 1. "150%" reads as 1.5 and is clamped to 1.
    const double read = std::strchr(text, '%') ? Double(name, 100) * 0.01 : Double(name, 1.0);
    // A NaN clamps to 0, as the comparisons below leave it there.
    value = read >= 1.0 ? 1.0 : read > 0.0 ? read : 0.0;
    return true;
}

bool StartsWithInteger(const char *text) {
    int value = 0;
    return text && CoreUtilities::ReadClassicInt(text, value) > 0;
}

CFontSize ReadFontSize(const char *text, int currentHeight) {
    CFontSize size;
    int number = 0;
    // An unreadable text returns with given false, which tells it apart from a size that was read
    // as 0.
    if (!text || CoreUtilities::ReadClassicInt(text, number) <= 0)
        return size;
    size.given = true;
    size.height = number;
    if (std::strchr(text, '%')) {
        size.relative = true;
        // Multiplies in 64 bits before dividing, so large heights do not overflow; the division
        // truncates. "150%" of 20 is 20 * 150 / 100 = 30.
        size.height = ClampToInt(static_cast<int64_t>(currentHeight) * number / 100);
    }
    // Runs after the percent step and overwrites its height, which is how the sign wins: "+50%" at
    // height 20 ends as 70, not 10. The number already carries its sign, so "-20" at height 12
    // gives -8 and then 0.
    if (std::strchr(text, '+') || std::strchr(text, '-')) {
        size.relative = true;
        size.height = ClampToInt(static_cast<int64_t>(currentHeight) + number);
        if (size.height < 1)
            size.height = 0;
    }
    return size;
}

} // namespace Wexel::AppEngine
