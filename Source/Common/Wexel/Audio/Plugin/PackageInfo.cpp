/*
 * Fills a package description with its own copies of three texts, taken from pointers or from
 * another description.
 */
#include "Wexel/Audio/Plugin/PackageInfo.h"

namespace Wexel::Audio::Plugin {

CPackageInfo::CPackageInfo(const char *companyName, const char *packageName, const char *userSubFolder)
    : m_companyName(companyName), m_packageName(packageName), m_userSubFolder(userSubFolder) {}

// Reads through the interface, so any implementation can be the source.
void CPackageInfo::CopyFrom(const IPackageInfo &other) {
    m_companyName = other.GetCompanyName();
    m_packageName = other.GetPackageName();
    m_userSubFolder = other.GetUserSubFolder();
}

} // namespace Wexel::Audio::Plugin
