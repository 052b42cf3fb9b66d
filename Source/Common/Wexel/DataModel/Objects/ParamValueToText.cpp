/*
 * Turns a double into display text and typed text back into a double. ToText runs ExpandTemplate,
 * which passes each key to the virtual AppendKey; that calls FormatNumber, which rounds, scales,
 * prints, trims and appends the prefix, in that order. The two classes with an off text test their
 * limit first and leave other values to the base class. Setters store before they notify, so a
 * listener reads the new setting.
 */
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParseParamValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Wexel::DataModel::Objects {

namespace {

constexpr int FormattedNumberSize = 512;

// Halves round up; below 1 the truncated logarithm keeps one digit fewer than the magnitude
// suggests (0.056 with 2 digits gives 0.06), as stored texts expect.
double RoundToSignificantDigits(double x, int digits) {
    // Zero has no finite logarithm, so it must leave before log10; a NaN passes through unchanged.
    if (x == 0 || std::isnan(x))
        return x;
    // Rounding works on the magnitude, so negative halves move away from zero: -2.5 with 1 digit
    // gives -3.
    if (x < 0)
        return -RoundToSignificantDigits(-x, digits);
    if (digits <= 0)
        return std::floor(x + 0.5);
    // For 1234 with 2 digits the truncated term is 4, so shift is -2, the factor 0.01 and the
    // result 1200.
    const double shift = digits - std::trunc(std::log10(x) + 1);
    const double factor = shift == 2 ? 100.0 : std::pow(10.0, shift);
    return std::floor(factor * x + 0.5) / factor;
}

struct SUnitPrefix {
    int group;
    const char *prefix;
    // Single precision on purpose: 1005 shows as 1.01k because 1e-3f is slightly above 1e-3.
    float factor;
};

const SUnitPrefix UnitPrefixes[] = {
    {1, "k", 1e-3f}, {2, "M", 1e-6f}, {3, "G", 1e-9f}, {4, "T", 1e-12f},
    {-1, "m", 1e3f}, {-2, "u", 1e6f}, {-3, "n", 1e9f},
};

// Scales a positive value into the range of its prefix; other values keep no prefix.
const char *ApplyUnitPrefix(double &value) {
    if (!(value > 0))
        return "";
    // Both truncations go toward zero. 1500 falls in group 1 and gets "k"; 0.05 has logarithm
    // -1.3, hence group 0 and no prefix; 0.0005 falls in group -1 and shows as 0.5 with "m".
    const double group = std::trunc(std::trunc(std::log10(value)) / 3);
    for (const SUnitPrefix &prefix : UnitPrefixes) {
        if (group == prefix.group) {
            value *= static_cast<double>(prefix.factor);
            return prefix.prefix;
        }
    }
    // Group 0 and groups outside the table end here with the value unscaled, for example 1e15 in
    // group 5.
    return "";
}

// Trailing zeros of the decimal part go, keeping the first digits + 1 characters, then a lone
// decimal separator ("." or the locale's ",").
void DropTrailingZeros(char *text, int significantDigits) {
    int length = static_cast<int>(std::strlen(text));
    // Without a separator the zeros belong to the whole part, so "100" must stay as it is.
    if (length == 0 || !std::strpbrk(text, ".,"))
        return;
    // With 3 digits keep is 4, so "1.500" becomes "1.50". With the digits setting at -1 keep is 1,
    // so "1.500" becomes "1.5" and "2.00" becomes "2".
    const int keep = std::max(significantDigits, 0) + 1;
    while (length > 0 && text[length - 1] == '0' && length - 1 >= keep)
        --length;
    if (length > 0 && (text[length - 1] == '.' || text[length - 1] == ','))
        --length;
    text[length] = 0;
}

} // namespace

CParamValueToText::CParamValueToText(const char *format, bool unitPrefixes, const char *textTemplate)
    : m_template(textTemplate), m_format(format), m_unitPrefixes(unitPrefixes) {}

CParamValueToText::CParamValueToText(const CParamValueToText &other)
    : IParamValueToText(), m_template(other.m_template), m_format(other.m_format), m_unitPrefixes(other.m_unitPrefixes),
      m_significantDigits(other.m_significantDigits), m_dropTrailingZeros(other.m_dropTrailingZeros),
      m_addSpaceAfterValue(other.m_addSpaceAfterValue) {}

template <class T> void CParamValueToText::Change(T &setting, const T &value) {
    if (setting == value)
        return;
    setting = value;
    m_changed.Notify();
}

void CParamValueToText::SetContent(const char *textTemplate) {
    if (m_template == textTemplate)
        return;
    m_template = textTemplate;
    m_changed.Notify();
}

void CParamValueToText::SetFormat(const char *format) {
    if (m_format == format)
        return;
    m_format = format;
    m_changed.Notify();
}

void CParamValueToText::SetValueSuffix(bool unitPrefixes) {
    Change(m_unitPrefixes, unitPrefixes);
}

void CParamValueToText::SetSignificantDigits(int digits) {
    Change(m_significantDigits, digits);
}

void CParamValueToText::SetDropTrailingZeros(bool drop) {
    Change(m_dropTrailingZeros, drop);
}

void CParamValueToText::SetAddSpaceAfterValue(bool addSpace) {
    Change(m_addSpaceAfterValue, addSpace);
}

Core::CString CParamValueToText::FormatNumber(double value) const {
    // Rounding has to precede the prefix choice, which depends on the magnitude: 999.9 with 3
    // digits becomes 1000 and then shows as 1k with "%.0f". Zero or negative digits turn rounding
    // off.
    if (m_significantDigits > 0)
        value = RoundToSignificantDigits(value, m_significantDigits);
    // The call scales value in place, so it must run before the number is printed.
    const char *prefix = m_unitPrefixes ? ApplyUnitPrefix(value) : "";

    // The buffer bounds the number: a longer rendering is cut at 511 characters.
    char number[FormattedNumberSize];
    // A negative result means the formatting failed; the number is then empty text.
    if (std::snprintf(number, sizeof number, m_format.GetCString(), value) < 0)
        number[0] = 0;
    if (m_dropTrailingZeros)
        DropTrailingZeros(number, m_significantDigits);

    Core::CString text(number);
    // The space depends on the flag alone, so a value without a prefix ends in a blank.
    if (m_addSpaceAfterValue)
        text.Append(" ");
    text.Append(prefix);
    return text;
}

bool CParamValueToText::AppendKey(const Core::CString &key, double value, Core::CString &text) const {
    if (key != "{value}")
        return false;
    text.Append(FormatNumber(value));
    return true;
}

// "{{" is one literal brace. A key runs from "{" to the first "}" after it; an unknown key is
// copied as written. The search resumes just after the "{" of a key, so a "{" inside an unknown
// key opens a further key.
char *CParamValueToText::ExpandTemplate(double value) const {
    const char *characters = m_template.GetCString();
    const int32_t length = m_template.GetLength();
    Core::CString text;
    // Everything before copied has been dealt with; search is where the next brace is looked for.
    // They differ after a key, whose inside is searched again.
    int32_t copied = 0;
    int32_t search = 0;
    for (;;) {
        const int32_t open = m_template.FindChar('{', search);
        if (open < 0)
            break;
        if (copied < open) {
            text.Append(characters + copied, open - copied);
            copied = open;
        }
        // For a brace in last place this reads the terminating zero, so the test fails.
        if (characters[open + 1] == '{') {
            text.Append("{");
            copied = search = open + 2;
            continue;
        }
        const int32_t close = m_template.FindChar('}', open);
        // An unclosed brace stays pending from copied on and is written with the next literal
        // stretch or the final one.
        if (close < 0) {
            search = open + 1;
            continue;
        }
        Core::CString key;
        key.Append(characters + open, close - open + 1);
        if (!AppendKey(key, value, text))
            text.Append(key);
        copied = close + 1;
        // With value 5 shown as "5", "{a{value}" is first copied whole as an unknown key; the
        // search then finds the inner "{value}" and the result is "{a{value}5".
        search = open + 1;
    }
    if (copied < length)
        text.Append(characters + copied, length - copied);
    return NewText(text.GetCString());
}

char *CParamValueToText::NewText(const char *text) {
    const size_t length = text ? std::strlen(text) : 0;
    char *copy = new char[length + 1];
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void CParamValueToText::ToText(double value, char **text) const {
    *text = ExpandTemplate(value);
}

bool CParamValueToText::FromText(const char *text, double *value) const {
    // The real type keeps fractions; since text after the number is ignored, "1.5k" reads as 1.5.
    return ParseParamValue(text, value, ParamType::Real);
}

CParamValueToTextWithOffThreshold::CParamValueToTextWithOffThreshold(double threshold, const char *format,
                                                                     const char *offText, bool unitPrefixes,
                                                                     const char *textTemplate)
    : CParamValueToText(format, unitPrefixes, textTemplate), m_offText(offText), m_threshold(threshold) {}

void CParamValueToTextWithOffThreshold::ToText(double value, char **text) const {
    if (value > m_threshold)
        CParamValueToText::ToText(value, text);
    else
        *text = NewText(m_offText.GetCString());
}

bool CParamValueToTextWithOffThreshold::FromText(const char *text, double *value) const {
    // Only the exact off text matches. Null arguments fall through to ParseParamValue, which
    // answers false.
    if (text && value && m_offText == text) {
        *value = m_threshold;
        return true;
    }
    return CParamValueToText::FromText(text, value);
}

CParamValueToTextWithOffCeiling::CParamValueToTextWithOffCeiling(double ceiling, const char *format,
                                                                 const char *offText, bool unitPrefixes,
                                                                 const char *textTemplate)
    : CParamValueToText(format, unitPrefixes, textTemplate), m_offText(offText), m_ceiling(ceiling) {}

void CParamValueToTextWithOffCeiling::ToText(double value, char **text) const {
    // A NaN fails this comparison and is formatted as a number, unlike in the threshold class.
    if (value >= m_ceiling)
        *text = NewText(m_offText.GetCString());
    else
        CParamValueToText::ToText(value, text);
}

bool CParamValueToTextWithOffCeiling::FromText(const char *text, double *value) const {
    if (text && value && m_offText == text) {
        *value = m_ceiling;
        return true;
    }
    return CParamValueToText::FromText(text, value);
}

} // namespace Wexel::DataModel::Objects
