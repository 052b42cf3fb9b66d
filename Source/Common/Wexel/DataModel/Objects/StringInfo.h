#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::DataModel::Objects {

// The description of a text object: its default text.
class IConstStringInfo : public virtual IConstObjectInfo {
public:
    // Never null.
    virtual const char *GetDefaultValue() const = 0;
};

class IStringInfo : public virtual IConstStringInfo, public virtual IObjectInfo {
public:
    // Notifies on every call.
    virtual void SetDefaultValue(const char *text) = 0;
    using IObjectInfo::CopyFrom;
    // Name, comment and default text; notifies once.
    virtual void CopyFrom(const IConstStringInfo &source) = 0;
};

// A text object's information record.
class CStringInfo : public CObjectInfo, public virtual IStringInfo {
public:
    CStringInfo(const char *name, const char *comment, const char *defaultText);
    CStringInfo(const CStringInfo &other);
    explicit CStringInfo(const IConstStringInfo &other);
    CStringInfo &operator=(const CStringInfo &other);

    const char *GetDefaultValue() const override { return m_default.GetCString(); }
    void SetDefaultValue(const char *text) override;
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstStringInfo &source) override;

private:
    Core::CString m_default;
};

} // namespace Wexel::DataModel::Objects
