/*
 * Each check runs on a new thread while the runner waits on a condition variable with a time
 * limit. The outcome travels through a shared SRun: the thread stores the result, sets done and
 * notifies, then the runner copies the result out, tallies it and prints its line. A check that
 * ends is joined; one that overruns is detached, and later calls to Run return false at once. The
 * check's name stays in a locked global for as long as Run is busy with it.
 */
#include "QuarvexHost/CheckRunner.h"

#include <objbase.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace QuarvexHost {

namespace {

std::mutex g_runningLock;
std::string g_running;

// What the check's thread and the runner share; the thread keeps it alive when left behind.
struct SRun {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    SCheckResult result;
};

} // namespace

std::string RunningCheckName() {
    std::lock_guard<std::mutex> lock(g_runningLock);
    return g_running;
}

bool CCheckRunner::Run(const SCheck &check, const CValidationTarget &target, uint64_t seed) {
    if (m_hung) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_runningLock);
        g_running = check.name;
    }
    const auto started = std::chrono::steady_clock::now();
    auto run = std::make_shared<SRun>();
    // The thread owns copies of what it uses, so that one left behind reads nothing freed.
    std::thread thread([run, check, target, seed] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CValidationRandom random(seed, check.name);
        SCheckResult result = check.run(target, random);
        CoUninitialize();
        std::lock_guard<std::mutex> lock(run->lock);
        run->result = std::move(result);
        run->done = true;
        run->ended.notify_all();
    });
    SCheckResult result;
    {
        std::unique_lock<std::mutex> lock(run->lock);
        // The predicate covers a check that ended before this wait began, whose notification
        // nobody heard, as well as spurious wake-ups.
        const bool done =
            run->ended.wait_for(lock, std::chrono::duration<double>(m_timeoutSeconds), [&run] { return run->done; });
        if (done) {
            result = run->result;
        } else {
            char text[96];
            std::snprintf(text, sizeof text, "did not end within %g s (a hang)", m_timeoutSeconds);
            result = SCheckResult::Fail(text);
            m_hung = true;
        }
    }
    // Run returns early when m_hung is already set, so here it can only mean this check. Joining
    // its thread could block forever.
    if (m_hung) {
        thread.detach();
    } else {
        thread.join();
    }
    char took[32] = "";
    if (!m_hung) {
        std::snprintf(took, sizeof took, " (in %.1f s)",
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    switch (result.outcome) {
    case SCheckResult::TOutcome::kPass:
        ++m_passed;
        m_out << "PASS " << check.name << " " << result.text << took << "\n";
        break;
    case SCheckResult::TOutcome::kSkip:
        ++m_skipped;
        m_out << "SKIP " << check.name << " " << result.text << "\n";
        break;
    case SCheckResult::TOutcome::kFail:
        // The seed is kept with the failure because the check's random generator is built from it
        // and the check's name.
        m_failures.push_back(check.name + " (seed " + std::to_string(seed) + "): " + result.text);
        m_out << "FAIL " << check.name << " " << result.text << took << "\n";
        break;
    }
    m_out.flush();
    {
        std::lock_guard<std::mutex> lock(g_runningLock);
        g_running.clear();
    }
    return !m_hung;
}

} // namespace QuarvexHost
