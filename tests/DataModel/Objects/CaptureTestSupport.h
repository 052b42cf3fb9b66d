#pragma once
// Counters of the three events of a capture object, and a lock that counts its use.

#include "Support/LambdaCommand.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/System/Sync/Lock.h"

#include <atomic>
#include <functional>

namespace WexelTest {

// Counts each event of one capture object for as long as it lives; an optional probe runs in
// every listener.
class CCaptureEventCounter {
public:
    template <class Capture>
    explicit CCaptureEventCounter(Capture &object, std::function<void()> probe = {})
        : m_valueEvent(object.GetValueChangedEventProvider()), m_captureEvent(object.GetCaptureEvent()),
          m_releaseEvent(object.GetReleaseEvent()), m_probe(std::move(probe)) {
        m_valueEvent.AddListener(m_onValue);
        m_captureEvent.AddListener(m_onCapture);
        m_releaseEvent.AddListener(m_onRelease);
    }
    CCaptureEventCounter(const CCaptureEventCounter &) = delete;
    CCaptureEventCounter &operator=(const CCaptureEventCounter &) = delete;
    ~CCaptureEventCounter() {
        m_valueEvent.RemoveListener(m_onValue);
        m_captureEvent.RemoveListener(m_onCapture);
        m_releaseEvent.RemoveListener(m_onRelease);
    }

    std::atomic<int> changes{0};
    std::atomic<int> captures{0};
    std::atomic<int> releases{0};

private:
    void Probe() {
        if (m_probe)
            m_probe();
    }

    Wexel::Core::IEventProvider &m_valueEvent;
    Wexel::Core::IEventProvider &m_captureEvent;
    Wexel::Core::IEventProvider &m_releaseEvent;
    std::function<void()> m_probe;
    CLambdaCommand m_onValue{[this] {
        ++changes;
        Probe();
    }};
    CLambdaCommand m_onCapture{[this] {
        ++captures;
        Probe();
    }};
    CLambdaCommand m_onRelease{[this] {
        ++releases;
        Probe();
    }};
};

// A lock that only counts: how often it was taken and whether it is held now.
class CCountingLock : public Wexel::Core::ILock {
public:
    void Lock() override {
        ++locks;
        ++depth;
    }
    void Unlock() override { --depth; }
    bool IsHeld() const { return depth > 0; }

    int locks = 0;
    int depth = 0;
};

} // namespace WexelTest
