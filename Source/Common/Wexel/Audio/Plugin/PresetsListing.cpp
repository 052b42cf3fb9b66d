/*
 * Walks a presets folder recursively into a tree of sub-folders and ".preset" paths, and keeps
 * such trees in one process-wide map keyed by the folder path as given. A cached walk stores a
 * last-write stamp for each folder it entered, and Get compares those stamps with the disk before
 * serving the tree again. Refresh skips the comparison, Invalidate empties the map, and Walk
 * leaves the cache alone. One mutex covers lookup, walk and store; the results are shared
 * pointers, so a caller's listing outlives its replacement in the map.
 */
#include "Wexel/Audio/Plugin/PresetsListing.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/Files/DirectoryWalker.h"
#include "Wexel/Core/System/Files/FileSystem.h"

#include <algorithm>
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

// The last dot decides: "Lead.v2.preset" matches, "Lead.preset.bak" does not.
bool IsPresetFile(const char *path) {
    const char *dot = std::strrchr(path, '.');
    return dot && std::strcmp(dot, kPresetFileExtension) == 0;
}

// A folder walked, and its last-write time read before the walk.
struct SFolderStamp {
    std::string path;
    bool exists;
    uint64_t time;

    static SFolderStamp Of(const char *path) {
        SFolderStamp stamp{path, false, 0};
        stamp.exists = System::GetLastWriteTime(path, stamp.time);
        return stamp;
    }
    // A folder that was missing at the walk stays current while it is missing; its appearance
    // makes the stamp stale, as does the loss of one that existed.
    bool IsCurrent() const {
        uint64_t now = 0;
        const bool found = System::GetLastWriteTime(path.c_str(), now);
        return found == exists && now == time;
    }
};

// The folder is listed once, and closed before its sub-folders are walked; each folder's stamp is
// taken before it is listed.
void WalkFolder(const char *folderPath, int depth, CPresetsListing &listing, std::vector<SFolderStamp> *stamps) {
    if (!folderPath || !*folderPath)
        return;
    if (stamps)
        stamps->push_back(SFolderStamp::Of(folderPath));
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
            // The folder walked first has depth 0 and only depths below 10 collect sub-folders, so
            // the deepest folder listed is at depth 10.
            folders.emplace_back(name);
        }
    }
    walker.Close();
    // Sized once before the recursion, so the reference to each element stays valid while its own
    // subtree is filled.
    listing.subFolders.resize(folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        CPresetsListing &subFolder = listing.subFolders[i];
        subFolder.name = folders[i];
        Core::CString subPath(folderPath);
        CoreUtilities::AppendToPath(subPath, folders[i].GetCString());
        WalkFolder(subPath.GetCString(), depth + 1, subFolder, stamps);
    }
}

struct SCachedListing {
    std::shared_ptr<const CPresetsListing> listing;
    std::vector<SFolderStamp> stamps;
    // Every folder's last write lay kSettleTime or more before the walk.
    bool settled;

    bool IsCurrent() const {
        return settled &&
               std::all_of(stamps.begin(), stamps.end(), [](const SFolderStamp &stamp) { return stamp.IsCurrent(); });
    }
};

struct SListingCache {
    std::mutex lock;
    std::map<std::string, SCachedListing> listings;
};

SListingCache &ListingCache() {
    static SListingCache cache;
    return cache;
}

// The caller holds the cache's lock. A null or empty path takes no stamps, so its empty listing
// counts as settled and current until it is refreshed or invalidated.
std::shared_ptr<const CPresetsListing> WalkAndKeep(SListingCache &cache, const char *folderPath) {
    // Read before the walk, so a folder written to while the walk runs gets a later time and is
    // not taken as settled.
    const uint64_t now = System::GetSystemFileTime();
    SCachedListing cached;
    auto listing = std::make_shared<CPresetsListing>();
    WalkFolder(folderPath, 0, *listing, &cached.stamps);
    cached.listing = listing;
    cached.settled = std::all_of(cached.stamps.begin(), cached.stamps.end(), [now](const SFolderStamp &stamp) {
        // The first comparison keeps the unsigned subtraction from wrapping for a time in the
        // future. A folder written 1 s before the walk gives 10000000, below kSettleTime, so the
        // next Get walks again.
        return !stamp.exists || (stamp.time <= now && now - stamp.time >= CPresetsListingCache::kSettleTime);
    });
    cache.listings[folderPath ? folderPath : ""] = std::move(cached);
    return listing;
}

} // namespace

CPresetsListing CPresetsListing::Walk(const char *folderPath) {
    CPresetsListing listing;
    WalkFolder(folderPath, 0, listing, nullptr);
    return listing;
}

std::shared_ptr<const CPresetsListing> CPresetsListingCache::Get(const char *folderPath) {
    SListingCache &cache = ListingCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    const auto found = cache.listings.find(folderPath ? folderPath : "");
    if (found != cache.listings.end() && found->second.IsCurrent())
        return found->second.listing;
    return WalkAndKeep(cache, folderPath);
}

std::shared_ptr<const CPresetsListing> CPresetsListingCache::Refresh(const char *folderPath) {
    SListingCache &cache = ListingCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    return WalkAndKeep(cache, folderPath);
}

void CPresetsListingCache::Invalidate() {
    SListingCache &cache = ListingCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.listings.clear();
}

} // namespace Wexel::Audio::Plugin
