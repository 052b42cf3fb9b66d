// The C and C++ run time behave as the framework relies on: exact printf formatting, posix threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace RuntimeTest {

namespace {

// Output beyond 63 characters would be cut off by snprintf; the longest result expected below has
// 26.
std::string Format(const char *format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Asking for more digits than a double holds exposes its exact binary value, as 0.1 does at 20
// digits. The 1e-5 case pins a two-digit exponent, where older Windows run times print three.
TEST(Runtime, PrintfFormatsExactly) {
    struct Case {
        const char *format;
        double value;
        const char *expected;
    } cases[] = {
        {"%.20g", 0.1, "0.10000000000000000555"},       {"%.11g", static_cast<double>(0.1f), "0.10000000149"},
        {"%.20g", 1e300, "1.0000000000000000525e+300"}, {"%g", 1e-5, "1e-05"},
        {"%.17g", 2.0 / 3.0, "0.66666666666666663"},    {"%f", 1.5, "1.500000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format;
}

TEST(Runtime, StdThreadRuns) {
    // Declared before the threads, which capture it by reference, and atomic so that 4 times 1000
    // concurrent increments lose none.
    std::atomic<int> count{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 1000; ++k)
                ++count;
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(count.load(), 4000);
}

} // namespace

} // namespace RuntimeTest
