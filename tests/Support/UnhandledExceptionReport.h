// Names what ended a test program that dies of an exception nobody handles (an access violation, a
// stack overflow): its code, where it was raised, on which thread and in which test; and a program
// that std::terminate ends (a C++ exception leaving a thread), on which thread and in which test. Wine's own report names an address only and starts Wine's debugger, which can
// keep the program waiting until the runner's time limit.
#pragma once

namespace WexelTest {

// Reports on the standard error and ends the program with the exception's code, unless the handler
// that was there before continues the program.
void ReportUnhandledExceptions();

} // namespace WexelTest
