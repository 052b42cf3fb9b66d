#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/EnumToText.h"

namespace Wexel::DataModel::Objects {

class IParamInfo;
class IParamValueToText;

// A string that lists the value texts of a parameter, separated by ";". While its text is empty
// the parameter shows its values with its ordinary converter; otherwise with an enumeration of
// those texts whose first text names the parameter's minimum. Both converters belong to the
// builder and are installed in the record without ownership, so the builder has to outlive every
// use of the record's converter.
class CParamTextEnumValueBuilderString : public virtual CCaptureString,
                                         public virtual TICaptureObjectWrapper<const char *, IConstStringInfo> {
public:
    // The ordinary converter (may be null) becomes the builder's and is installed in the record.
    CParamTextEnumValueBuilderString(IParamInfo *info, IParamValueToText *valueToText);
    CParamTextEnumValueBuilderString(const CParamTextEnumValueBuilderString &) = delete;
    CParamTextEnumValueBuilderString &operator=(const CParamTextEnumValueBuilderString &) = delete;
    ~CParamTextEnumValueBuilderString() override;

    void SetCaseSensitive(bool caseSensitive) { m_enumToText.SetCaseSensitive(caseSensitive); }
    // Stops following the record; the converter last installed stays in it.
    void Disconnect() override;

    const CEnumToText &GetEnumToText() const { return m_enumToText; }

protected:
    void ApplyText(const char *text) override;

private:
    // The record's minimum rounded half away from zero.
    int FirstValue() const;
    void OnInfoChanged();

    CEnumToText m_enumToText;
    Core::TOwnership<IParamValueToText> m_valueToText;
    IParamInfo *m_info;
    Core::TCommand<CParamTextEnumValueBuilderString> m_infoCommand{this,
                                                                   &CParamTextEnumValueBuilderString::OnInfoChanged};
};

} // namespace Wexel::DataModel::Objects
