#include "Wexel/DataModel/Objects/RatioToText.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/DataModel/Objects/ParseParamValue.h"

#include <cmath>
#include <cstring>

namespace Wexel::DataModel::Objects {

namespace {

constexpr const char *InfiniteRatio = "oo:1";

} // namespace

CRatioToText::CRatioToText(const char *format) : m_format(format) {}

CRatioToText::CRatioToText(const CRatioToText &other) : IParamValueToText(), m_format(other.m_format) {}

void CRatioToText::ToText(double value, char **text) const {
    Core::CString result;
    result.Reserve(100);
    if (value == 0 || std::isnan(value)) {
        result = InfiniteRatio;
    } else if (value < 1) {
        result.Format(m_format.GetCString(), 1 / value);
        result.Append(":1");
    } else if (value == 1) {
        result = "1:1";
    } else {
        result.Format(m_format.GetCString(), value);
        result.Insert("1:", 0);
    }
    *text = result.Duplicate();
}

// "a:b" is the ratio b / a; the number parser stops at the separator, so each side is read in
// place. A side that reads nothing, or an a of 0, leaves the text to the plain number parser.
bool CRatioToText::FromText(const char *text, double *value) const {
    if (text == nullptr || value == nullptr)
        return false;
    if (std::strncmp(text, InfiniteRatio, std::strlen(InfiniteRatio)) == 0) {
        *value = 0;
        return true;
    }
    const int32_t separator = CoreUtilities::StrFindChar(text, ':');
    double a = 0;
    double b = 0;
    if (separator >= 0 && CoreUtilities::StrToDouble(text, a) > 0 && a != 0 &&
        CoreUtilities::StrToDouble(text + separator + 1, b) > 0) {
        *value = b / a;
        return true;
    }
    return ParseParamValue(text, value, ParamType::Real);
}

} // namespace Wexel::DataModel::Objects
