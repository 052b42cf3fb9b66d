#include "Support/OutputFiles.h"

#include "Support/TestFileNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace OutputFilesTest {

// Two names reach the same file however the second is spelled, on the path the file system uses:
// an existing file by its identity (natively a hard link and a symbolic link too, under Windows a
// name in other letters), a name that does not exist yet by its full path; another file never.
TEST(OutputFiles, SameFileGoesByThePathTheFileSystemUses) {
    const std::filesystem::path folder = WexelTest::TestTempPath("folder");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "in.wav") << "input";
    std::ofstream(folder / "other.wav") << "another file";
    const std::filesystem::path input = folder / "in.wav";
    struct SCase {
        std::filesystem::path a;
        std::filesystem::path b;
        bool same;
    };
    std::vector<SCase> cases = {
        {input, input, true},
        {input, folder / "." / "in.wav", true},
        {input, folder / "sub" / ".." / "in.wav", true},
        {input, folder / "other.wav", false},
        {folder / "new.wav", folder / "sub" / ".." / "new.wav", true},
        {folder / "new.wav", folder / "newer.wav", false},
#ifdef _WIN32
        {input, folder / "IN.WAV", true},
#else
        {input, folder / "IN.WAV", false},
        {input, folder / "hard.wav", true},
        {input, folder / "soft.wav", true},
#endif
    };
#ifndef _WIN32
    std::filesystem::create_hard_link(input, folder / "hard.wav");
    std::filesystem::create_symlink(input, folder / "soft.wav");
#endif
    for (const SCase &c : cases)
        EXPECT_EQ(c.same, ToolSupport::SameFile(c.a, c.b)) << c.a << " and " << c.b;
    std::filesystem::remove_all(folder);
}

} // namespace OutputFilesTest
