/*
 * Exercises the file and folder functions against real files: telling files from folders,
 * creating, walking, copying and deleting trees, finding well-known folders and starting an
 * application with a path. Fixture tests build their files below a root of their own, act on them,
 * then read the result back with the small helpers here. Locked files and links to folders stand
 * for the hard cases, where an operation must go on past an obstacle or must not leave its tree.
 * Handles and links have to be released before the fixture removes the root, since it expects
 * nothing to remain.
 */
#include "Wexel/Core/System/Files/FileSystem.h"

#include "Wexel/Core/System/Files/DirectoryWalker.h"
#include "Wexel/Core/System/SystemVersion.h"

#include "Support/FolderLinks.h"
#include "Support/OutputHiddenFromChildren.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace FileSystemTest {

#undef CopyFile
#undef DeleteFile

using namespace Wexel::System;
using WexelTest::IsFolderLink;
using WexelTest::MakeFolderLink;
using WexelTest::RemoveFolderLink;

namespace {

// Takes ownership of an array made with new[] and frees it on return. Null becomes an empty
// string.
std::string TakeText(char *text) {
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string();
}

void WriteFile(const std::string &path, const std::string &content) {
    // Binary mode keeps "\r\n" as written; text mode would turn it into "\r\r\n".
    std::ofstream file(path, std::ios::binary);
    file << content;
}

// A file that is missing or cannot be opened reads as an empty string, so a test for empty content
// needs a separate check that the file exists.
std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Folders get a trailing backslash, so a set tells a file "sub" from a folder "sub\". The walker
// also reports "." and "..", which therefore appear as ".\" and "..\" in the expected sets. A set
// is used because the order of a directory listing is not fixed.
std::set<std::string> Entries(const std::string &folder) {
    std::set<std::string> names;
    CDirectoryWalker walker(folder.c_str());
    for (walker.Reset(); !walker.IsDone(); walker.Next())
        names.insert(std::string(walker.GetValue()) + (walker.IsDirectory() ? "\\" : ""));
    return names;
}

// Holds a file open without sharing, so that it can be neither read nor deleted meanwhile.
class CLockedFile {
public:
    // The file must exist already: OPEN_EXISTING makes none, and the handle is then invalid. The
    // share mode of 0 is what makes other opens fail until the destructor closes the handle.
    explicit CLockedFile(const std::string &path)
        : m_handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~CLockedFile() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    bool IsLocked() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Each test works in a folder of its own under the temporary folder, removed afterwards.
class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
        // The temporary folder's path ends with a backslash, so the name follows directly. The
        // process id separates concurrent runs, and the test name separates tests within one run.
        m_root = TakeText(GetTempFolder()) + "WexelFS-" + std::to_string(GetCurrentProcessId()) + "-" + info->name();
        ASSERT_TRUE(CreateFolder(m_root.c_str()));
    }
    void TearDown() override {
        DeleteFolderTree(m_root.c_str());
        // Fails a test that leaves something undeletable behind, such as an open file.
        EXPECT_FALSE(FileExists(m_root.c_str()));
    }

    std::string Path(const std::string &relative) const { return m_root + "\\" + relative; }

    // root\tree: a.txt, sub\b.txt, sub\deeper\c.txt, empty\.
    void MakeTree() {
        // Asking for the deepest folder also makes "tree" and "sub" on the way.
        ASSERT_TRUE(CreateFolder(Path("tree\\sub\\deeper").c_str()));
        ASSERT_TRUE(CreateFolder(Path("tree\\empty").c_str()));
        WriteFile(Path("tree\\a.txt"), "alpha");
        WriteFile(Path("tree\\sub\\b.txt"), "beta");
        WriteFile(Path("tree\\sub\\deeper\\c.txt"), "gamma");
    }

    // The tree, and beside it root\outside: kept.txt, kept\.
    void MakeTreeAndOutside() {
        MakeTree();
        ASSERT_TRUE(CreateFolder(Path("outside\\kept").c_str()));
        // This text is read back after deletes and copies to show that the target of a link was
        // left alone or was really reached.
        WriteFile(Path("outside\\kept.txt"), "precious");
    }

    std::string m_root;
};

} // namespace

