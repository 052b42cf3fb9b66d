#include "Wexel/Core/System/Files/AtomicFile.h"
#include "Wexel/Core/System/Sync/OwnWait.h"

#include "Support/TestFileNames.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "Support/FolderLinks.h"

#include <windows.h>
#else
#include "Support/SmallDisk.h"

#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace AtomicFileTest {

using Wexel::System::WriteFileAtomically;

namespace {

std::string ReadWhole(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The names in the folder in order, so that a test sees every file a write left behind.
std::string ListFolder(const std::filesystem::path &folder) {
    std::set<std::string> sorted;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string &name : sorted)
        names += name + ";";
    return names;
}

// A folder of the running test's own, removed when the test ends.
class CTestFolder {
public:
    CTestFolder() : m_path(WexelTest::TestTempPath("folder")) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CTestFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path operator/(const char *name) const { return m_path / name; }
    const std::filesystem::path &Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

bool WriteNew(const std::string &path, std::string *failure = nullptr) {
    return WriteFileAtomically(
        path.c_str(), [](std::FILE *file) { return std::fputs("new", file) >= 0; }, false, failure);
}

// A symbolic link at link to target, made as a user would make it: under Wine on the Unix side of
// the drive (Wine shows it as a reparse point), natively by the system.
bool MakeFileLink(const std::filesystem::path &link, const std::filesystem::path &target) {
#ifdef _WIN32
    return WexelTest::StartUnixTool("ln", "-s", {target.string(), link.string()}) &&
           WexelTest::WaitForPath(link.string(), true);
#else
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
#endif
}

// Wine's DeleteFile removes the file that a link made on the Unix side leads to, and no Win32 call
// the link itself.
void RemoveFileLink(const std::filesystem::path &link) {
#ifdef _WIN32
    if (WexelTest::StartUnixTool("rm", "-f", {link.string()}))
        WexelTest::WaitForPath(link.string(), false);
#else
    std::filesystem::remove(link);
#endif
}

// The files the process has open, where the system can tell.
int OpenFileCount() {
#ifdef _WIN32
    return 0;
#else
    int count = 0;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd"); entry != std::filesystem::directory_iterator();
         ++entry)
        ++count;
    return count;
#endif
}

} // namespace

TEST(AtomicFile, ASuccessfulWriteReplacesTheFileAndLeavesNothingElse) {
    CTestFolder folder;
    const std::string target = (folder / "preset.xml").string();
    WriteWhole(target, "the old preset, longer than the new one");
    ASSERT_TRUE(WriteFileAtomically(target.c_str(), [](std::FILE *file) { return std::fputs("new", file) >= 0; }));
    EXPECT_EQ("new", ReadWhole(target));
    EXPECT_EQ("preset.xml;", ListFolder(folder.Path()));
    // A file that did not exist is made.
    const std::string fresh = (folder / "fresh.xml").string();
    ASSERT_TRUE(WriteFileAtomically(fresh.c_str(), [](std::FILE *file) { return std::fputs("made", file) >= 0; }));
    EXPECT_EQ("made", ReadWhole(fresh));
}

// While the new content is written, the target is the old file, whole; after any failure it still
// is, and no temporary file is left beside it.
TEST(AtomicFile, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old(10000, 'o');
    const struct {
        const char *name;
        std::size_t bytesBeforeFailure;
    } cases[] = {{"nothing written", 0}, {"a part written", 5000}, {"more than the old file", 20000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CTestFolder folder;
        const std::string target = (folder / "preset.xml").string();
        WriteWhole(target, old);
        std::string seenWhileWriting;
        EXPECT_FALSE(WriteFileAtomically(target.c_str(), [&](std::FILE *file) {
            const std::string part(c.bytesBeforeFailure, 'n');
            std::fwrite(part.data(), 1, part.size(), file);
            std::fflush(file);
            seenWhileWriting = ReadWhole(target);
            return false;
        }));
        EXPECT_TRUE(seenWhileWriting == old);
        EXPECT_TRUE(ReadWhole(target) == old);
        EXPECT_EQ("preset.xml;", ListFolder(folder.Path()));
    }
}

TEST(AtomicFile, AFileThatCannotBeMadeFailsAndLeavesNothing) {
    CTestFolder folder;
    EXPECT_FALSE(
        WriteFileAtomically((folder / "no-such-folder/preset.xml").string().c_str(), [](std::FILE *) { return true; }));
    EXPECT_FALSE(WriteFileAtomically(nullptr, [](std::FILE *) { return true; }));
    EXPECT_FALSE(WriteFileAtomically("", [](std::FILE *) { return true; }));
    // A folder in the target's place cannot be replaced by a file: the folder stays.
    std::filesystem::create_directories(folder / "taken");
    EXPECT_FALSE(WriteFileAtomically((folder / "taken").string().c_str(), [](std::FILE *) { return true; }));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
    EXPECT_EQ("taken;", ListFolder(folder.Path()));
}

// A failed write says what failed, naming the file, for the caller's message.
TEST(AtomicFile, AFailureSaysWhatFailed) {
    CTestFolder folder;
    const struct {
        std::string path;
        const char *said;
    } cases[] = {{(folder / "no-such-folder/preset.xml").string(), "no-such-folder/preset.xml."},
                 {(folder / "taken").string(), "taken is a folder."}};
    std::filesystem::create_directories(folder / "taken");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        std::string failure;
        EXPECT_FALSE(WriteNew(c.path, &failure));
        EXPECT_NE(std::string::npos, failure.find(c.said)) << failure;
    }
    std::string failure;
    EXPECT_FALSE(WriteFileAtomically((folder / "preset.xml").string().c_str(), [](std::FILE *) { return false; },
                                     false, &failure));
    EXPECT_NE(std::string::npos, failure.find("could not be made")) << failure;
}

