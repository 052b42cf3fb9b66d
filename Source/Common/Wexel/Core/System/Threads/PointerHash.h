#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Wexel::System {

// Hashes a pointer by its bytes with 64-bit FNV-1a, for maps keyed by object identity.
struct CPointerHash {
    std::size_t operator()(const void *pointer) const {
        unsigned char bytes[sizeof pointer];
        std::memcpy(bytes, &pointer, sizeof pointer);
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char byte : bytes) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

} // namespace Wexel::System
