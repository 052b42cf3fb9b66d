/*
 * Hashes C strings and compares them for use as map keys, so that two texts equal byte for byte
 * also hash alike.
 */
#include "Wexel/Core/Containers/CStringHash.h"

#include <cstring>

namespace Wexel {
namespace CoreUtilities {

uint64_t HashCString(const char *text) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    if (text)
        for (const unsigned char *at = reinterpret_cast<const unsigned char *>(text); *at; ++at) {
            hash ^= *at;
            hash *= 0x100000001b3ULL;
        }
    return hash;
}

bool CCharEquals::operator()(const char *a, const char *b) const {
    // Null equals only null: null and "" share a hash but remain different keys.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace CoreUtilities
} // namespace Wexel
