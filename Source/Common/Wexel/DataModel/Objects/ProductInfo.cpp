#include "Wexel/DataModel/Objects/ProductInfo.h"

namespace Wexel::DataModel::Objects {

CProductInfo::CProductInfo(const char *vendor, const char *name, const char *version, const char *copyright,
                           const char *comment)
    : CObjectInfo(name, comment), m_vendor(vendor), m_version(version), m_copyright(copyright) {}

CProductInfo::CProductInfo(const IConstProductInfo &other)
    : CObjectInfo(static_cast<const IConstObjectInfo &>(other)), m_vendor(other.GetVendor()),
      m_version(other.GetVersion()), m_copyright(other.GetCopyright()), m_shortName(other.GetProductName()) {}

CProductInfo::CProductInfo(const CProductInfo &other) : CObjectInfo() {
    CopyFrom(other);
}

CProductInfo &CProductInfo::operator=(const CProductInfo &other) {
    CopyFrom(other);
    return *this;
}

const char *CProductInfo::GetProductName() const {
    return m_shortName.IsEmpty() ? GetName() : m_shortName.GetCString();
}

void CProductInfo::SetVersion(const char *version) {
    m_version.Set(version);
    NotifyInfoChanged();
}

void CProductInfo::SetCopyright(const char *copyright) {
    m_copyright.Set(copyright);
    NotifyInfoChanged();
}

void CProductInfo::SetVendor(const char *vendor) {
    if (m_vendor == vendor)
        return;
    m_vendor = vendor;
    NotifyInfoChanged();
}

void CProductInfo::SetShortName(const char *shortName) {
    if (m_shortName == shortName)
        return;
    m_shortName = shortName;
    NotifyInfoChanged();
}

// Some setters notify by themselves, so listeners hear of one copy several times, the first times
// while later fields still hold their old values. The closing notification comes when all fields
// are in place.
void CProductInfo::CopyFrom(const CProductInfo &source) {
    CopyObjectInfo(source);
    SetComment(source.GetComment());
    SetCopyright(source.GetCopyright());
    SetName(source.GetName());
    // The source's name arrives here when its short name is empty: a source named "Echo" makes
    // "Echo" the short name.
    SetShortName(source.GetProductName());
    SetVersion(source.GetVersion());
    SetVendor(source.GetVendor());
    NotifyInfoChanged();
}

} // namespace Wexel::DataModel::Objects
