#pragma once

#include "Wexel/Core/Containers/CStringHash.h"

#include <boost/unordered_map.hpp>

#include <cstring>

namespace Wexel::Runtime {

// Hash map keyed by identifier texts: the map keeps its own heap copy of every key, and keys are
// compared and hashed by content, so callers look entries up with any text of the same bytes.
// Values are held as they are: whoever stores owned pointers deletes them.
template <class V> class TIdentifierMap {
    using Map = boost::unordered_map<const char *, V, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>;

public:
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    explicit TIdentifierMap(std::size_t buckets = 0) : map(buckets) { map.max_load_factor(1.0f); }
    TIdentifierMap(const TIdentifierMap &) = delete;
    TIdentifierMap &operator=(const TIdentifierMap &) = delete;
    ~TIdentifierMap() { FreeKeys(); }

    // Inserts a copy of id with value; false, with nothing changed, when id is null or present.
    bool Insert(const char *id, const V &value) {
        if (!id || map.find(id) != map.end())
            return false;
        const std::size_t size = std::strlen(id) + 1;
        char *key = new char[size];
        std::memcpy(key, id, size);
        map.emplace(key, value);
        return true;
    }

    V *Find(const char *id) {
        if (!id)
            return nullptr;
        auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }
    const V *Find(const char *id) const {
        if (!id)
            return nullptr;
        auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }

    iterator Lookup(const char *id) { return id ? map.find(id) : map.end(); }

    // Erases the entry and frees its key copy; the iterator must be valid.
    void Erase(iterator it) {
        const char *key = it->first;
        map.erase(it);
        delete[] key;
    }

    void Clear() {
        FreeKeys();
        map.clear();
    }

    std::size_t Size() const { return map.size(); }
    iterator begin() { return map.begin(); }
    iterator end() { return map.end(); }
    const_iterator begin() const { return map.begin(); }
    const_iterator end() const { return map.end(); }

private:
    void FreeKeys() {
        for (auto &entry : map)
            delete[] entry.first;
    }

    Map map;
};

} // namespace Wexel::Runtime
