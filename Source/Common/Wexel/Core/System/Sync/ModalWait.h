#pragma once

#include <chrono>

namespace Wexel::System {

// The wall time a thread spends in modal loops that wait for the user (a message box, a file or
// folder dialog, a popup menu): the user's time, not the thread's work. Who opens such a loop marks
// it with a scope; who judges how long a thread held on to its work (a script's backstop) leaves
// this time out. Nested scopes count once.
class CModalWaitScope {
public:
    CModalWaitScope();
    CModalWaitScope(const CModalWaitScope &) = delete;
    CModalWaitScope &operator=(const CModalWaitScope &) = delete;
    ~CModalWaitScope();
};

// The wall time the calling thread has spent in modal waits so far, the one in progress included.
std::chrono::steady_clock::duration ModalWaitTime();

} // namespace Wexel::System
