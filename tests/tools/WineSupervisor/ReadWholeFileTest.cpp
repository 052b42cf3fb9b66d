#include "WineSupervisor/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ReadWholeFileTest {

using WineSupervisor::ReadWholeFile;

// A file longer than one read comes whole; a file that is not there, a folder (whose read fails, as
// the read of a process's file of /proc fails once the process has ended) and an ended process's
// file give false, never an exception.
TEST(ReadWholeFile, GivesTheWholeFileOrFalse) {
    char path[] = "/tmp/read-whole-file-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    std::string written;
    for (int line = 0; line < 2000; ++line)
        written += "line " + std::to_string(line) + "\n";
    ASSERT_EQ(static_cast<ssize_t>(written.size()), write(file, written.data(), written.size()));
    close(file);
    std::string text = "before";
    EXPECT_TRUE(ReadWholeFile(path, &text));
    EXPECT_EQ(written, text);
    std::remove(path);

    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    for (const std::string &unreadable :
         {std::string(path), std::string("/tmp"), "/proc/" + std::to_string(ended) + "/stat"}) {
        text = "before";
        EXPECT_FALSE(ReadWholeFile(unreadable, &text)) << unreadable;
        EXPECT_EQ("", text) << unreadable;
    }
}

} // namespace ReadWholeFileTest
