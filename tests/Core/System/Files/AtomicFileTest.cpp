#include "Wexel/Core/System/Files/AtomicFile.h"

#include "Support/TestFileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// The names in the folder, so that a test sees every file a write left behind.
std::string ListFolder(const std::filesystem::path &folder) {
    std::string names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names += entry.path().filename().string() + ";";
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

} // namespace AtomicFileTest
