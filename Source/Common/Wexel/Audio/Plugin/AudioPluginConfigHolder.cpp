/*
 * Keeps one configuration for each key in a process-wide map and counts the holders that use it.
 * The constructor joins an existing record or adds a new one, and the destructor gives its share
 * back. Both find the record by the holder's own key, which therefore has to stay unchanged for
 * the holder's lifetime.
 */
#include "Wexel/Audio/Plugin/AudioPluginConfigHolder.h"

#include "Wexel/Audio/Plugin/AudioPluginConfig.h"
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Core/Containers/CStringHash.h"

#include <boost/unordered_map.hpp>

#include <mutex>

namespace Wexel::Audio::Plugin {
namespace {

using CSharedConfig = TAudioPluginConfig<CAudioPluginDummyFilePaths>;

struct CKeyHash {
    std::size_t operator()(const Core::CString &key) const {
        return static_cast<std::size_t>(CoreUtilities::HashCString(key.GetCString()));
    }
};

struct CRecord {
    CSharedConfig *config;
    int holders;
};

// The shared configurations by key. Hosts create and release plug-ins on several threads at once,
// so every attach and detach holds the registry's lock.
struct CRegistry {
    std::mutex lock;
    boost::unordered_map<Core::CString, CRecord, CKeyHash> records;
};

CRegistry &Registry() {
    static CRegistry registry;
    return registry;
}

} // namespace

CAudioPluginConfigHolder::CAudioPluginConfigHolder(const char *name, const IPackageInfo *package)
    : m_name(name), m_key(name) {
    if (package)
        m_key.Append(package->GetUserSubFolder());
    CRegistry &registry = Registry();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto found = registry.records.find(m_key);
    if (found != registry.records.end()) {
        ++found->second.holders;
        m_config = found->second.config;
        return;
    }
    // Built with the registry still locked: a second holder of the same key waits here and then
    // finds the record, instead of making a configuration of its own.
    auto *config = new CSharedConfig(m_name.GetCString(), package);
    registry.records.emplace(m_key, CRecord{config, 1});
    m_config = config;
}

CAudioPluginConfigHolder::~CAudioPluginConfigHolder() {
    m_config = nullptr;
    CSharedConfig *released = nullptr;
    {
        CRegistry &registry = Registry();
        std::lock_guard<std::mutex> lock(registry.lock);
        auto found = registry.records.find(m_key);
        if (found == registry.records.end())
            return;
        // With two holders, the first to go leaves the count at 1 and the record in place; the
        // second brings it to 0 and takes the record out.
        if (--found->second.holders == 0) {
            released = found->second.config;
            registry.records.erase(found);
        }
    }
    // Deleted after the lock is released, so holders of other keys need not wait for it. The
    // record is already gone, so a new holder of this key builds a fresh configuration.
    delete released;
}

} // namespace Wexel::Audio::Plugin
