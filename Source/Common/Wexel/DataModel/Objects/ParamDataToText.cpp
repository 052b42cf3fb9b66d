/*
 * Fills a text template with the data of a described parameter and reads such text back as a
 * number. SetParamInfo stores a copy of the parameter's record, and AppendKey then answers the
 * template keys from that copy, leaving other keys to the base converter. Later changes to the
 * original parameter show only after another SetParamInfo.
 */
#include "Wexel/DataModel/Objects/ParamDataToText.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParseParamValue.h"

namespace Wexel::DataModel::Objects {

namespace {} // namespace

CParamDataToText::CParamDataToText(const char *format, bool unitPrefixes, const char *textTemplate)
    : CParamValueToText(format, unitPrefixes, textTemplate), m_param(ParamType::Real, 0, 0, 0, "", "", "") {}

// The virtual base is named here because the most derived class initialises it.
CParamDataToText::CParamDataToText(const CParamDataToText &other)
    : IParamValueToText(), CParamValueToText(other), m_param(ParamType::Real, 0, 0, 0, "", "", "") {}

void CParamDataToText::SetParamInfo(const IConstParamInfo &param) {
    m_param.CopyFrom(param);
    NotifyChanged();
}

bool CParamDataToText::AppendKey(const Core::CString &key, double value, Core::CString &text) const {
    if (key == "{text_value}") {
        // ToText hands over an array the caller must free, hence the delete[] once it has been
        // appended.
        char *valueText = nullptr;
        m_param.GetValueToText().ToText(value, &valueText);
        text.Append(valueText);
        delete[] valueText;
    } else if (key == "{unit}") {
        text.Append(m_param.GetUnit());
    } else if (key == "{min}") {
        text.Append(FormatNumber(m_param.GetMin()));
    } else if (key == "{max}") {
        text.Append(FormatNumber(m_param.GetMax()));
    } else if (key == "{default}") {
        text.Append(FormatNumber(m_param.GetDefault()));
    } else if (key == "{comment}") {
        text.Append(m_param.GetComment());
    } else if (key == "{name}") {
        text.Append(m_param.GetName());
    } else {
        // Keys not handled here, "{value}" among them, go to the base class, whose answer tells
        // whether the key was known.
        return CParamValueToText::AppendKey(key, value, text);
    }
    return true;
}

bool CParamDataToText::FromText(const char *text, double *value) const {
    // The plain parse runs only if the parameter's own converter rejects the text.
    return m_param.GetValueToText().FromText(text, value) || ParseParamValue(text, value, m_param.GetType());
}

} // namespace Wexel::DataModel::Objects
