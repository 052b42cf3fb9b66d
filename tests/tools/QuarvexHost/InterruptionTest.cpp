#include "QuarvexHost/Interruption.h"

#include "Support/TestFileNames.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

namespace InterruptionTest {

// The line an interrupt ends the run with names what the run leaves as it was at every stage: every
// file before the run knows its outputs (or when it has none), its outputs until they replace their
// files, and what it wrote once they have.
TEST(Interruption, TheLineNamesWhatIsLeftAsItWas) {
    struct SCase {
        std::vector<std::string> outputs;
        bool replaced;
        const char *line;
    };
    const SCase cases[] = {
        {{}, false, "QuarvexHost: stopped by an interrupt: every file is left as it was"},
        {{"out.wav"}, false, "QuarvexHost: stopped by an interrupt: out.wav is left as it was"},
        {{"out.wav", "my sound.state"},
         false,
         "QuarvexHost: stopped by an interrupt: out.wav and my sound.state are left as they were"},
        {{"out.wav", "my sound.state"}, true, "QuarvexHost: stopped by an interrupt once it had written out.wav and my sound.state"},
    };
    for (const SCase &c : cases) {
        QuarvexHost::SetRunOutputs(c.outputs);
        if (c.replaced) {
            QuarvexHost::COutputsReplacement replacement;
            replacement.Done();
        }
        EXPECT_EQ(c.line, QuarvexHost::InterruptedRunLine());
    }
    QuarvexHost::SetRunOutputs({});
}

// The note that scripts/host.sh reads, should it have to end the process itself, ends with the line
// the run would end with now.
TEST(Interruption, TheNoteEndsWithTheCurrentLine) {
    const std::string note = WexelTest::TestFileName("note.txt");
    DeleteFileA(note.c_str());
    ASSERT_TRUE(SetEnvironmentVariableA("QUARVEXHOST_INTERRUPT_NOTE", note.c_str()));
    const auto lastLine = [&note] {
        std::ifstream file(note);
        std::string line, last;
        while (std::getline(file, line)) {
            last = line;
        }
        return last;
    };
    QuarvexHost::SetRunOutputs({"out.wav", "old.state"});
    EXPECT_EQ(QuarvexHost::InterruptedRunLine(), lastLine());
    {
        QuarvexHost::COutputsReplacement replacement;
        replacement.Done();
    }
    EXPECT_EQ("QuarvexHost: stopped by an interrupt once it had written out.wav and old.state", lastLine());
    QuarvexHost::SetRunOutputs({});
    EXPECT_EQ("QuarvexHost: stopped by an interrupt: every file is left as it was", lastLine());
    SetEnvironmentVariableA("QUARVEXHOST_INTERRUPT_NOTE", nullptr);
    DeleteFileA(note.c_str());
}

} // namespace InterruptionTest
