/*
 * Checks that CLineEnds turns a return and line feed pair into a bare line feed and keeps other
 * returns, even when a pair is split between two Pass calls. One test compares the joined output
 * for two cuts at all places; the other looks at the output between calls.
 */
#include "WineSupervisor/LineEnds.h"

#include <gtest/gtest.h>

#include <string>

namespace LineEndsTest {

using WineSupervisor::CLineEnds;

// The text passed in chunks cut at every place: the same bytes come out whatever the cuts.
std::string PassedInChunks(const std::string &text, size_t cut, size_t secondCut) {
    CLineEnds lineEnds;
    std::string out;
    lineEnds.Pass(text.data(), cut, &out);
    lineEnds.Pass(text.data() + cut, secondCut - cut, &out);
    lineEnds.Pass(text.data() + secondCut, text.size() - secondCut, &out);
    // A return at the very end has no next byte to decide it, so it can come out only here, as the
    // "no line end" case expects.
    lineEnds.Finish(&out);
    return out;
}

TEST(LineEnds, OnlyTheReturnOfAWindowsLineEndGoesWhereverTheChunksAreCut) {
    const struct {
        std::string printed;
        std::string passed;
    } cases[] = {
        {"set Drive\r\nprocessed\r\n", "set Drive\nprocessed\n"},
        {"no line end\r", "no line end\r"},
        {"progress 10%\rprogress 20%\r\n", "progress 10%\rprogress 20%\n"},
        {"\r\r\n\r\n\n\r", "\r\n\n\n\r"},
        {"unix\nlines\n", "unix\nlines\n"},
        {std::string("bytes\0\xff\r\n", 9), std::string("bytes\0\xff\n", 8)},
        {"", ""},
    };
    for (const auto &c : cases) {
        for (size_t cut = 0; cut <= c.printed.size(); ++cut) {
            // Starting at cut makes the middle chunk empty once for each first cut.
            for (size_t second = cut; second <= c.printed.size(); ++second) {
                EXPECT_EQ(c.passed, PassedInChunks(c.printed, cut, second))
                    << "cut at " << cut << " and " << second;
            }
        }
    }
}

TEST(LineEnds, AReturnThatEndsAChunkWaitsForTheNextOne) {
    CLineEnds lineEnds;
    std::string out;
    lineEnds.Pass("a\r", 2, &out);
    EXPECT_EQ("a", out);
    // An empty chunk decides nothing, so the return stays held.
    lineEnds.Pass("", 0, &out);
    EXPECT_EQ("a", out);
    lineEnds.Pass("\nb", 2, &out);
    EXPECT_EQ("a\nb", out);
}

} // namespace LineEndsTest
