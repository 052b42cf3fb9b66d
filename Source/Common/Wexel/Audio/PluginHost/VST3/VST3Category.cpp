/*
 * Turns a plug-in's sub-category text into a product category code by comparing its beginning with
 * a fixed table.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3Category.h"

#include <cstring>

namespace Wexel::Audio::VST3Host {

int CategoryFromSubCategories(const char *subCategories) {
    static const struct {
        const char *prefix;
        int category;
    } categories[] = {
        {"Fx|Analyzer", 0}, {"Fx|Dynamics", 1},   {"Fx|Filter", 4},   {"Fx|Distortion", 5}, {"Fx|Delay", 6},
        {"Fx|Reverb", 7},   {"Fx|Modulation", 8}, {"Instrument", 10}, {"Fx|Generator", 11}, {"Fx", 2},
    };
    if (!subCategories)
        return 14;
    // The first match wins, so the bare "Fx" has to stay last: "Fx|Delay|Stereo" gives 6, "Fx|EQ"
    // falls through to 2.
    for (const auto &entry : categories)
        if (std::strncmp(subCategories, entry.prefix, std::strlen(entry.prefix)) == 0)
            return entry.category;
    return 14;
}

} // namespace Wexel::Audio::VST3Host
