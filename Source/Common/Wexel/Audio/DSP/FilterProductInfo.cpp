/*
 * Holds a filter's descriptive texts and its category, and raises the info-changed event when they
 * are written. Both copying constructors and the assignment go through CopyFrom, which reads the
 * source by its getters and writes by the setters here, so copying notifies just as editing does.
 * The text setters share SetText, which compares before it stores.
 */
#include "Wexel/Audio/DSP/FilterProductInfo.h"

namespace Wexel::Audio::DSP {

CFilterProductInfo::CFilterProductInfo(const char *vendor, const char *name, const char *version, const char *copyright,
                                       const char *comment, int category, const char *shortName)
    : CObjectInfo(name, comment), m_vendor(vendor), m_shortName(shortName), m_version(version), m_copyright(copyright),
      m_category(category) {}

CFilterProductInfo::CFilterProductInfo(const CFilterProductInfo &other)
    : CObjectInfo(), m_category(UnspecifiedCategory) {
    // The cast selects the overload that takes the filter interface. SetCategory compares with the
    // current category first, which is why the initialiser list gives it a value.
    CopyFrom(static_cast<const IConstFilterProductInfo &>(other));
}

CFilterProductInfo::CFilterProductInfo(const IConstFilterProductInfo &other) : m_category(UnspecifiedCategory) {
    CopyFrom(other);
}

CFilterProductInfo &CFilterProductInfo::operator=(const CFilterProductInfo &other) {
    CopyFrom(static_cast<const IConstFilterProductInfo &>(other));
    return *this;
}

const char *CFilterProductInfo::GetProductName() const {
    return m_shortName.IsEmpty() ? GetName() : m_shortName.GetCString();
}

void CFilterProductInfo::SetText(Core::CString &text, const char *value) {
    if (text == value)
        return;
    text = value;
    NotifyInfoChanged();
}

void CFilterProductInfo::SetVendor(const char *vendor) {
    SetText(m_vendor, vendor);
}

void CFilterProductInfo::SetShortName(const char *shortName) {
    SetText(m_shortName, shortName);
}

void CFilterProductInfo::SetVersion(const char *version) {
    SetText(m_version, version);
}

void CFilterProductInfo::SetCopyright(const char *copyright) {
    SetText(m_copyright, copyright);
}

void CFilterProductInfo::SetCategory(int category) {
    if (m_category == category)
        return;
    m_category = category;
    NotifyInfoChanged();
}

void CFilterProductInfo::CopyFrom(const IConstFilterProductInfo &source) {
    // Each changed field notifies while those after it are still old; the closing notification
    // comes when all are in place. The short name receives the source's product name with its
    // fallback applied: name "Gain" without a short name gives "Gain" for both.
    CopyObjectInfo(source);
    SetCopyright(source.GetCopyright());
    SetVendor(source.GetVendor());
    SetShortName(source.GetProductName());
    SetVersion(source.GetVersion());
    SetCategory(source.GetCategory());
    NotifyInfoChanged();
}

} // namespace Wexel::Audio::DSP
