#include "QuarvexHost/RoundProcess.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>

// The stand-in effects' DLL is registered for the whole program by HostCommandsTest.cpp.
namespace RoundProcessTest {

namespace {

std::string HostProgram() {
    std::string program = QUARVEX_HOST_PROGRAM;
    std::replace(program.begin(), program.end(), '/', '\\');
    return "Z:" + program;
}

const char *const kStandIn = "{3B7D2E51-8C41-4F0A-9D62-710E4A5C2B10}";

} // namespace

// The host's own validation of the stand-in in a process of its own: its lines come as printed,
// and its exit code tells how it ended.
TEST(RoundProcess, HandsOverEveryLineAndTheExitCode) {
    std::vector<std::string> lines;
    const QuarvexHost::CRoundProcess round(HostProgram(), std::string("validate ") + kStandIn +
                                                              " --quick --seed 5 --skip processing,reconnection,"
                                                              "automation-blocks,automation-envelopes,"
                                                              "parameter-extremes,envelope-extremes,long-automation,"
                                                              "damaged-state,state-extremes,instances");
    EXPECT_EQ("exit code 0", round.Run([&lines](const std::string &line) { lines.push_back(line); }, 600));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines.front().find(std::string("validate ") + kStandIn)) << lines.front();
    EXPECT_EQ(0u, lines[2].find("PASS pins ")) << lines[2];
    EXPECT_EQ("8 passed, 0 failed, 11 skipped (seed 5)", lines.back());

    const QuarvexHost::CRoundProcess failing(HostProgram(), "validate");
    EXPECT_EQ("exit code 2", failing.Run([](const std::string &) {}, 600));
    const QuarvexHost::CRoundProcess missing("Z:\\no\\such\\program.exe", "");
    EXPECT_EQ(0u, missing.Run([](const std::string &) {}, 600).find("not started: "));
}

} // namespace RoundProcessTest

// An argument quoted for the command line reads back as it was through the C runtime's parser,
// however many quotes, spaces and backslashes it holds.
TEST(RoundProcess, ArgumentsReadBackAsTheyWere) {
    const char *const texts[] = {"Limiter", "Out Gain", "", "a\"b", "end\\", "a\\\"b", "tab\there", "\\\\server"};
    for (const char *text : texts) {
        const std::string argument = QuarvexHost::CRoundProcess::Argument(text);
        const std::wstring line = L"program " + std::wstring(argument.begin(), argument.end());
        int count = 0;
        LPWSTR *arguments = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(nullptr, arguments);
        ASSERT_EQ(2, count) << text;
        EXPECT_EQ(std::wstring(text, text + std::strlen(text)), arguments[1]) << text;
        LocalFree(arguments);
    }
}
