#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::Plugin {

// What names a plug-in's package for its folders: the maker (its level in the user's application
// data and documents), the package's display name (its folder in the documents) and a further
// folder level below that, which also tells plug-ins of one name apart in a shared configuration.
class IPackageInfo {
public:
    // Never null; empty when there is none.
    virtual const char *GetCompanyName() const = 0;
    virtual const char *GetPackageName() const = 0;
    virtual const char *GetUserSubFolder() const = 0;
    virtual ~IPackageInfo() = default;
};

// A package description of three copied texts; null gives an empty text.
class CPackageInfo : public virtual IPackageInfo {
public:
    CPackageInfo(const char *companyName = nullptr, const char *packageName = nullptr,
                 const char *userSubFolder = nullptr);

    void CopyFrom(const IPackageInfo &other);

    const char *GetCompanyName() const override { return m_companyName.GetCString(); }
    const char *GetPackageName() const override { return m_packageName.GetCString(); }
    const char *GetUserSubFolder() const override { return m_userSubFolder.GetCString(); }

private:
    Core::CString m_companyName;
    Core::CString m_packageName;
    Core::CString m_userSubFolder;
};

} // namespace Wexel::Audio::Plugin
