/*
 * Table-driven checks of free functions that clean up, extend, take apart and rebase Windows path
 * strings. Functions that edit a CString in place run through ExpectPaths, which builds a new
 * string for each row, applies a lambda and compares the text. Functions that return a new string,
 * report a bool or need a base folder have their own row types and loops. The rows don't depend on
 * each other, so one can be added or moved freely.
 */
#include "Wexel/Core/Containers/Path.h"

#include <gtest/gtest.h>

#include <iterator>

namespace PathTest {

using namespace Wexel::CoreUtilities;
using Wexel::Core::CString;

namespace {

// Both pointers refer to string literals, so a row owns nothing.
struct PathCase {
    const char *input;
    const char *expected;
};

// The operation edits a CString built anew from the row, so no change carries over to the next
// one. A failed EXPECT doesn't stop the loop, and the input is printed because every row fails at
// the same source line.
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
    // An empty path must get no separator: a leading backslash would turn the relative name x.xml
    // into a rooted one.
    ExpectPaths(cases, std::size(cases), [](CString &path) { AppendToPath(path, "x.xml"); });
}

TEST(Path, TrailingBackslashIsAddedToNonEmptyPathsOnly) {
    const PathCase cases[] = {{"C:\\data", "C:\\data\\"}, {"C:\\data\\", "C:\\data\\"}, {"", ""}};
    ExpectPaths(cases, std::size(cases), [](CString &path) { AddTrailingBackslash(path); });
}

TEST(Path, TrailingBackslashesAreAllRemoved) {
    // A run of backslashes at the end goes as a whole, so a path of two backslashes becomes empty,
    // while the one inside a\b stays.
    const PathCase cases[] = {
        {"C:\\data\\\\", "C:\\data"}, {"C:\\data", "C:\\data"}, {"\\\\", ""}, {"", ""}, {"a\\b\\", "a\\b"}};
    ExpectPaths(cases, std::size(cases), [](CString &path) { RemoveTrailingBackslashes(path); });
}

TEST(Path, NormalizeTurnsSlashesAndResolvesDotComponents) {
    // A ".." cancels the name before it: in C:\a\.\b\..\c the dot is dropped and b goes, which
    // leaves C:\a\c. With three ".." after two names one is left over and stays in front, and
    // directly after the drive it has nothing to cancel and is kept. Doubled backslashes are
    // folded inside a path but kept at the start of a server path.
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

TEST(Path, FileNameIsTheLastNonEmptyComponent) {
    // Only the last dot of the last component starts the extension, so a.b.dll keeps a.b and the
    // dot in my.folder doesn't count. The dot of .hidden is its first character, which leaves an
    // empty name.
    const struct {
        const char *path;
        const char *name;
        const char *withoutExtension;
    } cases[] = {
        {"C:\\Plugins\\VL Quarvex DX.dll", "VL Quarvex DX.dll", "VL Quarvex DX"},
        {"C:\\Plugins\\a.b.dll", "a.b.dll", "a.b"},
        {"C:\\Plugins\\Skins\\", "Skins", "Skins"},
        {"C:\\my.folder\\file", "file", "file"},
        {"name.txt", "name.txt", "name"},
        {".hidden", ".hidden", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(c.name, GetFileName(c.path).GetCString()) << c.path;
        EXPECT_STREQ(c.withoutExtension, GetFileNameWithoutExtension(c.path).GetCString()) << c.path;
    }
    // A null path reads as an empty one.
    EXPECT_STREQ("", GetFileName(nullptr).GetCString());
}

TEST(Path, FolderAndExtensionAreCutAtTheLastSeparatorAndDot) {
    // The dot is searched in the whole string here, not just in the file name: for
    // C:\my.folder\file the extension is .folder\file and the rest is C:\my. The folder keeps its
    // final backslash and the extension its dot, so joining the pieces gives the path back.
    const struct {
        const char *path;
        const char *folder;
        const char *extension;
        const char *withoutExtension;
    } cases[] = {
        {"C:\\Skins\\Knob.PNG", "C:\\Skins\\", ".PNG", "C:\\Skins\\Knob"},
        {"C:\\Skins\\", "C:\\Skins\\", "", "C:\\Skins\\"},
        {"C:\\my.folder\\file", "C:\\my.folder\\", ".folder\\file", "C:\\my"},
        {"archive.tar.gz", "", ".gz", "archive.tar"},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(c.folder, GetFolderPath(c.path).GetCString()) << c.path;
        EXPECT_STREQ(c.extension, GetFileExtension(c.path).GetCString()) << c.path;
        EXPECT_STREQ(c.withoutExtension, RemoveFileExtension(c.path).GetCString()) << c.path;
    }
    EXPECT_STREQ("", GetFolderPath(nullptr).GetCString());
    EXPECT_STREQ("", GetFileExtension(nullptr).GetCString());
    EXPECT_STREQ("", RemoveFileExtension(nullptr).GetCString());
}

TEST(Path, RelativePathsAreMadeOnlyInsideTheBaseFolder) {
    // Case and slash direction don't matter, but the match must end at a component border: "X
    // data2" begins with the text "X data" and is still outside. The base folder itself is not
    // inside, nor is anything inside an empty base. When the answer is false the path keeps its
    // text.
    const struct {
        const char *path;
        const char *base;
        bool inside;
        const char *result;
    } cases[] = {
        {"C:\\Plugins\\X data\\Skins\\default.xml", "C:\\Plugins\\X data", true, "Skins\\default.xml"},
        {"C:/Plugins/X data/Skins/a.xml", "C:\\Plugins\\X data\\", true, "Skins\\a.xml"},
        {"c:\\PLUGINS\\x DATA\\Skins\\a.xml", "C:\\Plugins\\X data", true, "Skins\\a.xml"},
        {"C:\\Plugins\\X data2\\a.xml", "C:\\Plugins\\X data", false, "C:\\Plugins\\X data2\\a.xml"},
        {"C:\\Plugins\\X data", "C:\\Plugins\\X data", false, "C:\\Plugins\\X data"},
        {"D:\\Skins\\a.xml", "C:\\Plugins\\X data", false, "D:\\Skins\\a.xml"},
        {"\\a.xml", "", false, "\\a.xml"},
    };
    for (const auto &c : cases) {
        CString path(c.path);
        // This call edits the path, so the text can be compared only after it.
        EXPECT_EQ(c.inside, MakeRelativePath(path, c.base)) << c.path;
        EXPECT_STREQ(c.result, path.GetCString()) << c.path;
    }
}

TEST(Path, OnlyRelativePathsAreMadeAbsolute) {
    // The returned bool says that the path was relative, not that its text differs: default.xml
    // with an empty base gives true and stays the same. Joining normalizes the base, while an
    // absolute path is left alone, even with forward slashes.
    const struct {
        const char *path;
        const char *base;
        bool changed;
        const char *result;
    } cases[] = {
        {"Skins\\default.xml", "C:\\Plugins\\X data", true, "C:\\Plugins\\X data\\Skins\\default.xml"},
        {"Skins\\default.xml", "C:/Plugins/./X data/", true, "C:\\Plugins\\X data\\Skins\\default.xml"},
        {"default.xml", "", true, "default.xml"},
        {"D:\\Skins\\a.xml", "C:\\Plugins", false, "D:\\Skins\\a.xml"},
        {"D:/Skins/a.xml", "C:\\Plugins", false, "D:/Skins/a.xml"},
        {"\\\\server\\share\\a.xml", "C:\\Plugins", false, "\\\\server\\share\\a.xml"},
    };
    for (const auto &c : cases) {
        CString path(c.path);
        EXPECT_EQ(c.changed, MakeAbsolutePath(path, c.base)) << c.path;
        EXPECT_STREQ(c.result, path.GetCString()) << c.path;
    }
    // Both still depend on the process state: \a on the current drive, C:a on the current folder
    // of drive C.
    EXPECT_FALSE(IsAbsolutePath("\\a"));
    EXPECT_FALSE(IsAbsolutePath("C:a"));
    EXPECT_FALSE(IsAbsolutePath(nullptr));
}

} // namespace PathTest
