// Starting a program from a test. Under a busy wineserver, Wine now and then ends a new process
// before it reaches its entry point, and the call that starts it fails; such a start is tried again,
// up to three times in all, as scripts/wine-run.sh does for the test programs themselves. A program
// that started and then failed is never started again.
#pragma once

#include <windows.h>

namespace WexelTest {

// Runs the start (a CreateProcess call that makes its own copy of the command line, which the call
// may change) until it succeeds or has failed three times; the last failure's code stays for
// GetLastError.
template <class Start> bool StartProcess(Start start) {
    for (int attempt = 1;; ++attempt) {
        if (start())
            return true;
        if (attempt == 3)
            return false;
        const DWORD error = GetLastError();
        Sleep(500);
        SetLastError(error);
    }
}

} // namespace WexelTest
