#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace QuarvexHost {

struct SHostArguments;

// Exit codes of the host.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Ended by an interrupt (Ctrl-C): 128 and the signal's number, as a shell gives it.
constexpr int kExitInterrupted = 130;

// Runs one command line of the host (the arguments after the program's name): reports go to out,
// a one-line message per failure to errors. COM must be initialised on the calling thread.
int RunHost(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors);

// The files a run reads and writes (process's and editor's): false, with the reason in error, when
// a name holds a character that no Windows file name holds, or an output would replace an input or
// another output.
bool CheckFileRoles(const SHostArguments &arguments, std::string *error);

} // namespace QuarvexHost
