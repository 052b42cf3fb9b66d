#pragma once

#include <string>
#include <vector>

namespace QuarvexHost {

// An interrupt of the host (Ctrl-C in its terminal, or a signal that scripts/host.sh passes on as
// one) ends the run at once with exit code 130 and one line on the error output: that the run was
// stopped, and which of its output files were left as they were. Its temporary files go with the
// process, which the system removes whatever way it ends (CPendingFile marks them so).

// Installs the handler for the process: for the program, not for a host run inside another one.
void EndRunOnInterrupt();

// The files the run under way replaces once it has written them all, as the user named them.
void SetRunOutputs(std::vector<std::string> paths);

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