TEST_F(FileSystemTest, FilesAndFoldersAreToldApart) {
    WriteFile(Path("file.txt"), "x");
    EXPECT_TRUE(FileExists(Path("file.txt").c_str()));
    // FileExists is true for folders too, so together with IsFolder it tells three cases apart:
    // file, folder and nothing.
    EXPECT_TRUE(FileExists(m_root.c_str()));
    EXPECT_FALSE(FileExists(Path("missing").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_TRUE(IsFolder(m_root.c_str()));
    EXPECT_FALSE(IsFolder(Path("file.txt").c_str()));
    EXPECT_FALSE(IsFolder(Path("missing").c_str()));
    EXPECT_FALSE(IsFolder(nullptr));

    EXPECT_TRUE(CopyFile(Path("file.txt").c_str(), Path("copy.txt").c_str()));
    WriteFile(Path("file.txt"), "y");
    // A second copy replaces the existing target: "copy.txt" held "x" and now holds "y".
    EXPECT_TRUE(CopyFile(Path("file.txt").c_str(), Path("copy.txt").c_str()));
    EXPECT_EQ("y", ReadFile(Path("copy.txt")));
    EXPECT_FALSE(CopyFile(Path("missing").c_str(), Path("copy2.txt").c_str()));

    EXPECT_TRUE(DeleteFile(Path("copy.txt").c_str()));
    EXPECT_FALSE(DeleteFile(Path("copy.txt").c_str()));
    EXPECT_TRUE(CreateFolder(Path("folder").c_str()));
    // Creating a folder that is already there counts as success, whereas removing one that is
    // gone, below, counts as failure.
    EXPECT_TRUE(CreateFolder(Path("folder").c_str()));
    EXPECT_TRUE(RemoveFolder(Path("folder").c_str()));
    EXPECT_FALSE(RemoveFolder(Path("folder").c_str()));
}

TEST_F(FileSystemTest, CreateFolderTreeMakesEveryMissingLevel) {
    // Mixes both separators and a "." level, which must not become a folder of its own.
    const std::string deep = Path("one/two/./three");
    EXPECT_TRUE(CreateFolderTree(deep.c_str()));
    EXPECT_TRUE(IsFolder(Path("one\\two\\three").c_str()));

    WriteFile(Path("one\\two\\three\\keep.txt"), "kept");
    // Succeeds on a tree that is complete already and leaves its contents untouched.
    EXPECT_TRUE(CreateFolderTree(Path("one\\two\\three").c_str()));
    EXPECT_EQ("kept", ReadFile(Path("one\\two\\three\\keep.txt")));
}

TEST(FileSystem, CreateFolderTreeGivesUpUnderAMissingRoot) {
    // Bit 0 stands for drive A, so a letter's bit is its distance from 'A': 'D' is bit 3 and 'Z'
    // bit 25.
    const DWORD drives = GetLogicalDrives();
    char missingDrive = 0;
    // Takes the first free letter from Z downwards and stops there. With D to Z all in use the
    // result stays 0, and the assertion below ends the test.
    for (char letter = 'Z'; letter >= 'D' && missingDrive == 0; --letter)
        if ((drives & (1u << (letter - 'A'))) == 0)
            missingDrive = letter;
    ASSERT_NE(0, missingDrive);

    const std::string onMissingDrive = std::string(1, missingDrive) + ":\\wexel\\a\\b";
    EXPECT_FALSE(CreateFolderTree(onMissingDrive.c_str()));
    EXPECT_FALSE(CreateFolderTree((std::string(1, missingDrive) + ":").c_str()));
    EXPECT_FALSE(CreateFolderTree("\\\\nohost\\noshare\\a\\b"));
    // A relative path is refused outright; the next check shows that nothing was made under the
    // working folder.
    EXPECT_FALSE(CreateFolderTree("wexel-relative\\a"));
    EXPECT_FALSE(FileExists("wexel-relative"));
    EXPECT_FALSE(CreateFolderTree(""));
    EXPECT_FALSE(CreateFolderTree(nullptr));
}

TEST_F(FileSystemTest, WalkerListsEntriesOnlyAfterReset) {
    EXPECT_EQ((std::set<std::string>{".\\", "..\\"}), Entries(m_root));

    MakeTree();
    EXPECT_EQ((std::set<std::string>{".\\", "..\\", "a.txt", "sub\\", "empty\\"}), Entries(Path("tree")));
    EXPECT_EQ((std::set<std::string>{".\\", "..\\", "a.txt", "sub\\", "empty\\"}), Entries(Path("tree\\")));

    CDirectoryWalker walker(Path("tree").c_str());
    // A new walker has no current entry until Reset starts the listing.
    EXPECT_TRUE(walker.IsDone());
    walker.Reset();
    EXPECT_FALSE(walker.IsDone());
    // The copy takes over the folder but not the position: it starts out done although its source
    // is in the middle of a walk.
    CDirectoryWalker copy(walker);
    EXPECT_TRUE(copy.IsDone());
    copy.Reset();
    EXPECT_FALSE(copy.IsDone());
    walker.Close();
    EXPECT_TRUE(walker.IsDone());
    // Next after Close must leave the walker done rather than restart it.
    walker.Next();
    EXPECT_TRUE(walker.IsDone());

    CDirectoryWalker missing(Path("missing").c_str());
    // A missing folder looks like an empty walk, so a loop over it simply does not run.
    missing.Reset();
    EXPECT_TRUE(missing.IsDone());
}

TEST_F(FileSystemTest, CopyFolderCopiesTheWholeTree) {
    MakeTree();
    // Neither "copy" nor "copy\of" exists yet; the copy has to make the levels above its target.
    EXPECT_TRUE(CopyFolder(Path("tree").c_str(), Path("copy\\of\\tree").c_str()));
    EXPECT_EQ(Entries(Path("tree")), Entries(Path("copy\\of\\tree")));
    EXPECT_EQ(Entries(Path("tree\\sub")), Entries(Path("copy\\of\\tree\\sub")));
    EXPECT_EQ("gamma", ReadFile(Path("copy\\of\\tree\\sub\\deeper\\c.txt")));
    EXPECT_TRUE(IsFolder(Path("copy\\of\\tree\\empty").c_str()));

    // A copy into a folder of its own source leaves the new folder out of what it copies.
    EXPECT_TRUE(CopyFolder(Path("tree").c_str(), Path("tree\\backup").c_str()));
    EXPECT_EQ("gamma", ReadFile(Path("tree\\backup\\sub\\deeper\\c.txt")));
    EXPECT_FALSE(FileExists(Path("tree\\backup\\backup").c_str()));

    // The source has to be an existing folder. A missing path, a single file and a null on either
    // side are all refused.
    EXPECT_FALSE(CopyFolder(Path("missing").c_str(), Path("copy2").c_str()));
    EXPECT_FALSE(CopyFolder(Path("tree\\a.txt").c_str(), Path("copy2").c_str()));
    EXPECT_FALSE(CopyFolder(Path("tree").c_str(), nullptr));
    EXPECT_FALSE(CopyFolder(nullptr, Path("copy2").c_str()));
}

TEST_F(FileSystemTest, CopyFolderGoesOnPastAFileItCannotRead) {
    MakeTree();
    // Locked after the tree is made, because the file must exist. The lock is released when the
    // test body ends, before TearDown deletes the tree.
    CLockedFile locked(Path("tree\\sub\\b.txt"));
    ASSERT_TRUE(locked.IsLocked());
    // False means that something was left out, not that nothing was copied: the files before and
    // below the locked one still arrive.
    EXPECT_FALSE(CopyFolder(Path("tree").c_str(), Path("copy").c_str()));
    EXPECT_FALSE(FileExists(Path("copy\\sub\\b.txt").c_str()));
    EXPECT_EQ("alpha", ReadFile(Path("copy\\a.txt")));
    EXPECT_EQ("gamma", ReadFile(Path("copy\\sub\\deeper\\c.txt")));
}

TEST_F(FileSystemTest, DeleteFolderTreeRemovesNestedFolders) {
    MakeTree();
    EXPECT_TRUE(DeleteFolderTree(Path("tree").c_str()));
    EXPECT_FALSE(FileExists(Path("tree").c_str()));
    EXPECT_EQ((std::set<std::string>{".\\", "..\\"}), Entries(m_root));

    WriteFile(Path("file.txt"), "x");
    // A plain file is not taken for a tree of one: the call fails and the file stays.
    EXPECT_FALSE(DeleteFolderTree(Path("file.txt").c_str()));
    EXPECT_TRUE(FileExists(Path("file.txt").c_str()));
    EXPECT_FALSE(DeleteFolderTree(Path("missing").c_str()));
    EXPECT_FALSE(DeleteFolderTree(nullptr));
}

TEST_F(FileSystemTest, DeleteFolderTreeKeepsThePathOfAFileItCannotDelete) {
    MakeTree();
    {
        // The inner block closes the handle before "c.txt" is read below; while locked it would
        // read as empty.
        CLockedFile locked(Path("tree\\sub\\deeper\\c.txt"));
        ASSERT_TRUE(locked.IsLocked());
        EXPECT_FALSE(DeleteFolderTree(Path("tree").c_str()));
    }
    // The delete goes on around the locked file: "a.txt", "empty" and "sub\b.txt" are gone, and
    // only "sub", "deeper" and "c.txt" remain.
    EXPECT_EQ((std::set<std::string>{".\\", "..\\", "sub\\"}), Entries(Path("tree")));
    EXPECT_EQ((std::set<std::string>{".\\", "..\\", "deeper\\"}), Entries(Path("tree\\sub")));
    EXPECT_EQ("gamma", ReadFile(Path("tree\\sub\\deeper\\c.txt")));
}

TEST(FileSystem, WellKnownFoldersExist) {
    using Getter = char *(*)();
    const Getter getters[] = {GetCommonAppDataFolder, GetUserAppDataFolder,    GetUserDocumentsFolder,
                              GetProgramFilesFolder,  GetProgramFiles64Folder, GetProgramFiles32Folder};
    for (Getter getter : getters) {
        const std::string folder = TakeText(getter());
        EXPECT_FALSE(folder.empty());
        EXPECT_TRUE(IsFolder(folder.c_str())) << folder;
    }
    EXPECT_TRUE(IsSystem64Bit());
    EXPECT_TRUE(IsWindows7OrLater());
}

TEST(FileSystem, TemporaryFilesAreMadeInTheTemporaryFolder) {
    const std::string folder = TakeText(GetTempFolder());
    ASSERT_FALSE(folder.empty());
    // Callers rely on this backslash when they append a name directly.
    EXPECT_EQ('\\', folder.back());
    EXPECT_TRUE(IsFolder(folder.c_str()));

    // Starts as a pointer that is neither null nor valid, so a call that succeeds without setting
    // it is caught. If the call fails, the assertion ends the test before TakeText could free this
    // value.
    char *name = reinterpret_cast<char *>(1);
    ASSERT_TRUE(CreateTempFileName("wx", &name));
    const std::string path = TakeText(name);
    EXPECT_EQ(0u, path.find(folder));
    // The prefix starts the file name right after the folder: "wx" takes its first two characters.
    EXPECT_EQ("wx", path.substr(folder.size(), 2));
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_EQ("", ReadFile(path));
    EXPECT_TRUE(DeleteFile(path.c_str()));

    EXPECT_FALSE(CreateTempFileName("wx", nullptr));
}

TEST_F(FileSystemTest, DeleteFolderTreeRemovesLinksWithoutFollowingThem) {
    MakeTreeAndOutside();
    if (!MakeFolderLink(Path("tree\\sub\\link"), Path("outside")))
        GTEST_SKIP() << "this system cannot make a link to a folder";
    // Seen through its path, a link counts as the folder it points to, so the delete cannot tell
    // them apart by IsFolder alone.
    ASSERT_TRUE(IsFolder(Path("tree\\sub\\link").c_str()));
    ASSERT_TRUE(MakeFolderLink(Path("top-link"), Path("outside")));

    // A link that the system cannot remove (Wine's links are Unix ones) fails the delete, and
    // keeps the folders on its path; the folder it points to is never entered.
    const bool deletedTree = DeleteFolderTree(Path("tree").c_str());
    const bool linkRemoved = !FileExists(Path("tree\\sub\\link").c_str());
    // Both outcomes are accepted as long as they agree: either link and tree are gone and the call
    // returned true, or both are still there and it returned false.
    EXPECT_EQ(linkRemoved, deletedTree);
    EXPECT_EQ(linkRemoved, !FileExists(Path("tree").c_str()));
    EXPECT_FALSE(FileExists(Path("tree\\a.txt").c_str()));
    EXPECT_FALSE(FileExists(Path("tree\\sub\\deeper").c_str()));

    // Here the link is the very path handed over, not an entry met during the walk.
    const bool deletedTopLink = DeleteFolderTree(Path("top-link").c_str());
    EXPECT_EQ(!FileExists(Path("top-link").c_str()), deletedTopLink);

    EXPECT_EQ("precious", ReadFile(Path("outside\\kept.txt")));
    EXPECT_TRUE(IsFolder(Path("outside\\kept").c_str()));
    // Takes away links that the delete had to leave, so that TearDown can remove the folders
    // holding them.
    RemoveFolderLink(Path("tree\\sub\\link"));
    RemoveFolderLink(Path("top-link"));
}

TEST_F(FileSystemTest, CopyFolderFollowsLinksButNeverCopiesAFolderIntoItself) {
    MakeTreeAndOutside();
    if (!MakeFolderLink(Path("tree\\sub\\link"), Path("outside")))
        GTEST_SKIP() << "this system cannot make a link to a folder";
    // This link points back to a folder above itself; following it would lead through
    // tree\sub\loop\sub\loop without end.
    ASSERT_TRUE(MakeFolderLink(Path("tree\\sub\\loop"), Path("tree")));

    std::set<std::string> links;
    CDirectoryWalker walker(Path("tree\\sub").c_str());
    // Ordinary entries such as "deeper" and "b.txt" must not be reported as reparse points.
    for (walker.Reset(); !walker.IsDone(); walker.Next())
        if (walker.IsReparsePoint())
            links.insert(walker.GetValue());
    EXPECT_EQ((std::set<std::string>{"link", "loop"}), links);

    EXPECT_TRUE(CopyFolder(Path("tree").c_str(), Path("copy").c_str()));
    EXPECT_EQ("precious", ReadFile(Path("copy\\sub\\link\\kept.txt")));
    // The copy holds a real folder with the link's contents, while "loop" is left out without
    // turning the result into a failure.
    EXPECT_FALSE(IsFolderLink(Path("copy\\sub\\link")));
    EXPECT_FALSE(FileExists(Path("copy\\sub\\loop").c_str()));
    EXPECT_EQ("gamma", ReadFile(Path("copy\\sub\\deeper\\c.txt")));

    // Combines both hazards: a target inside the source, and a link back to that source.
    EXPECT_TRUE(CopyFolder(Path("tree").c_str(), Path("tree\\backup").c_str()));
    EXPECT_EQ("precious", ReadFile(Path("tree\\backup\\sub\\link\\kept.txt")));
    EXPECT_FALSE(FileExists(Path("tree\\backup\\sub\\loop").c_str()));

    RemoveFolderLink(Path("tree\\sub\\link"));
    RemoveFolderLink(Path("tree\\sub\\loop"));
}

// A quote in the path would end the one parameter and pass the rest as arguments of their own.
TEST_F(FileSystemTest, OpenWithShellRefusesAQuotedPathForAnApplication) {
    const std::string recorder = Path("never.bat");
    WriteFile(recorder, "@echo started> \"" + Path("never.txt") + "\"\r\n");
    // The application exists, so the refusal is due to the path. A quote at the start and one in
    // the middle are both covered.
    EXPECT_FALSE(OpenWithShell("\"C:\\quoted path\" --load C:\\evil.dll", recorder.c_str()));
    EXPECT_FALSE(OpenWithShell("C:\\a\" b", recorder.c_str()));
}

TEST_F(FileSystemTest, OpenWithShellQuotesThePathForTheApplication) {
    // Each case's application records the arguments it was started with in a file of its own. A
    // shell start takes seconds under a busy Wine: the cases start at once and share one time limit.
    const ULONGLONG kLimit = 60000;
    // The path is quoted even when it has no space, as the second case shows.
    const struct {
        std::string path;
        std::string arguments;
    } cases[] = {
        {"C:\\My Presets\\a b.preset", "\"C:\\My Presets\\a b.preset\""},
        {"C:\\plain.preset", "\"C:\\plain.preset\""},
    };
    std::vector<std::string> recorders, records;
    {
        const COutputHiddenFromChildren hidden;
        for (const auto &c : cases) {
            // Taken before the push, so the numbers run from 0 and records[i] belongs to cases[i].
            const std::string index = std::to_string(recorders.size());
            recorders.push_back(Path("record" + index + ".bat"));
            records.push_back(Path("arguments" + index + ".txt"));
            // In a batch file %* stands for all arguments as they were passed, quotes included. No
            // space precedes the ">", since echo would write it into the record.
            WriteFile(recorders.back(), "@echo %*> \"" + records.back() + "\"\r\n");
            OpenWithShell(c.path.c_str(), recorders.back().c_str());
        }
    }
    const ULONGLONG deadline = GetTickCount64() + kLimit;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string recorded = ReadFile(records[i]);
        // Waits for the line end and not just for the file: the redirection creates it before echo
        // has written, so an early read may be empty. When time runs out, the comparison below
        // fails with what was read.
        while (recorded.find('\n') == std::string::npos && GetTickCount64() < deadline) {
            Sleep(10);
            recorded = ReadFile(records[i]);
        }
        EXPECT_EQ(cases[i].arguments + "\r\n", recorded) << cases[i].path;
    }
    // The recorders may still be running: the folder goes once they have let go of their files.
    for (const std::string &recorder : recorders) {
        // A batch file can stay open until its command interpreter ends, so the delete is retried,
        // with ten seconds beyond the shared limit. TearDown would otherwise find the root still
        // in use.
        while (FileExists(recorder.c_str()) && !DeleteFile(recorder.c_str()) && GetTickCount64() < deadline + 10000)
            Sleep(10);
    }
}

} // namespace FileSystemTest
