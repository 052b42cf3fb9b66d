#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

namespace Wexel::DataModel::Objects {

// Shows a ratio parameter as "x:1" below 1 (the inverse ratio a compressor stores: 0.25 is
// "4.00:1", 0 is "oo:1") and as "1:x" above 1 (an expander's ratio: 2 is "1:2.00"), the number
// formatted with a printf format for one double. Typed "a:b" reads back as b / a, "oo:1" as 0, and
// any other text as a plain number.
class CRatioToText : public virtual IParamValueToText {
public:
    explicit CRatioToText(const char *format);
    CRatioToText(const CRatioToText &other);
    CRatioToText &operator=(const CRatioToText &) = delete;

    void ToText(double value, char **text) const override;
    bool FromText(const char *text, double *value) const override;
    IParamValueToText *Clone() const override { return new CRatioToText(*this); }

    const char *GetFormat() const { return m_format.GetCString(); }

private:
    Core::CString m_format;
};

} // namespace Wexel::DataModel::Objects
