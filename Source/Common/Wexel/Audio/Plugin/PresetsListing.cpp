#include "Wexel/Audio/Plugin/PresetsListing.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/DirectoryWalker.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace Wexel::Audio::Plugin {

namespace {

const char kPresetFileExtension[] = ".preset";

// Sub-folders nested deeper than this below a presets folder are left out: a loop that the system
// does not show as a link (a link is never followed) would otherwise be walked until the paths
// grow too long.
const int kMaxPresetFolderDepth = 10;

bool IsPresetFile(const char *path) {
    const char *dot = std::strrchr(path, '.');
    return dot && std::strcmp(dot, kPresetFileExtension) == 0;
}

// The folder is listed once, and closed before its sub-folders are walked.
void WalkFolder(const char *folderPath, int depth, CPresetsListing &listing) {
    if (!folderPath || !*folderPath)
        return;
    std::vector<Core::CString> folders;
    System::CDirectoryWalker walker(folderPath);
    for (walker.Reset(); !walker.IsDone(); walker.Next()) {
        const char *name = walker.GetValue();
        if (!walker.IsDirectory()) {
            Core::CString path(folderPath);
            CoreUtilities::AppendToPath(path, name);
            if (IsPresetFile(path.GetCString()))
                listing.files.push_back(path);
        } else if (!walker.IsReparsePoint() && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 &&
                   depth < kMaxPresetFolderDepth) {
            folders.emplace_back(name);
        }
    }
    walker.Close();
    listing.subFolders.resize(folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        CPresetsListing &subFolder = listing.subFolders[i];
        subFolder.name = folders[i];
        Core::CString subPath(folderPath);
        CoreUtilities::AppendToPath(subPath, folders[i].GetCString());
        WalkFolder(subPath.GetCString(), depth + 1, subFolder);
    }
}

struct SCachedListing {
    std::shared_ptr<const CPresetsListing> listing;
    CPresetsListingCache::CClock::time_point walked;
};

struct SListingCache {
    std::mutex lock;
    std::map<std::string, SCachedListing> listings;
};

SListingCache &ListingCache() {
    static SListingCache cache;
    return cache;
}

std::shared_ptr<const CPresetsListing> WalkAndKeep(SListingCache &cache, const char *folderPath,
                                                   CPresetsListingCache::CClock::time_point time) {
    auto listing = std::make_shared<const CPresetsListing>(CPresetsListing::Walk(folderPath));
    cache.listings[folderPath ? folderPath : ""] = {listing, time};
    return listing;
}

} // namespace

CPresetsListing CPresetsListing::Walk(const char *folderPath) {
    CPresetsListing listing;
    WalkFolder(folderPath, 0, listing);
    return listing;
}

std::shared_ptr<const CPresetsListing> CPresetsListingCache::GetAt(const char *folderPath, CClock::time_point time) {
    SListingCache &cache = ListingCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.listings.find(folderPath ? folderPath : "");
    if (found != cache.listings.end() && time - found->second.walked < kMaxAge && time >= found->second.walked)
        return found->second.listing;
    return WalkAndKeep(cache, folderPath, time);
}

std::shared_ptr<const CPresetsListing> CPresetsListingCache::Refresh(const char *folderPath) {
    SListingCache &cache = ListingCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    return WalkAndKeep(cache, folderPath, CClock::now());
}

void CPresetsListingCache::Invalidate() {
    SListingCache &cache = ListingCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.listings.clear();
}

} // namespace Wexel::Audio::Plugin
