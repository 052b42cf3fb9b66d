/*
 * Works out where a plug-in's files and folders lie, for two layouts: one beside an installed
 * module, one inside a development tree. Both start from a set of locations, either asked from the
 * running process or passed in, extend a data folder by names, and store the results in the fields
 * of the common base class. Folders get a trailing separator, so a file name can be appended to
 * them directly. The user's documents, skins and presets folders are also created on disk while
 * their paths are computed, so filling a layout has side effects. The documents folder must be set
 * before the skins and presets folders, which are built from it.
 */
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"

#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/DataFolders.h"
#include "Wexel/Core/System/Files/FileSystem.h"

#include <initializer_list>

namespace Wexel::Audio::Plugin {
namespace {

const char *const DefaultMaker = "Vorlin Audio";

// Appends each name with one separator; an empty name adds only the separator, a null one nothing.
Core::CString Join(const Core::CString &base, std::initializer_list<const char *> names) {
    Core::CString path(base);
    for (const char *name : names)
        if (name)
            CoreUtilities::AppendToPath(path, name);
    return path;
}

Core::CString AsFolder(Core::CString path, bool normalize) {
    if (normalize)
        CoreUtilities::NormalizePath(path);
    CoreUtilities::AddTrailingBackslash(path);
    return path;
}

// Expects a path that may be empty, and then creates nothing. Otherwise the path comes back
// without a check that the folder now exists.
Core::CString CreatedFolder(Core::CString path, bool normalize) {
    path = AsFolder(path, normalize);
    if (!path.IsEmpty())
        System::CreateFolder(path.GetCString());
    return path;
}

Core::CString TakeFolder(char *folder) {
    return Core::CString(folder, true);
}

// Null and "" both count as no text. The null test must come first, because text[0] reads through
// the pointer.
bool HasText(const char *text) {
    return text && text[0];
}

} // namespace

// The one place that asks the system for the starting points. The layouts work on the returned
// copy, so they can equally be computed for another module or user by passing other locations.
CAudioPluginLocations CAudioPluginLocations::OfThisProcess() {
    CAudioPluginLocations locations;
    locations.moduleFile = System::GetModuleFilePath();
    locations.executableFile = System::GetExecutableFilePath();
    locations.userAppDataFolder = TakeFolder(System::GetUserAppDataFolder());
    locations.userDocumentsFolder = TakeFolder(System::GetUserDocumentsFolder());
    return locations;
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo *package)
    : CAudioPluginDllFilePaths(package, CAudioPluginLocations::OfThisProcess()) {}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo *package,
                                                   const CAudioPluginLocations &locations) {
    const Core::CString data = System::GetDataFolderOfFile(locations.moduleFile.GetCString());
    // A package whose company name is null or empty is treated like no package at all: both fall
    // back to the default maker.
    const char *maker = package && HasText(package->GetCompanyName()) ? package->GetCompanyName() : DefaultMaker;
    const Core::CString moduleName = CoreUtilities::GetFileNameWithoutExtension(locations.moduleFile.GetCString());
    const Core::CString userData =
        System::ComposeFolderPath(locations.userAppDataFolder.GetCString(), maker, moduleName.GetCString());

    m_modelFile = Join(data, {"Model", "model.model"});
    m_sharedModelFile = Join(data, {"Model", "shared.model"});
    m_globalModelFile = Join(data, {"Model", "global.model"});
    m_manualFile = Join(data, {"manual.pdf"});
    m_aboutFile = Join(data, {"About", "about.xml"});
    m_legalFolder = AsFolder(Join(data, {"About", "Legal"}), true);
    m_factorySkinsFolder = AsFolder(Join(data, {"Skins"}), true);
    // The skins folder already ends in a separator, so a plain Append is enough: "...\X
    // data\Skins\" becomes "...\X data\Skins\default.xml".
    m_defaultSkinFile = m_factorySkinsFolder;
    m_defaultSkinFile.Append("default.xml");
    m_factoryPresetsFolder = AsFolder(Join(data, {"Presets"}), true);

    // The documents folder prefers the package's name, while the application-data folder above
    // uses the module's name. Renaming the module file therefore moves the settings, but not the
    // documents of a package that has a name.
    const char *documentsName =
        package && HasText(package->GetPackageName()) ? package->GetPackageName() : moduleName.GetCString();
    const Core::CString documents =
        System::ComposeFolderPath(locations.userDocumentsFolder.GetCString(), maker, documentsName);
    // Without this test the joins below would build paths with no root, and CreatedFolder would
    // then create them.
    if (!documents.IsEmpty()) {
        m_userDocumentsFolder = CreatedFolder(Join(documents, {package ? package->GetUserSubFolder() : ""}), true);
        m_userSkinsFolder = CreatedFolder(Join(m_userDocumentsFolder, {"Skins"}), true);
        m_userPresetsFolder = CreatedFolder(Join(m_userDocumentsFolder, {"Presets"}), true);
    }

    // Unlike the documents folders, the application-data folder is only named here, not created;
    // whoever writes the settings has to cope with its absence.
    if (!userData.IsEmpty())
        m_globalSettingsFile = Join(userData, {"global.pref"});
    m_userDataFolder = AsFolder(userData, true);
}

