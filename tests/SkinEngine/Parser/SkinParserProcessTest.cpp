// What a parse shares with the rest of a host's process: the XML library, initialised once and
// never terminated by a parse, and the locale, which a parse neither needs nor changes.
#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

namespace SkinParserProcessTest {

using namespace SkinTest;

// Checks that parses can run side by side and that a parse does not depend on the process locale.
// In the first test each of four threads builds its own log, parser and recorder for every round,
// and the threads share only a counter of failures and whatever the process holds. The second test
// switches to the first available locale of a list, parses numbers written with a point, and puts
// the old locale back before its expectations run.
TEST(SkinParserProcess, ParsersOnSeveralThreadsAtOnceEachReadTheirDocuments) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 25; ++round) {
                CLog log;
                CSkinParser parser(log);
                CElementRecorder recorder(parser, {"E"});
                // Each thread and round gets a number of its own, from 0 to 324 (thread 3, round
                // 24), so a value from another thread's parse would show in the events.
                const std::string value = std::to_string(t * 100 + round);
                const std::string document =
                    "<R><VARIABLE id='v' value='" + value + "'/><REPEAT count='3'><E v='$v$-$index$'/></REPEAT></R>";
                if (!parser.ParseString(document.c_str()) ||
                    recorder.Joined() != "+E(v=" + value + "-0) -E +E(v=" + value + "-1) -E +E(v=" + value + "-2) -E")
                    ++failures;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}

TEST(SkinParserProcess, AParseLeavesTheLocaleAloneAndReadsPointsInAnyLocale) {
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // Copied, because a later setlocale call may overwrite the text the pointer refers to.
    const std::string saved = previous ? previous : "C";
    const char *const locales[] = {"German_Germany.1252", "de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"};
    const char *chosen = nullptr;
    for (const char *name : locales)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma here";
    const std::string during = std::setlocale(LC_ALL, nullptr);

    CLog log;
    CSkinParser parser(log);
    std::vector<double> read;
    struct CReadNumber : CSkinParser::StartHandler {
        explicit CReadNumber(std::vector<double> &read) : read(read) {}
        bool Execute(const IConstNamedAttributes &attributes) override {
            read.push_back(attributes.GetDoubleValue("x", -1.0));
            return true;
        }
        std::vector<double> &read;
    };
    parser.RegisterElementStartHandler("E", new CReadNumber(read));
    const bool parsed = parser.ParseString("<R><VARIABLE id='q' formula='1/4'/><E x='2.5'/><E x='$q$'/></R>");
    const std::string after = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_TRUE(parsed);
    EXPECT_EQ(during, after);
    // Both numbers are exact in binary, so they can be compared for equality; 1/4 reached the
    // handler through the variable q.
    EXPECT_EQ((std::vector<double>{2.5, 0.25}), read);
}

} // namespace SkinParserProcessTest
