#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::DataModel::Objects {

class IDynamicPropertyValue;

// The description of a custom property: its default value.
class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
public:
    virtual const IDynamicPropertyValue &GetDefaultValue() const = 0;
};

// A custom property's information record; its default value starts empty. Unlike the other
// records, its copies carry the named-objects factory along.
class CCustomPropertyInfo : public CObjectInfo, public virtual IConstCustomPropertyInfo {
public:
    CCustomPropertyInfo(const char *name, const char *comment,
                        const Runtime::IClonableNamedObjectsFactory *factory = nullptr);
    CCustomPropertyInfo(const CCustomPropertyInfo &other);
    // Name, comment and default value; no factory.
    explicit CCustomPropertyInfo(const IConstCustomPropertyInfo &other);
    CCustomPropertyInfo &operator=(const CCustomPropertyInfo &other);
    ~CCustomPropertyInfo() override;

    const IDynamicPropertyValue &GetDefaultValue() const override { return *m_default; }
    // Keep a clone of the value; the first notifies.
    void SetDefaultValue(const IDynamicPropertyValue &value);
    void SetDefaultValueQuietly(const IDynamicPropertyValue &value);

    using CObjectInfo::CopyFrom;
    // Name, comment, default value and factory; notifies once.
    void CopyFrom(const IConstCustomPropertyInfo &source);

private:
    Core::TOwnership<IDynamicPropertyValue> m_default;
};

} // namespace Wexel::DataModel::Objects
