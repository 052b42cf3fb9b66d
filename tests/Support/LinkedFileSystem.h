// A file system for the portable tests of the path rules: paths are as they are written, except
// below the links given, which lead where their targets are.
#pragma once

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/Path.h"

#include <string>
#include <utility>
#include <vector>

namespace WexelTest {

class CLinkedFileSystem : public Wexel::CoreUtilities::IFinalPathResolver {
public:
    // Each link's folder (or file) and where it leads, both normalised.
    explicit CLinkedFileSystem(std::vector<std::pair<std::string, std::string>> links = {})
        : m_links(std::move(links)) {}

    std::string GetFinalPath(const char *path) const override {
        ++calls;
        const std::string text = Wexel::CoreUtilities::NormalizedPath(path);
        for (const auto &[link, target] : m_links)
            if (Wexel::CoreUtilities::IsPathTextInsideFolder(text.c_str(), link.c_str(), true))
                return target + text.substr(link.size());
        return text;
    }

    // The count of paths asked for.
    mutable int calls = 0;

private:
    std::vector<std::pair<std::string, std::string>> m_links;
};

} // namespace WexelTest
