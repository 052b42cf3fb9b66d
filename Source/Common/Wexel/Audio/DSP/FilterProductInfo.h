#pragma once

#include "Wexel/DataModel/Objects/ProductInfo.h"

namespace Wexel::Audio::DSP {

// The product description that every DSP filter gives, with its category number: 0 analyzer,
// 1 dynamics, 2 effect, 4 filter, 5 distortion, 6 delay, 7 reverb, 8 modulation, 10 instrument,
// 11 generator, 13 unspecified (every framework filter), 14 other.
class IConstFilterProductInfo : public virtual DataModel::Objects::IConstProductInfo {
public:
    virtual int GetCategory() const = 0;
};

// A filter's product description. Texts read as "" when empty. Product setters notify only on a
// change; name and comment setters notify on every call, through the same info-changed event.
class CFilterProductInfo : public DataModel::CObjectInfo, public virtual IConstFilterProductInfo {
public:
    static constexpr int UnspecifiedCategory = 13;

    CFilterProductInfo(const char *vendor, const char *name, const char *version, const char *copyright,
                       const char *comment, int category, const char *shortName);
    CFilterProductInfo(const CFilterProductInfo &other);
    explicit CFilterProductInfo(const IConstFilterProductInfo &other);
    CFilterProductInfo &operator=(const CFilterProductInfo &other);

    const char *GetVendor() const override { return m_vendor.GetCString(); }
    const char *GetProductName() const override;
    const char *GetVersion() const override { return m_version.GetCString(); }
    const char *GetCopyright() const override { return m_copyright.GetCString(); }
    int GetCategory() const override { return m_category; }

    void SetVendor(const char *vendor);
    void SetShortName(const char *shortName);
    void SetVersion(const char *version);
    void SetCopyright(const char *copyright);
    void SetCategory(int category);

    using CObjectInfo::CopyFrom;
    // Notifies once per changed product field, then once more.
    void CopyFrom(const IConstFilterProductInfo &source);

private:
    void SetText(Core::CString &text, const char *value);

    Core::CString m_vendor;
    Core::CString m_shortName;
    Core::CString m_version;
    Core::CString m_copyright;
    int m_category;
};

} // namespace Wexel::Audio::DSP
