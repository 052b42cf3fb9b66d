#pragma once

#include <string>

namespace QuarvexBench {

// Ctrl-C (SIGINT, or SIGTERM natively) asks the program to stop rather than ending it where it
// stands: a file being written is then given up at its next block and left as it was, with no
// temporary file beside it. Later interrupts ask the same.
void StopOnInterrupt();

// Whether an interrupt came since StopOnInterrupt.
bool Interrupted();

// Keeps the line that an interrupt would end the program with now, at each change, in the note that
// the supervisor of its run under Wine names (QUARVEXHOST_INTERRUPT_NOTE, as for the host): a line
// added each time, the last one current. When the program does not answer an interrupt itself (Wine
// still starting it, or ending it without a word), the supervisor ends it and says the note's line,
// so the line must be true at every moment: an output is named as one that may have changed before
// it may replace its file. Nothing without a note (a run of its own, natively).
void NoteInterruptLine(const std::string &line);

// Records in the note, as its last line, the exit code the program ends with by itself ("exit N"):
// Wine ends a program that is slow to leave with SIGKILL, and the supervisor then takes this code.
void NoteExitCode(int code);

} // namespace QuarvexBench
