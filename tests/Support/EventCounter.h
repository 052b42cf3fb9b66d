#pragma once
// Counts the notifications of an event while it lives: the listener of tests on firing rules.

#include "Wexel/Core/Events/EventProvider.h"

namespace WexelTest {

class CEventCounter : public Wexel::Core::ICommand {
public:
    explicit CEventCounter(Wexel::Core::IEventProvider &event) : m_event(event) { m_event.AddListener(this); }
    CEventCounter(const CEventCounter &) = delete;
    CEventCounter &operator=(const CEventCounter &) = delete;
    ~CEventCounter() override { m_event.RemoveListener(*this); }

    void Execute() override { ++m_count; }
    // The notifications since the counter was made or last taken.
    int Count() const { return m_count; }
    // The notifications since the last call.
    int Take() {
        const int count = m_count;
        m_count = 0;
        return count;
    }

private:
    Wexel::Core::IEventProvider &m_event;
    int m_count = 0;
};

} // namespace WexelTest
