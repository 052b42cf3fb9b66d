/*
 * Finds the label file from the DLL's path and parses it line by line into a map. A path without
 * an extension or a file that cannot be opened gives an empty map, not an error.
 */
#include "QuarvexHost/EditorLabels.h"

#include "QuarvexHost/PluginLocator.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace QuarvexHost {

std::map<size_t, std::string> ReadEditorLabels(const std::string &module) {
    std::map<size_t, std::string> labels;
    const size_t extension = module.rfind('.');
    const size_t folder = module.find_last_of("\\/");
    // A dot before the last separator belongs to a folder, as in "C:\v1.2\Amp", and is no
    // extension.
    if (module.empty() || extension == std::string::npos || (folder != std::string::npos && extension < folder)) {
        return labels;
    }
    const std::string path = module.substr(0, extension) + " data\\Skins\\default\\parameter-labels.txt";
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(_wfopen(FromUtf8(path).c_str(), L"rb"), &std::fclose);
    if (!file) {
        return labels;
    }
    char line[512];
    while (std::fgets(line, sizeof line, file.get())) {
        char *tab = nullptr;
        const unsigned long index = std::strtoul(line, &tab, 10);
        // When no digits are read, strtoul leaves tab at line, so such lines are skipped.
        if (line[0] == '#' || tab == line || *tab != '\t') {
            continue;
        }
        std::string label(tab + 1);
        while (!label.empty() && (label.back() == '\n' || label.back() == '\r')) {
            label.pop_back();
        }
        labels[index] = label;
    }
    return labels;
}

} // namespace QuarvexHost
