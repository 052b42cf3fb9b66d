#pragma once

#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/Objects/OptionalText.h"

namespace Wexel::DataModel::Objects {

// The description of a product: maker, product name, version and copyright line, as the about box
// and the host's property page show them.
class IConstProductInfo : public virtual IConstObjectInfo {
public:
    virtual const char *GetVendor() const = 0;
    // The short name when there is one, otherwise the record's name.
    virtual const char *GetProductName() const = 0;
    virtual const char *GetVersion() const = 0;
    virtual const char *GetCopyright() const = 0;
};

// A product description. Version and copyright read as null when none was given; every change
// is announced through the info-changed event.
class CProductInfo : public CObjectInfo, public virtual IConstProductInfo {
public:
    CProductInfo(const char *vendor, const char *name, const char *version, const char *copyright, const char *comment);
    explicit CProductInfo(const IConstProductInfo &other);
    CProductInfo(const CProductInfo &other);
    CProductInfo &operator=(const CProductInfo &other);

    const char *GetVendor() const override { return m_vendor.GetCString(); }
    const char *GetProductName() const override;
    const char *GetVersion() const override { return m_version.Get(); }
    const char *GetCopyright() const override { return m_copyright.Get(); }

    // Notify on every call.
    void SetVersion(const char *version);
    void SetCopyright(const char *copyright);
    // Notify only on a change.
    void SetVendor(const char *vendor);
    void SetShortName(const char *shortName);

    using CObjectInfo::CopyFrom;
    void CopyFrom(const CProductInfo &source);

private:
    Core::CString m_vendor;
    COptionalText m_version;
    COptionalText m_copyright;
    Core::CString m_shortName;
};

} // namespace Wexel::DataModel::Objects
