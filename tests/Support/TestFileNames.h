// Names of files a test writes, of the running test's own: a program's shards run side by side in
// one folder, and the test runs of several checkouts share the system's temporary folder.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

namespace WexelTest {

// "<Suite>.<Test>" of the running test (the '/' of parameterised names as '-'), "" outside a test.
inline std::string RunningTestName() {
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return "";
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char &c : name)
        if (c == '/')
            c = '-';
    return name;
}

// "<Suite>.<Test>-<name>": a file in a folder that the program's other shards write in too.
inline std::string TestFileName(const std::string &name) {
    return RunningTestName() + "-" + name;
}

// A file of this process and test in the system's temporary folder.
inline std::string TestTempPath(const std::string &name) {
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = static_cast<int>(getpid());
#endif
    return (std::filesystem::temp_directory_path() / ("wexel-" + std::to_string(process) + "-" + TestFileName(name)))
        .string();
}

} // namespace WexelTest
