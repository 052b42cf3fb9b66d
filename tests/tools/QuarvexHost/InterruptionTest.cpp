#include "QuarvexHost/Interruption.h"

#include "Support/ProcessStart.h"
#include "Support/TestFileNames.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace InterruptionTest {

// The lines of the note, or of any file of lines.
std::vector<std::string> Lines(const std::string &path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The line an interrupt ends the run with names what became of each file at every stage: every file
// before the run knows its outputs (or when it has none), its outputs until they replace their
// files, what it wrote once they have, and what it wrote and what it left as it was when a
// replacement failed.
TEST(Interruption, TheLineNamesWhatIsLeftAsItWas) {
    const std::string out = WexelTest::TestFileName("out.wav");
    const std::string state = WexelTest::TestFileName("my sound.state");
    const std::string stopped = "QuarvexHost: stopped by an interrupt";
    struct SCase {
        std::vector<std::string> outputs;
        // Outputs that replace their files, and whether the state's file is held open by another
        // program, which a replacement cannot take.
        size_t committed;
        bool stateHeld;
        std::string line;
    };
    const SCase cases[] = {
        {{}, 0, false, stopped + ": every file is left as it was"},
        {{out}, 0, false, stopped + ": " + out + " is left as it was"},
        {{out, state}, 0, false, stopped + ": " + out + " and " + state + " are left as they were"},
        {{out, state}, 2, false, stopped + " once it had written " + out + " and " + state},
        {{out, state}, 2, true, stopped + " once it had written " + out + ": " + state + " is left as it was"},
    };
    for (const SCase &c : cases) {
        std::ofstream(state) << "the old state";
        QuarvexHost::SetRunOutputs(c.outputs);
        std::vector<QuarvexHost::CPendingFile> files(c.committed);
        std::string error;
        for (size_t k = 0; k < c.committed; ++k) {
            ASSERT_TRUE(files[k].Open(c.outputs[k], &error)) << error;
        }
        const HANDLE held = c.stateHeld ? CreateFileA(state.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                        : INVALID_HANDLE_VALUE;
        {
            QuarvexHost::COutputsReplacement replacement;
            for (QuarvexHost::CPendingFile &file : files) {
                const bool refused = c.stateHeld && file.Path() == state;
                EXPECT_EQ(!refused, replacement.Commit(file, &error)) << file.Path();
                // The failure's reason goes on to say what was written and what is left as it was.
                const std::string left = "; " + out + " was written, " + state + " is left as it was";
                if (refused) {
                    EXPECT_EQ(left, error.substr(error.size() - std::min(error.size(), left.size()))) << error;
                }
            }
        }
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
            EXPECT_EQ(std::vector<std::string>{"the old state"}, Lines(state));
        }
        EXPECT_EQ(c.line, QuarvexHost::InterruptedRunLine());
    }
    QuarvexHost::SetRunOutputs({});
    DeleteFileA(out.c_str());
    DeleteFileA(state.c_str());
}

// The note that the run's supervisor reads, should it have to end the process itself, ends with the
// line the run would end with now, which is true at every moment: each output is named as one that
// may be the old file or the new one before it replaces its file; and with the exit code once the
// program ends by itself.
TEST(Interruption, TheNoteSaysWhatMayHaveChangedBeforeItChanges) {
    const std::string note = WexelTest::TestFileName("note.txt");
    const std::string out = WexelTest::TestFileName("out.wav");
    const std::string state = WexelTest::TestFileName("old.state");
    DeleteFileA(note.c_str());
    ASSERT_TRUE(SetEnvironmentVariableA("QUARVEXHOST_INTERRUPT_NOTE", note.c_str()));
    QuarvexHost::SetRunOutputs({out, state});
    EXPECT_EQ(std::vector<std::string>{QuarvexHost::InterruptedRunLine()}, Lines(note));
    QuarvexHost::CPendingFile outFile, stateFile;
    std::string error;
    ASSERT_TRUE(outFile.Open(out, &error)) << error;
    ASSERT_TRUE(stateFile.Open(state, &error)) << error;
    {
        QuarvexHost::COutputsReplacement replacement;
        EXPECT_TRUE(replacement.Commit(outFile, &error)) << error;
        EXPECT_TRUE(replacement.Commit(stateFile, &error)) << error;
    }
    const std::string stopped = "QuarvexHost: stopped by an interrupt";
    const std::vector<std::string> expected = {
        stopped + ": " + out + " and " + state + " are left as they were",
        stopped + ": " + out + " may be the old file or the new one; " + state + " is left as it was",
        stopped + " once it had written " + out + ": " + state + " is left as it was",
        stopped + " once it had written " + out + ": " + state + " may be the old file or the new one",
        stopped + " once it had written " + out + " and " + state,
    };
    EXPECT_EQ(expected, Lines(note));
    QuarvexHost::SetRunOutputs({});
    EXPECT_EQ(stopped + ": every file is left as it was", Lines(note).back());
    QuarvexHost::NoteExitCode(3);
    EXPECT_EQ("exit 3", Lines(note).back());
    SetEnvironmentVariableA("QUARVEXHOST_INTERRUPT_NOTE", nullptr);
    DeleteFileA(note.c_str());
    DeleteFileA(out.c_str());
    DeleteFileA(state.c_str());
}

// An interrupt that comes as the program ends, after main has returned and its statics are being
// destroyed, still says what the run wrote, and nothing else: the handler reads nothing that is gone.
TEST(Interruption, AnInterruptAtTheVeryEndSaysWhatTheRunWrote) {
    // Longer than a string holds in place, so that its characters were on the heap.
    const std::string out = WexelTest::TestFileName("output of the run that ended.wav");
    const std::string errors = WexelTest::TestFileName("errors.txt");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE errorFile = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, errorFile);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errorFile;
    PROCESS_INFORMATION process{};
    const std::string line = "InterruptedAtExit.exe \"" + out + "\"";
    const bool started = WexelTest::StartProcess([&] {
        std::string command = line;
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &process) != FALSE;
    });
    CloseHandle(errorFile);
    ASSERT_TRUE(started) << line << ": error " << GetLastError();
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    DWORD exit = 0;
    GetExitCodeProcess(process.hProcess, &exit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), waited) << "the program did not end";
    EXPECT_EQ(130u, exit);
    EXPECT_EQ(std::vector<std::string>{"QuarvexHost: stopped by an interrupt once it had written " + out},
              Lines(errors));
    DeleteFileA(out.c_str());
    DeleteFileA(errors.c_str());
}

} // namespace InterruptionTest
