/*
 * Holds a custom property's default value as a private clone, starting with an empty value. The
 * constructors fill it and the setters replace it with another clone, which is why GetDefaultValue
 * can dereference it without a check. Both SetDefaultValue and CopyFrom go through the quiet
 * setter and notify afterwards.
 */
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"

#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

namespace Wexel::DataModel::Objects {

CCustomPropertyInfo::CCustomPropertyInfo(const char *name, const char *comment,
                                         const Runtime::IClonableNamedObjectsFactory *factory)
    : CObjectInfo(name, comment, factory), m_default(new CEmptyDynamicPropertyValue, 1) {}

CCustomPropertyInfo::CCustomPropertyInfo(const CCustomPropertyInfo &other)
    : CObjectInfo(other), m_default(other.m_default->Clone(), 1) {}

CCustomPropertyInfo::CCustomPropertyInfo(const IConstCustomPropertyInfo &other)
    : CObjectInfo(other.GetName(), other.GetComment()), m_default(other.GetDefaultValue().Clone(), 1) {}

// Assignment goes through CopyFrom, so it notifies this record's listeners, which copy
// construction does not do.
CCustomPropertyInfo &CCustomPropertyInfo::operator=(const CCustomPropertyInfo &other) {
    CopyFrom(static_cast<const IConstCustomPropertyInfo &>(other));
    return *this;
}

CCustomPropertyInfo::~CCustomPropertyInfo() = default;

void CCustomPropertyInfo::SetDefaultValueQuietly(const IDynamicPropertyValue &value) {
    m_default.Set(value.Clone(), 1);
}

void CCustomPropertyInfo::SetDefaultValue(const IDynamicPropertyValue &value) {
    SetDefaultValueQuietly(value);
    NotifyInfoChanged();
}

void CCustomPropertyInfo::CopyFrom(const IConstCustomPropertyInfo &source) {
    CopyObjectInfo(source);
    // The quiet setter keeps this to the single notification below, sent once the factory is in
    // place too.
    SetDefaultValueQuietly(source.GetDefaultValue());
    CopyNamedObjectsFactory(source);
    NotifyInfoChanged();
}

} // namespace Wexel::DataModel::Objects
