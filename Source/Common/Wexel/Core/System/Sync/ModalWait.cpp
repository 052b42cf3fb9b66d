#include "Wexel/Core/System/Sync/ModalWait.h"

namespace Wexel::System {

namespace {

using Clock = std::chrono::steady_clock;

thread_local int t_depth = 0;
// The waits that ended, and when the one in progress began.
thread_local Clock::duration t_waited{};
thread_local Clock::time_point t_outermostStart;

} // namespace

CModalWaitScope::CModalWaitScope() {
    if (t_depth++ == 0)
        t_outermostStart = Clock::now();
}

CModalWaitScope::~CModalWaitScope() {
    if (--t_depth == 0)
        t_waited += Clock::now() - t_outermostStart;
}

Clock::duration ModalWaitTime() {
    return t_depth > 0 ? t_waited + (Clock::now() - t_outermostStart) : t_waited;
}

} // namespace Wexel::System
