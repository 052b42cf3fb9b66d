#pragma once

#include "Wexel/Core/Containers/String.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::Audio::Plugin {

// The preset files (extension ".preset", exact) of a presets folder and of its sub-folders, in the
// order of the system's directory walk: what an instance builds its preset lists and folders from.
struct CPresetsListing {
    // The sub-folder's own name; empty for the folder walked.
    Core::CString name;
    std::vector<CPresetsListing> subFolders;
    // Full paths, joined with "\".
    std::vector<Core::CString> files;

    // Walks the folder now. Links and junctions to folders are not followed, and the walk goes ten
    // folders deep at most. A null or empty path, or a missing folder, lists nothing.
    static CPresetsListing Walk(const char *folderPath);
};

// The listings of the process's presets folders, shared by its instances, so that instances made
// one after the other (a host loading a project) walk each folder once. A listing serves while
// every folder it walked keeps the last-write time read before the walk (a file added, removed or
// renamed in a folder changes it), so that a file another program puts in or takes away is seen
// by the next instance made; a folder written to less than kSettleTime before the walk could
// change again within the same tick of its time, and its listing is walked again. Thread-safe; a
// walk runs under the cache's lock, so that instances made at once on several threads walk once too.
class CPresetsListingCache {
public:
    // In the file system's time units (100 ns): the resolution of the coarsest (FAT, 2 s).
    static constexpr uint64_t kSettleTime = 20000000;

    // The folder's listing: the cached one while its folders are unchanged, else a new walk.
    static std::shared_ptr<const CPresetsListing> Get(const char *folderPath);
    // Walks the folder now; the cache keeps the new listing.
    static std::shared_ptr<const CPresetsListing> Refresh(const char *folderPath);
    // Forgets every listing, for the framework's writes of preset files: the next Get walks.
    static void Invalidate();
};

} // namespace Wexel::Audio::Plugin
