#pragma once

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

namespace Wexel::DataModel::Objects {

// A number converter whose template can also show the data of a described parameter: besides
// "{value}", the keys "{text_value}" (the value as the parameter's own converter shows it),
// "{unit}", "{min}", "{max}", "{default}", "{comment}" and "{name}". Numbers use this converter's
// own format. Parameter text viewers use it with "{text_value} {unit}".
class CParamDataToText : public CParamValueToText {
public:
    CParamDataToText(const char *format, bool unitPrefixes, const char *textTemplate);
    // The copy has the settings only: it describes a fresh parameter until its own SetParamInfo.
    CParamDataToText(const CParamDataToText &other);

    // Copies the parameter's record and notifies the change event.
    void SetParamInfo(const IConstParamInfo &param);
    const IConstParamInfo &GetParamInfo() const { return m_param; }

    // The parameter's own converter first, then a plain number of the parameter's type.
    bool FromText(const char *text, double *value) const override;
    IParamValueToText *Clone() const override { return new CParamDataToText(*this); }

protected:
    bool AppendKey(const Core::CString &key, double value, Core::CString &text) const override;

private:
    CParamInfo m_param;
};

} // namespace Wexel::DataModel::Objects
