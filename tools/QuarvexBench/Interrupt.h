#pragma once

namespace QuarvexBench {

// Ctrl-C (SIGINT, or SIGTERM natively) asks the program to stop rather than ending it where it
// stands: a file being written is then given up at its next block and left as it was, with no
// temporary file beside it. Later interrupts ask the same.
void StopOnInterrupt();

// Whether an interrupt came since StopOnInterrupt.
bool Interrupted();

} // namespace QuarvexBench
