#pragma once

#include "Wexel/Core/Events/Value.h"

#include <atomic>
#include <type_traits>

namespace Wexel {
namespace Core {

// An observable plain value that several threads may read and write at once without a lock.
// Each real change is notified once, in the thread that made it: of two writers racing to store
// the same new value, only the first notifies.
template <class T, class EventProvider = CEventProvider, class Equal = DefaultEqualFunctor<T>>
class TAtomicValue : public TValueEvents<T, EventProvider, Equal> {
    static_assert(std::is_trivially_copyable<T>::value, "an atomic value holds a plain value");

public:
    TAtomicValue() = default;
    explicit TAtomicValue(T initial) : m_value(initial), m_hasValue(true) {}

    T GetValue() const override { return m_value.load(std::memory_order_acquire); }
    void SetValue(T value) override {
        T held = m_value.load(std::memory_order_acquire);
        do {
            if (m_hasValue.load(std::memory_order_acquire) && this->m_equal(held, value))
                return;
        } while (!m_value.compare_exchange_weak(held, value, std::memory_order_acq_rel, std::memory_order_acquire));
        m_hasValue.store(true, std::memory_order_release);
        this->m_eventProvider.Notify();
    }
    bool HasValue() const { return m_hasValue.load(std::memory_order_acquire); }

private:
    std::atomic<T> m_value{};
    std::atomic<bool> m_hasValue{false};
};

} // namespace Core
} // namespace Wexel
