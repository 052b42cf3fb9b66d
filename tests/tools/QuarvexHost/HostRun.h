#pragma once

// The command-line host run in the test program's own process, as a user runs it.
#include "QuarvexHost/HostCommands.h"

#include <sstream>
#include <string>
#include <vector>

namespace QuarvexHostTest {

// What a run printed and how it ended.
struct SHostRun {
    int exit = -1;
    std::string out;
    std::string errors;
};

inline SHostRun Host(const std::vector<std::string> &arguments) {
    std::ostringstream out;
    std::ostringstream errors;
    SHostRun result;
    result.exit = QuarvexHost::RunHost(arguments, out, errors);
    result.out = out.str();
    result.errors = errors.str();
    return result;
}

} // namespace QuarvexHostTest
