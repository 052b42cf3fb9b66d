#pragma once

#include <ostream>

namespace QuarvexHost {

struct SHostArguments;

// The editor command: the plug-in's property page in a window of the host, with audio streaming
// through the plug-in meanwhile (the input file again and again, at the pace of real time), then
// its picture, its opening time and the GUI thread's load.
int RunEditor(const SHostArguments &arguments, std::ostream &out, std::ostream &errors);

} // namespace QuarvexHost
