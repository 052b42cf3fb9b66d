/*
 * Translates between the whole values of an enumeration and their texts, where a text's place in
 * the list plus the first value gives its number. SetTexts splits the list, ToText looks up by
 * index and FromText searches by text.
 */
#include "Wexel/DataModel/Objects/EnumToText.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParseParamValue.h"

#include <cmath>
#include <cstring>

namespace Wexel::DataModel::Objects {

namespace {

Core::CString UpperCase(const char *text) {
    Core::CString upper(text);
    upper.MakeUpper();
    return upper;
}

} // namespace

CEnumToText::CEnumToText(const char *texts, int firstValue) {
    SetTexts(texts, firstValue);
}

void CEnumToText::SetTexts(const char *texts, int firstValue) {
    m_texts.clear();
    m_firstValue = firstValue;
    if (!texts || !*texts)
        return;
    // Runs once more after the last separator, so "A;;B" gives three texts and "Off;" gives two,
    // the last one empty.
    for (const char *piece = texts;;) {
        const char *separator = std::strchr(piece, ';');
        Core::CString text;
        text.Append(piece, static_cast<int32_t>(separator ? separator - piece : std::strlen(piece)));
        m_texts.push_back(text);
        if (!separator)
            break;
        piece = separator + 1;
    }
}

void CEnumToText::ToText(double value, char **text) const {
    // Rounds halves away from zero: 1.5 becomes 2 and -0.5 becomes -1.
    const double whole = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    const double index = whole - m_firstValue;
    // Compared as doubles before the cast to size_t, so huge values and NaN fail the test instead
    // of being converted.
    const bool inside = index >= 0 && index < static_cast<double>(m_texts.size());
    const char *shown = inside ? m_texts[static_cast<size_t>(index)].GetCString() : "Out Of Bounds";
    const size_t length = std::strlen(shown);
    *text = new char[length + 1];
    std::memcpy(*text, shown, length + 1);
}

bool CEnumToText::FromText(const char *text, double *value) const {
    if (!text || !value)
        return false;
    const Core::CString typed = m_caseSensitive ? Core::CString(text) : UpperCase(text);
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const bool equal = m_caseSensitive ? m_texts[i] == typed : UpperCase(m_texts[i].GetCString()) == typed;
        // The first match wins when texts repeat. Listed texts also go before numbers: with
        // "10;20" and a first value of 0, typing "20" gives 1.
        if (equal) {
            *value = m_firstValue + static_cast<double>(i);
            return true;
        }
    }
    // Parses the text as typed, not the upper-cased copy; the number is not checked against the
    // list here.
    return ParseParamValue(text, value, ParamType::Integer);
}

} // namespace Wexel::DataModel::Objects
