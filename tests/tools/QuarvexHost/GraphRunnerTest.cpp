#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/ValidationTarget.h"

#include "ScalingFilter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The stand-in effects' DLL is registered for the whole program by HostCommandsTest.cpp.
namespace GraphRunnerTest {

namespace {

struct SCase {
    const char *name;
    int64_t stallAtFrame;
    bool ends;
};

} // namespace

// The time limit of a run runs from the last block that came out: a stream slower in all than the
// limit ends, one that stalls longer than the limit fails.
TEST(GraphRunner, TheTimeLimitCountsFromTheLastBlockOut) {
    const SCase cases[] = {{"slow but steady", -1, true}, {"stalled", 64, false}};
    const QuarvexHost::SAudioFormat format{1, 44100, 16, false};
    const std::vector<uint8_t> silence(20 * 32 * format.BlockAlign());
    for (const SCase &c : cases) {
        std::string error;
        const QuarvexHost::CValidationTarget target("stand-in", QuarvexHostTest::CLSID_ScalingFilter, true);
        QuarvexHost::TFilter filter(target.Create(&error));
        ASSERT_TRUE(filter) << error;
        QuarvexHost::CGraphRunner runner(32, 0.5);
        runner.SetBeforeBlock([&c](int64_t frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(frame == c.stallAtFrame ? 2000 : 50));
        });
        QuarvexHost::SGraphOutput output;
        EXPECT_EQ(c.ends, runner.Run(filter.get(), format, silence, &output, &error)) << c.name << ": " << error;
        if (c.ends) {
            EXPECT_GT(output.seconds, 0.5) << c.name;
            EXPECT_EQ(silence.size(), output.samples.size()) << c.name;
        } else {
            EXPECT_EQ("the graph delivered nothing for 0.5 s before the end of the stream", error) << c.name;
        }
    }
}

} // namespace GraphRunnerTest