CAudioPluginDummyFilePaths::CAudioPluginDummyFilePaths(const char *name, const IPackageInfo *package) {
    Fill(name, package);
}

void CAudioPluginDummyFilePaths::Fill(const char *name, const IPackageInfo *package) {
    Fill(name, package, CAudioPluginLocations::OfThisProcess());
}

void CAudioPluginDummyFilePaths::Fill(const char *name, const IPackageInfo *package,
                                      const CAudioPluginLocations &locations) {
    // Assigning a fresh base empties the stored paths. Without it a second Fill that gets no user
    // folders would keep those of the first, since the user paths are assigned only under the
    // conditions below.
    static_cast<CAudioPluginFilePathsBase &>(*this) = CAudioPluginFilePathsBase();
    const char *maker = package ? package->GetCompanyName() : DefaultMaker;
    const char *displayName = package ? package->GetPackageName() : "";
    const char *subFolder = package ? package->GetUserSubFolder() : "";

    // The loop climbs from the data folder to the tree's root: T\1\2\3\4\5\6\7\8 leads to T, and
    // the plug-ins are then looked up in T\Plugins. A change in the depth of the build output has
    // to be matched here.
    Core::CString root = System::GetDataFolderOfFile(locations.executableFile.GetCString());
    for (int level = 0; level < 8; ++level)
        CoreUtilities::GoToParentFolder(root);
    const Core::CString plugins = Join(root, {"Plugins"});
    const Core::CString executableName =
        CoreUtilities::GetFileNameWithoutExtension(locations.executableFile.GetCString());
    const Core::CString userData =
        System::ComposeFolderPath(locations.userAppDataFolder.GetCString(), maker, executableName.GetCString());
    const Core::CString userDocuments =
        System::ComposeFolderPath(locations.userDocumentsFolder.GetCString(), maker, executableName.GetCString());

    // A folder or file of the configuration, or the package's when the configuration has none.
    const auto byName = [&](const char *kind, const char *file) {
        // With name "A" and display name "B", a missing Plugins\Models\A\model.model gives
        // Plugins\Models\B\model.model. The second path is not tested, so the result may still
        // name a missing file. A null file is skipped by Join, which leaves the path of the folder
        // itself.
        Core::CString path = Join(plugins, {kind, name, file});
        if (package && !System::FileExists(path.GetCString()))
            path = Join(plugins, {kind, displayName, file});
        return path;
    };

    m_modelFile = byName("Models", "model.model");
    m_sharedModelFile = byName("Models", "shared.model");
    m_globalModelFile = byName("Models", "global.model");
    m_manualFile = Join(plugins, {"Doc", name, "manual.pdf"});
    m_aboutFile = Join(plugins, {"Skins", "Generic", "About", "about.xml"});
    m_legalFolder = AsFolder(Join(plugins, {"Install", "CommonFiles", "ThirdPartyLicenses"}), false);

    Core::CString skins = byName("Skins", nullptr);
    // A "Default" folder inside the skins folder takes precedence when it exists; otherwise the
    // default skin is expected directly in the skins folder.
    const Core::CString defaultSkins = Join(skins, {"Default"});
    if (System::FileExists(defaultSkins.GetCString()))
        skins = defaultSkins;
    m_factorySkinsFolder = AsFolder(skins, true);
    m_defaultSkinFile = m_factorySkinsFolder;
    m_defaultSkinFile.Append("default.xml");
    m_factoryPresetsFolder = AsFolder(byName("Presets", nullptr), false);

    // The sub-folder is glued to the name without a separator, and the endings are appended the
    // same way. Name "A" with sub-folder "B" gives the folder "AB-global-data\" and, next to it,
    // the file "AB-globalSettings.xml".
    Core::CString globalName(name);
    globalName.Append(subFolder);
    if (!userData.IsEmpty()) {
        m_userDataFolder = Join(userData, {globalName.GetCString()});
        m_userDataFolder.Append("-global-data\\");
        m_globalSettingsFile = Join(userData, {globalName.GetCString()});
        m_globalSettingsFile.Append("-globalSettings.xml");
    }
    if (!userDocuments.IsEmpty()) {
        // With a package, an empty display name falls back to the configuration name, and the
        // package's sub-folder is added below it.
        if (package)
            m_userDocumentsFolder = Join(userDocuments, {HasText(displayName) ? displayName : name, subFolder});
        else
            m_userDocumentsFolder = Join(userDocuments, {name});
        m_userDocumentsFolder = CreatedFolder(m_userDocumentsFolder, false);
        m_userSkinsFolder = CreatedFolder(Join(m_userDocumentsFolder, {"Skins"}), true);
        m_userPresetsFolder = CreatedFolder(Join(m_userDocumentsFolder, {"Presets"}), false);
    }
}

} // namespace Wexel::Audio::Plugin
