#pragma once

namespace QuarvexHost {

// The processor time the calling thread has used since the clock was made: a measure of work that
// a loaded machine does not inflate, unlike the time on the wall. Read it on the thread that made it.
class CThreadClock {
public:
    CThreadClock();

    double Seconds() const;

private:
    static double Used();

    double m_start;
};

} // namespace QuarvexHost
