/*
 * Recognises the two folder preferences by an exact, case-sensitive comparison of their
 * identifiers; a null identifier matches neither.
 */
#include "Wexel/Audio/Plugin/LoadBoundingPreferences.h"

#include <cstring>

namespace Wexel::Audio::Plugin {

bool BoundsWhatLoads(const char *preference) {
    if (!preference)
        return false;
    for (const char *bounding : {VSTPluginsFolderPreference, VSTPluginsFolderX64Preference})
        if (std::strcmp(preference, bounding) == 0)
            return true;
    return false;
}

} // namespace Wexel::Audio::Plugin
