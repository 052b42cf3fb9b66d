#pragma once

#include <string>

// The test module's record of every call it receives, one line per call, which the tests read
// through the module's exports and compare with the sequences the host must make.
namespace VST3TestModule {

void LogCall(const std::string &line);
// The lines so far, each ended by a newline.
std::string GetCallLog();
void ClearCallLog();

// The behaviours a test switches on (see WexelTestVST3Configure).
bool HasFlag(const char *flag);
void SetFlags(const char *flags);

} // namespace VST3TestModule