#ifndef _WIN32
// A disk that fills up during the write, in the writer's own write or in the flush after it: the
// failure says that the disk is full and what to do, the old file stays, nothing is left beside it.
// (Under Wine the programs that write through here are tested on a full disk: tests/tools/FullDisk.sh.)
TEST(AtomicFile, AFullDiskIsSaidAsSuchAndTheOldFileStays) {
    WexelTest::CSmallDisk disk(64);
    if (disk.Folder().empty())
        GTEST_SKIP() << "this system lets no user make a namespace (unshare -rm), where the test mounts its disk";
    const std::string target = disk.Folder() + "/preset.xml";
    const std::string old(1000, 'o');
    const std::string content(256 * 1024, 'n');
    const struct {
        const char *name;
        std::function<bool(std::FILE *)> write;
    } cases[] = {
        {"the writer's own write",
         [&](std::FILE *file) { return std::fwrite(content.data(), 1, content.size(), file) == content.size(); }},
        {"the flush after it",
         [&](std::FILE *file) {
             // All of it stays in the stream's buffer until the writer is done.
             return std::setvbuf(file, nullptr, _IOFBF, 2 * content.size()) == 0 &&
                    std::fwrite(content.data(), 1, content.size(), file) == content.size();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteWhole(target, old);
        std::string failure;
        EXPECT_FALSE(WriteFileAtomically(target.c_str(), c.write, false, &failure));
        EXPECT_EQ("The disk that holds " + target + " is full: make room on it, or save to another disk.", failure);
        EXPECT_TRUE(ReadWhole(target) == old);
        EXPECT_EQ("preset.xml;", ListFolder(disk.Folder()));
    }
}
#endif

// A writer that throws leaves neither its temporary file nor the file open; the old file stays.
TEST(AtomicFile, AWriterThatThrowsLeavesNothingBehind) {
    CTestFolder folder;
    const std::string target = (folder / "thrown.xml").string();
    WriteWhole(target, "old");
    const int openBefore = OpenFileCount();
    EXPECT_THROW(WriteFileAtomically(target.c_str(),
                                     [](std::FILE *file) -> bool {
                                         std::fputs("a part", file);
                                         throw std::runtime_error("the writer's own");
                                     }),
                 std::runtime_error);
    EXPECT_EQ("thrown.xml;", ListFolder(folder.Path()));
    EXPECT_EQ("old", ReadWhole(target));
    EXPECT_EQ(openBefore, OpenFileCount());
}

// The new file is of the old one's kind: its attributes (hidden, system, archive) under Windows,
// its permission bits natively, compared before and after.
TEST(AtomicFile, TheNewFileKeepsTheOldOnesAttributes) {
#ifdef _WIN32
    const DWORD kinds[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_NORMAL};
    const auto kindOf = [](const std::string &path) {
        return GetFileAttributesA(path.c_str()) &
               (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL);
    };
    const auto give = [](const std::string &path, DWORD kind) { return SetFileAttributesA(path.c_str(), kind) != 0; };
#else
    const mode_t kinds[] = {0600, 0640, 0644, 0755, 0604};
    const auto kindOf = [](const std::string &path) {
        struct stat status;
        return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    const auto give = [](const std::string &path, mode_t kind) { return chmod(path.c_str(), kind) == 0; };
#endif
    for (const auto kind : kinds) {
        SCOPED_TRACE(kind);
        CTestFolder folder;
        const std::string target = (folder / "preset.xml").string();
        WriteWhole(target, "old");
        ASSERT_TRUE(give(target, kind));
        const auto before = kindOf(target);
        ASSERT_TRUE(WriteNew(target));
        EXPECT_EQ("new", ReadWhole(target));
        EXPECT_EQ(before, kindOf(target));
    }
}

// A user made the file read-only on purpose: it is not replaced, and the write says why.
TEST(AtomicFile, AReadOnlyFileIsRefusedAndStays) {
    CTestFolder folder;
    const std::string target = (folder / "preset.xml").string();
    WriteWhole(target, "old");
    using std::filesystem::perms;
    std::filesystem::permissions(target, perms::owner_read | perms::group_read | perms::others_read);
    std::string failure;
    EXPECT_FALSE(WriteNew(target, &failure));
    EXPECT_NE(std::string::npos, failure.find(target + " is read-only")) << failure;
    EXPECT_EQ("old", ReadWhole(target));
    EXPECT_EQ("preset.xml;", ListFolder(folder.Path()));
    std::filesystem::permissions(target, perms::owner_write, std::filesystem::perm_options::add);
}

// A write to a link writes the file it leads to; the link stays a link to it.
TEST(AtomicFile, AWriteThroughALinkReplacesTheFileItNames) {
    CTestFolder folder;
    std::filesystem::create_directories(folder / "store");
    const std::filesystem::path real = folder / "store" / "real.xml";
    WriteWhole(real, "old");
    const std::string link = (folder / "preset.xml").string();
#ifdef _WIN32
    ASSERT_TRUE(MakeFileLink(link, real));
#else
    ASSERT_TRUE(MakeFileLink(link, "store/real.xml"));
#endif
    ASSERT_TRUE(WriteNew(link));
    EXPECT_EQ("new", ReadWhole(real));
    EXPECT_EQ("preset.xml;store;", ListFolder(folder.Path()));
    EXPECT_EQ("real.xml;", ListFolder(folder / "store"));
    // Still a link: what the real file holds next is read through it.
    WriteWhole(real, "later");
    EXPECT_EQ("later", ReadWhole(link));
    RemoveFileLink(link);
}

// Another program reading the file (a second plug-in instance reading the settings, a virus
// scanner) holds it open, the C library's way: the file is replaced once it lets go.
TEST(AtomicFile, AFileHeldByAReaderIsReplacedWhenTheReaderLetsGo) {
    CTestFolder folder;
    const std::string target = (folder / "settings.xml").string();
    WriteWhole(target, "old");
    std::FILE *reader = std::fopen(target.c_str(), "rb");
    ASSERT_NE(nullptr, reader);
    std::atomic<bool> written{false};
    std::atomic<bool> done{false};
    bool saved = false;
    std::string failure;
    std::thread save([&] {
        saved = WriteFileAtomically(
            target.c_str(),
            [&](std::FILE *file) {
                written = true;
                return std::fputs("new", file) >= 0;
            },
            false, &failure);
        done = true;
    });
    // The reader holds on a moment past the content: the save meets it.
    const auto start = std::chrono::steady_clock::now();
    while (!written && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 100 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    char seen[4] = {};
    EXPECT_EQ(3u, std::fread(seen, 1, 3, reader));
    EXPECT_EQ("old", std::string(seen, 3));
    std::fclose(reader);
    save.join();
    EXPECT_TRUE(saved) << failure;
    EXPECT_EQ("new", ReadWhole(target));
    EXPECT_EQ("settings.xml;", ListFolder(folder.Path()));
}

// A replacement that the system denies: the answer to whether the target is held open decides, and a
// holder that let go between the denial and the question (a virus scanner done with the file) is
// gone, so the replacement is tried once more. (It failed at once, where the next try succeeded.)
TEST(AtomicFile, ADeniedReplacementIsToldByWhetherTheTargetIsHeldAndTriedOnceMoreWhenNot) {
    using Wexel::System::AtomicFilePlatform::EAttempt;
    using Wexel::System::AtomicFilePlatform::EReplaced;
    const struct {
        const char *name;
        std::vector<EAttempt> attempts;
        std::vector<bool> held;
        EReplaced outcome;
    } cases[] = {
        {"replaced at once", {EAttempt::kDone}, {}, EReplaced::kDone},
        {"in use", {EAttempt::kInUse}, {}, EReplaced::kInUse},
        {"failed", {EAttempt::kFailed}, {}, EReplaced::kFailed},
        {"denied while held", {EAttempt::kDenied}, {true}, EReplaced::kInUse},
        {"denied, the holder let go", {EAttempt::kDenied, EAttempt::kDone}, {false}, EReplaced::kDone},
        {"denied, let go, held again", {EAttempt::kDenied, EAttempt::kInUse}, {false}, EReplaced::kInUse},
        {"denied, let go, denied held again", {EAttempt::kDenied, EAttempt::kDenied}, {false, true}, EReplaced::kInUse},
        {"denied for good", {EAttempt::kDenied, EAttempt::kDenied}, {false, false}, EReplaced::kFailed},
    };
    for (const auto &c : cases) {
        std::size_t attempts = 0;
        std::size_t questions = 0;
        const EReplaced outcome = Wexel::System::AtomicFilePlatform::ReplaceTellingDenials(
            [&] { return attempts < c.attempts.size() ? c.attempts[attempts++] : (++attempts, EAttempt::kFailed); },
            [&] { return questions < c.held.size() ? c.held[questions++] : (++questions, false); });
        EXPECT_EQ(c.outcome, outcome) << c.name;
        EXPECT_EQ(c.attempts.size(), attempts) << c.name;
        EXPECT_EQ(c.held.size(), questions) << c.name;
    }
}

#ifdef _WIN32
// A reader that does not let go, met by a write whose thread may wait only a little longer (a
// script's run that has 100 ms left): the write's waits stop there, in the thread's own wait time
// (which counts what the waits asked for, not what a busy machine stretched them to), and the save
// fails as in use with the old file kept. (It waited its whole 2 s whatever the thread had left.)
TEST(AtomicFile, AWaitForAReaderStopsAtWhatTheThreadsOwnWaitsMayTake) {
    CTestFolder folder;
    const std::string target = (folder / "settings.xml").string();
    WriteWhole(target, "old");
    std::FILE *reader = std::fopen(target.c_str(), "rb");
    ASSERT_NE(nullptr, reader);
    const auto limit = std::chrono::milliseconds(100);
    const auto before = Wexel::System::OwnWaitTime();
    std::string failure;
    bool written = true;
    {
        const Wexel::System::COwnWaitLimit left([&] { return limit - (Wexel::System::OwnWaitTime() - before); });
        written = WriteNew(target, &failure);
    }
    const auto waited = Wexel::System::OwnWaitTime() - before;
    std::fclose(reader);
    EXPECT_FALSE(written);
    EXPECT_LE(waited, limit);
    EXPECT_GT(waited, std::chrono::steady_clock::duration::zero());
    EXPECT_NE(std::string::npos, failure.find(target + " is in use by another program")) << failure;
    EXPECT_EQ("old", ReadWhole(target));
    EXPECT_EQ("settings.xml;", ListFolder(folder.Path()));
}

// A reader that does not let go: the save fails after a while, says so, and the old file stays. A
// write that was told not to wait for readers (a save that no user asked for) fails at once.
TEST(AtomicFile, AFileAReaderKeepsOpenStaysAndTheWriteSaysItIsInUse) {
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        CTestFolder folder;
        const std::string target = (folder / "settings.xml").string();
        WriteWhole(target, "old");
        std::FILE *reader = std::fopen(target.c_str(), "rb");
        ASSERT_NE(nullptr, reader);
        std::string failure;
        const auto start = std::chrono::steady_clock::now();
        {
            Wexel::System::CReaderWaitScope waits(wait);
            EXPECT_FALSE(WriteNew(target, &failure));
        }
        const auto took = std::chrono::steady_clock::now() - start;
        std::fclose(reader);
        EXPECT_NE(std::string::npos, failure.find(target + " is in use by another program")) << failure;
        EXPECT_EQ("old", ReadWhole(target));
        EXPECT_EQ("settings.xml;", ListFolder(folder.Path()));
        if (wait)
            EXPECT_GE(took, std::chrono::milliseconds(1900));
        else
            EXPECT_LT(took, std::chrono::milliseconds(1000));
    }
}

// A target that the system refuses to replace though no program holds it open (here a file mapped
// into memory, whose handle was closed) is not waited for: waiting would not mend it.
TEST(AtomicFile, ATargetTheSystemRefusesFailsAtOnce) {
    CTestFolder folder;
    const std::string target = (folder / "mapped.bin").string();
    WriteWhole(target, "old");
    const HANDLE file =
        CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);
    ASSERT_NE(nullptr, mapping);
    const void *view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(nullptr, view);
    std::string failure;
    const auto start = std::chrono::steady_clock::now();
    const bool written = WriteNew(target, &failure);
    const auto took = std::chrono::steady_clock::now() - start;
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    if (written)
        GTEST_SKIP() << "this system replaces a mapped file";
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    EXPECT_NE(std::string::npos, failure.find(target + " could not be replaced: ")) << failure;
    EXPECT_EQ("old", ReadWhole(target));
    EXPECT_EQ("mapped.bin;", ListFolder(folder.Path()));
}
#endif

} // namespace AtomicFileTest
