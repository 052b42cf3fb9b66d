#pragma once

#include <string>
#include <vector>

namespace QuarvexHost {

// An interrupt of the host (Ctrl-C in its terminal, or a signal that scripts/host.sh passes on as
// one) ends the run at once with exit code 130 and one line on the error output: that the run was
// stopped, and which files were left as they were. Its temporary files go with the process, which
// the system removes whatever way it ends (CPendingFile marks them so).
//
// The same line is kept, as it changes, in the file that the environment variable
// QUARVEXHOST_INTERRUPT_NOTE names (scripts/host.sh sets it): a line added at each change, the last
// one current. Should the interrupt never reach the handler (Wine drops it, or its own handling
// hangs), the script ends the process itself and says what the note says.

// Installs the handler for the process: for the program, not for a host run inside another one.
void EndRunOnInterrupt();

// The files the run under way replaces once it has written them all, as the user named them.
void SetRunOutputs(std::vector<std::string> paths);

// The line an interrupt ends the run with now, without its line end: "QuarvexHost: stopped by an
// interrupt: " and the outputs left as they were, every file while the run has none, or the outputs
// it had written once they replaced their files.
std::string InterruptedRunLine();

// Held while the run's outputs replace their files: an interrupt then waits until they all have
// (and says so), so that it never leaves some of them replaced and others not.
class COutputsReplacement {
public:
    COutputsReplacement();
    COutputsReplacement(const COutputsReplacement &) = delete;
    COutputsReplacement &operator=(const COutputsReplacement &) = delete;
    ~COutputsReplacement();

    // Every output has replaced its file.
    void Done();
};

} // namespace QuarvexHost
