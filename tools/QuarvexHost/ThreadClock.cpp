/*
 * Measures a thread's processor time, kernel plus user, as the difference between a reading at
 * construction and one at each call to Seconds.
 */
#include "QuarvexHost/ThreadClock.h"

#include <windows.h>

namespace QuarvexHost {

namespace {

double SecondsOf(const FILETIME &time) {
    const ULONGLONG units = static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    // FILETIME counts units of 100 ns, so 25,000,000 of them are 2.5 s.
    return static_cast<double>(units) / 1e7;
}

} // namespace

CThreadClock::CThreadClock() : m_start(Used()) {}

double CThreadClock::Seconds() const {
    return Used() - m_start;
}

double CThreadClock::Used() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    return SecondsOf(kernel) + SecondsOf(user);
}

} // namespace QuarvexHost
