// Document paths: Windows paths as skins write them, kept as written apart from their separators.
#include "Wexel/Core/Containers/DocumentPath.h"

#include <gtest/gtest.h>

#include <string>

namespace DocumentPathTest {

using namespace Wexel::CoreUtilities;
using Wexel::Core::CString;

// Each run of slashes or backslashes becomes one backslash, except at the start, where a run of
// two or more becomes exactly two so that a network path stays one. Three leading backslashes
// before "server" therefore shrink to two, while a single leading backslash stays single.
TEST(DocumentPath, NormalizingTurnsSlashesAndCollapsesRunsButKeepsDots) {
    const struct {
        const char *path;
        const char *normalized;
    } cases[] = {
        {"img/knob.png", "img\\knob.png"},
        {"img//knob.png", "img\\knob.png"},
        {"\\\\\\server//share", "\\\\server\\share"},
        {"//server/share", "\\\\server\\share"},
        {"C:/skins/./a/../b", "C:\\skins\\.\\a\\..\\b"},
        {"\\single", "\\single"},
        {"", ""},
        {"a\\", "a\\"},
    };
    for (const auto &c : cases) {
        CString path(c.path);
        NormalizeDocumentPath(path);
        EXPECT_STREQ(c.normalized, path.GetCString()) << c.path;
    }
}

// A relative value is normalized and put behind the base folder, with a backslash added when the
// base does not end in one. An absolute value ignores the base, and an empty base leaves the value
// alone. Parent steps are not worked out: "..\common\a.png" keeps its dots behind the base.
TEST(DocumentPath, RelativeValuesResolveAgainstTheBaseFolder) {
    const struct {
        const char *value;
        const char *base;
        const char *resolved;
    } cases[] = {
        {"img/knob.png", "C:\\skins\\", "C:\\skins\\img\\knob.png"},
        {"D:\\art\\knob.png", "C:\\skins\\", "D:\\art\\knob.png"},
        {"..\\common\\a.png", "C:\\skins\\main\\", "C:\\skins\\main\\..\\common\\a.png"},
        {"img//knob.png", "C:\\skins\\", "C:\\skins\\img\\knob.png"},
        {"img\\knob.png", "C:\\skins", "C:\\skins\\img\\knob.png"},
        {"knob.png", "", "knob.png"},
        {"//server/a.png", "C:\\skins\\", "\\\\server\\a.png"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.resolved, ResolveDocumentPath(c.value, c.base).GetCString()) << c.value;
}

// A drive letter and colon are not enough: "C:a" has no separator after the colon, and the bare
// root "C:\" has nothing behind it, so both count as relative. Null is accepted and is not
// absolute.
TEST(DocumentPath, AbsolutePathsAreNetworkOrDrivePaths) {
    EXPECT_TRUE(IsAbsoluteDocumentPath("\\\\server\\share"));
    EXPECT_TRUE(IsAbsoluteDocumentPath("C:\\a"));
    EXPECT_FALSE(IsAbsoluteDocumentPath("C:a"));
    EXPECT_FALSE(IsAbsoluteDocumentPath("C:\\"));
    EXPECT_FALSE(IsAbsoluteDocumentPath("a\\b"));
    EXPECT_FALSE(IsAbsoluteDocumentPath(nullptr));
#ifdef _WIN32
    // A single leading backslash is absolute only outside Windows, where it is what normalizing
    // makes of a rooted path such as "/tmp/a".
    EXPECT_FALSE(IsAbsoluteDocumentPath("\\a"));
#else
    EXPECT_TRUE(IsAbsoluteDocumentPath("\\tmp\\a"));
#endif
}

TEST(DocumentPath, FoldersSuffixesAndRelativePaths) {
    EXPECT_STREQ("C:\\skins\\", GetDocumentFolder("C:\\skins\\a.xml").GetCString());
    // A bare file name gives an empty folder, not null, and an empty base is what
    // ResolveDocumentPath takes as nothing to prepend.
    EXPECT_STREQ("", GetDocumentFolder("a.xml").GetCString());

    // The suffix goes in front of the last dot only, so "knob.tar.gz" becomes "knob.tar_x.gz". A
    // name without an extension is left unchanged.
    const struct {
        const char *path;
        const char *suffix;
        const char *result;
    } suffixes[] = {
        {"C:\\a\\knob.png", "_hover", "C:\\a\\knob_hover.png"},
        {"knob.tar.gz", "_x", "knob.tar_x.gz"},
        {"C:\\a\\noext", "_hover", "C:\\a\\noext"},
    };
    for (const auto &c : suffixes) {
        CString path(c.path);
        InsertFileNameSuffix(path, c.suffix);
        EXPECT_STREQ(c.result, path.GetCString()) << c.path;
    }

    CString inside("C:\\skins\\parts\\a.xml");
    EXPECT_TRUE(MakeRelativeDocumentPath(inside, "C:\\skins\\"));
    EXPECT_STREQ("parts\\a.xml", inside.GetCString());
    // When the path is not below the folder, the call returns false and must leave the path as it
    // was, so a caller can go on using it.
    CString outside("D:\\a.xml");
    EXPECT_FALSE(MakeRelativeDocumentPath(outside, "C:\\skins\\"));
    EXPECT_STREQ("D:\\a.xml", outside.GetCString());

    CString slashes("C:\\a\\b");
    // The result is the number of separators turned: two here, and zero when there is no backslash
    // to turn.
    EXPECT_EQ(2, ToForwardSlashes(slashes));
    EXPECT_STREQ("C:/a/b", slashes.GetCString());
    CString none("a/b");
    EXPECT_EQ(0, ToForwardSlashes(none));
    EXPECT_STREQ("a/b", none.GetCString());
}

TEST(DocumentPath, OneIdentityForEverySpellingOfAFile) {
    // Identity does resolve dot parts, unlike normalizing: "sub\..\." cancels out, so both
    // spellings name one file.
    EXPECT_EQ(GetDocumentPathIdentity("C:\\skins\\a.xml"), GetDocumentPathIdentity("C:\\skins\\sub\\..\\.\\a.xml"));
    EXPECT_NE(GetDocumentPathIdentity("C:\\skins\\a.xml"), GetDocumentPathIdentity("C:\\skins\\b.xml"));
#ifdef _WIN32
    // Letter case is ignored only on Windows.
    EXPECT_EQ(GetDocumentPathIdentity("C:\\Skins\\A.xml"), GetDocumentPathIdentity("c:\\skins\\a.XML"));
#endif
}

} // namespace DocumentPathTest
