/*
 * Stores the default text of a text object beside its name and comment, and notifies listeners
 * after the text is set or another record is copied in.
 */
#include "Wexel/DataModel/Objects/StringInfo.h"

namespace Wexel::DataModel::Objects {

CStringInfo::CStringInfo(const char *name, const char *comment, const char *defaultText)
    : CObjectInfo(name, comment), m_default(defaultText) {}

CStringInfo::CStringInfo(const CStringInfo &other) : CObjectInfo(other), m_default(other.m_default) {}

CStringInfo::CStringInfo(const IConstStringInfo &other)
    : CObjectInfo(static_cast<const IConstObjectInfo &>(other)), m_default(other.GetDefaultValue()) {}

// The cast picks the overload that takes the default text along, among the CopyFrom versions the
// class also inherits.
CStringInfo &CStringInfo::operator=(const CStringInfo &other) {
    CopyFrom(static_cast<const IConstStringInfo &>(other));
    return *this;
}

void CStringInfo::SetDefaultValue(const char *text) {
    m_default = text;
    NotifyInfoChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo &source) {
    CopyObjectInfo(source);
    // Assigned directly, as SetDefaultValue would add a notification of its own.
    m_default = source.GetDefaultValue();
    NotifyInfoChanged();
}

} // namespace Wexel::DataModel::Objects
