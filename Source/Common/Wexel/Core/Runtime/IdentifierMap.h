#pragma once

#include <boost/unordered_map.hpp>

#include <cstdint>
#include <cstring>
#include <utility>

namespace Wexel::Runtime {

// Hash map keyed by identifier texts: the map keeps its own heap copy of every key, and keys are
// compared and hashed by content, so callers look entries up with any text of the same bytes.
// Values are held as they are; owners of pointer values free them through the erase callbacks.
template <class V> class TIdentifierMap {
    struct Hash {
        std::size_t operator()(const char *text) const {
            std::uint64_t hash = 0xcbf29ce484222325ull;
            for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
                hash ^= *p;
                hash *= 0x100000001b3ull;
            }
            return static_cast<std::size_t>(hash);
        }
    };
    struct Equal {
        bool operator()(const char *a, const char *b) const { return std::strcmp(a, b) == 0; }
    };
    using Map = boost::unordered_map<const char *, V, Hash, Equal>;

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
    std::size_t BucketCount() const { return map.bucket_count(); }
    iterator begin() { return map.begin(); }
    iterator end() { return map.end(); }
    const_iterator begin() const { return map.begin(); }
    const_iterator end() const { return map.end(); }
    Map &GetMap() { return map; }
    const Map &GetMap() const { return map; }

private:
    void FreeKeys() {
        for (auto &entry : map)
            delete[] entry.first;
    }

    Map map;
};

} // namespace Wexel::Runtime
