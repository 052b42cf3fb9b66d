/*
 * Keeps the name, comment and optional object factory that describe a data model object, and tells
 * listeners when they are set. Public setters change a field and then notify, while the protected
 * copy helpers stay quiet so that a derived record can combine several copies into one
 * notification. Factories are cloned on the way in, except through the overload that takes an
 * ownership flag.
 */
#include "Wexel/DataModel/ObjectInfo.h"

#include "Wexel/Core/Runtime/NamedObjectsFactory.h"

namespace Wexel::DataModel {

namespace {

const Runtime::IClonableNamedObjectsFactory *CloneOf(const Runtime::IClonableNamedObjectsFactory *factory) {
    return factory ? factory->Clone() : nullptr;
}

} // namespace

CObjectInfo::CObjectInfo(const char *name, const char *comment, const Runtime::IClonableNamedObjectsFactory *factory)
    : m_name(name), m_comment(comment), m_factory(CloneOf(factory), 1) {}

// Clones the factory too, unlike assignment, which leaves the target's own in place. Listeners are
// not copied.
CObjectInfo::CObjectInfo(const CObjectInfo &other)
    : m_name(other.m_name), m_comment(other.m_comment), m_factory(CloneOf(other.m_factory.Get()), 1) {}

CObjectInfo::CObjectInfo(const IConstObjectInfo &other)
    : m_name(other.GetName()), m_comment(other.GetComment()), m_factory(CloneOf(other.GetNamedObjectsFactory()), 1) {}

CObjectInfo &CObjectInfo::operator=(const CObjectInfo &other) {
    CopyFrom(static_cast<const IConstObjectInfo &>(other));
    return *this;
}

CObjectInfo::~CObjectInfo() = default;

bool CObjectInfo::operator==(const CObjectInfo &other) const {
    return m_name == other.m_name && m_comment == other.m_comment;
}

void CObjectInfo::SetName(const char *name) {
    m_name = name;
    NotifyInfoChanged();
}

void CObjectInfo::SetComment(const char *comment) {
    m_comment = comment;
    NotifyInfoChanged();
}

void CObjectInfo::SetNamedObjectsFactory(const Runtime::IClonableNamedObjectsFactory *factory) {
    m_factory.Set(CloneOf(factory), 1);
    NotifyInfoChanged();
}

void CObjectInfo::SetNamedObjectsFactory(const Runtime::IClonableNamedObjectsFactory *factory, bool owned) {
    m_factory.Set(factory, owned ? 1 : 0);
    NotifyInfoChanged();
}

// Copying a record onto itself changes nothing but still notifies.
void CObjectInfo::CopyFrom(const IConstObjectInfo &source) {
    CopyObjectInfo(source);
    NotifyInfoChanged();
}

void CObjectInfo::CopyObjectInfo(const IConstObjectInfo &source) {
    // On self-copy the source pointers would point into the very strings being assigned.
    if (&source == this)
        return;
    m_name = source.GetName();
    m_comment = source.GetComment();
}

// A factory both records already share, or null on both sides, is left alone rather than cloned
// again.
void CObjectInfo::CopyNamedObjectsFactory(const IConstObjectInfo &source) {
    if (source.GetNamedObjectsFactory() != m_factory.Get())
        m_factory.Set(CloneOf(source.GetNamedObjectsFactory()), 1);
}

} // namespace Wexel::DataModel
