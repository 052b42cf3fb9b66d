#pragma once

#include "QuarvexHost/UserFiles.h"

#include <string>
#include <vector>

namespace QuarvexHost {

// An interrupt of the host (Ctrl-C in its terminal, or a signal that scripts/host.sh passes on as
// one) ends the run at once with exit code 130 and one line on the error output: that the run was
// stopped, and what became of each file. Its temporary files go with the process, which the system
// removes whatever way it ends (CPendingFile marks them so).
//
// The same line is kept, as it changes, in the file that the environment variable
// QUARVEXHOST_INTERRUPT_NOTE names (the supervisor of the run sets it): a line added at each change, the last
// one current, and true at every moment: an output is named as one that may have changed before it
// replaces its file. Should the interrupt never reach the handler (Wine drops it, or its own
// handling hangs), the supervisor of the run ends the process itself and says what the note says.
// Its last line, once the program has ended by itself, is "exit N": Wine ends a program that is slow
// to leave with SIGKILL, and the supervisor then takes that exit code.

// Installs the handler for the process: for the program, not for a host run inside another one.
// What the handler reads lives until the process ends, after main has returned too.
void EndRunOnInterrupt();

// The files the run under way replaces once it has written them all, as the user named them.
void SetRunOutputs(std::vector<std::string> paths);

// Records in the note the exit code the program ends with; called as it returns from main.
void NoteExitCode(int code);

// The line an interrupt ends the run with now, without its line end: "QuarvexHost: stopped by an
// interrupt", then the outputs it had written ("once it had written a.wav"), and those that may be
// the old file or the new one, or are left as they were (every file while the run has none).
std::string InterruptedRunLine();

// Held while the run's outputs replace their files: an interrupt then waits until they are done
// (and says what became of each), so that it never leaves some of them replaced and others not.
class COutputsReplacement {
public:
    COutputsReplacement();
    COutputsReplacement(const COutputsReplacement &) = delete;
    COutputsReplacement &operator=(const COutputsReplacement &) = delete;
    ~COutputsReplacement();

    // Renames the output over its file (CPendingFile::Commit), the run's line saying meanwhile that
    // the file may be the old one or the new one, and after, that it was written or left as it was.
    // A failure's reason in error ends, once another output has replaced its file, with what was
    // written and what is left as it was.
    bool Commit(CPendingFile &output, std::string *error);
};

} // namespace QuarvexHost
