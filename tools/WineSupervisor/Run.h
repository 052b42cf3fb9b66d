#pragma once

#include "Processes.h"

#include <string>
#include <vector>

namespace WineSupervisor {

// One run of a Windows program under Wine, as the supervisor makes it.
struct SRunPlan {
    // The program's name, which starts every line of the supervisor's about the run.
    std::string name;
    // The Wine program ($WINE) and its arguments.
    std::vector<std::string> command;
    std::string wineServer;
    std::string prefix;
    // A virtual display of the run's own, which every program of its session uses.
    bool ownDisplay = false;
    // The caller holds the prefix's session and declared it (WEXEL_WINE_SESSION, the tests' session):
    // the program joins it, and the run ends its own program alone.
    bool joinsSession = false;
    // The program keeps the line an interrupt would end it with in a note (QuarvexHost, QuarvexBench).
    bool keepsNote = false;
};

// Makes the run: the prefix's lock and a Wine session of the run's own (its wineserver, and its
// display), the program with its outputs passed on, an interrupt passed on to it, and the end of
// everything the run started. Returns the run's exit code, its last line said.
int Supervise(const SRunPlan &plan, CSignals &signals);

// Writes the text to a descriptor that may be a full pipe, a closed one or a terminal, waiting at
// most milliseconds for it to take it.
void Say(int descriptor, const std::string &text, int milliseconds = 1000);

} // namespace WineSupervisor
