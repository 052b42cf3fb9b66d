#pragma once

#include <cstddef>
#include <cstdint>

namespace Wexel {
namespace CoreUtilities {

// 64-bit FNV-1a over the bytes of a C string up to its zero; null hashes as the empty text.
uint64_t HashCString(const char *text);

// Key equality of the framework's C-string keyed maps: byte-wise comparison of the contents.
class CCharEquals {
public:
    virtual ~CCharEquals() = default;
    virtual bool operator()(const char *a, const char *b) const;
};

// Key hash of the framework's C-string keyed maps.
struct CCharHash {
    std::size_t operator()(const char *text) const { return static_cast<std::size_t>(HashCString(text)); }
};

} // namespace CoreUtilities
} // namespace Wexel
