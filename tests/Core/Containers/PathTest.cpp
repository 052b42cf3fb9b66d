#include "Wexel/Core/System/Files/Path.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace Wexel::CoreUtilities;
using Wexel::Core::CString;

namespace {

struct PathCase {
    const char *input;
    const char *expected;
};

template <class Operation> void ExpectPaths(const PathCase *cases, size_t count, Operation operation) {
    for (size_t i = 0; i < count; ++i) {
        CString path(cases[i].input);
        operation(path);
        EXPECT_STREQ(cases[i].expected, path.GetCString()) << "input \"" << cases[i].input << "\"";
    }
}

} // namespace

TEST(Path, AppendInsertsOneBackslash) {
    const PathCase cases[] = {
        {"C:\\data", "C:\\data\\x.xml"},
        {"C:\\data\\", "C:\\data\\x.xml"},
        {"", "x.xml"},
    };
    ExpectPaths(cases, std::size(cases), [](CString &path) { AppendToPath(path, "x.xml"); });
}

TEST(Path, TrailingBackslashIsAddedToNonEmptyPathsOnly) {
    const PathCase cases[] = {{"C:\\data", "C:\\data\\"}, {"C:\\data\\", "C:\\data\\"}, {"", ""}};
    ExpectPaths(cases, std::size(cases), [](CString &path) { AddTrailingBackslash(path); });
}

TEST(Path, NormalizeTurnsSlashesAndResolvesDotComponents) {
    const PathCase cases[] = {
        {"C:/Program Files/Vorlin/", "C:\\Program Files\\Vorlin\\"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\b\\..\\..\\", "C:\\"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"a\\b\\..\\..\\..\\c", "..\\c"},
        {"..\\..\\x", "..\\..\\x"},
        {"C:\\..", "C:\\.."},
        {"\\\\server\\share\\.\\x", "\\\\server\\share\\x"},
        {".", ""},
        {"", ""},
    };
    ExpectPaths(cases, std::size(cases), [](CString &path) { NormalizePath(path); });
}

TEST(Path, ParentFolderRemovesTheLastComponentOrGoesAboveIt) {
    const PathCase cases[] = {
        {"C:\\a\\b", "C:\\a"},
        {"C:\\a\\b\\", "C:\\a"},
        {"C:/a/./b/../c/", "C:\\a"},
        {"C:\\a", "C:\\"},
        {"\\a", "\\"},
        {"a\\b", "a"},
        // Nothing left to remove: the parent is written out as a ".." component.
        {"C:\\", "C:\\.."},
        {"C:", "C:\\.."},
        {"a", "a\\.."},
        {"..", "..\\.."},
        {"", ".."},
    };
    ExpectPaths(cases, std::size(cases), [](CString &path) { GoToParentFolder(path); });
}
