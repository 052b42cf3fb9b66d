// Hands a fuzzed path, as a skin or its script names a file to write, to the placement of the
// skin's files: whatever the bytes, a placed file lies below the skin's data folder (or is the one
// the user chose), carries the extension asked for, and keeps no ".." and no stream or drive
// colon, no device name (superscript port numbers too) and no name ending in a dot or a space;
// the first byte chooses the root the path is taken under.

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include "Support/LinkedFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what, const std::string &path) {
    std::fprintf(stderr, "skin file placement: %s: %s\n", what, path.c_str());
    std::abort();
}

const char *const DataFolder = "C:\\Users\\u\\AppData\\Vorlin Audio\\Q\\Skin data\\dark-0123abcd\\";
const char *const ChosenFile = "D:\\Music\\mine.wxcurve";

bool HasParentStep(const std::string &path) {
    return path == ".." || path.compare(0, 3, "..\\") == 0 || path.find("\\..\\") != std::string::npos ||
           (path.size() >= 3 && path.compare(path.size() - 3, 3, "\\..") == 0);
}

std::string Lower(std::string text) {
    for (char &c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

void CheckPlaced(const std::string &placed, const char *extension, const std::string &given) {
    if (placed.empty())
        return;
    const std::string ending = std::string(".") + extension;
    if (placed.size() < ending.size() || Lower(placed.substr(placed.size() - ending.size())) != ending)
        Fail("the extension is lost", given);
    if (HasParentStep(placed))
        Fail("a \"..\" is left", given);
    if (placed.find(':', 2) != std::string::npos)
        Fail("a stream or drive colon is left", given);
    if (Wexel::CoreUtilities::IsNetworkOrDevicePath(placed.c_str()))
        Fail("a device or network path", given);
    if (placed.find(".\\") != std::string::npos || placed.find(" \\") != std::string::npos)
        Fail("a name Windows reads otherwise (ending in a dot or a space)", given);
    if (Lower(placed) != Lower(ChosenFile) && !Wexel::CoreUtilities::IsPathTextInsideFolder(placed.c_str(), DataFolder))
        Fail("outside the data folder and not the file chosen", given);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const int rootIndex = data[0] % 4 - 1;
    const std::string path(reinterpret_cast<const char *>(data + 1), size - 1);
    if (path.find('\0') != std::string::npos)
        return 0;

    const WexelTest::CLinkedFileSystem fileSystem;
    Wexel::AppEngine::CSkinWriteAccess access(DataFolder, fileSystem);
    access.AddChosenFile(ChosenFile);
    const std::vector<std::string> roots = {std::string(DataFolder) + "Curves", "C:\\Users\\u\\AppData", "D:\\Music"};
    CheckPlaced(access.PlaceFile(path, roots, rootIndex, "wxcurve"), "wxcurve", path);
    CheckPlaced(access.PlaceDataFile(path.c_str(), "png"), "png", path);
    const std::string joined = Wexel::CoreUtilities::JoinInsideFolder(DataFolder, path.c_str());
    if (!joined.empty() &&
        (HasParentStep(joined) || !Wexel::CoreUtilities::IsPathTextInsideFolder(joined.c_str(), DataFolder)))
        Fail("a joined name left its folder", path);
    return 0;
}
