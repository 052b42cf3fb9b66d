#pragma once

#include <utility>

namespace Wexel {
namespace Core {

// Holds an object by value as a base class, so that it is built before, and destroyed after, the
// bases that follow it in a class's base list: a control bound to a value it owns lists the holder
// of that value first.
template <class T> class THolder {
public:
    template <class... Args> explicit THolder(Args &&...arguments) : m_held(std::forward<Args>(arguments)...) {}
    THolder(const THolder &) = delete;
    THolder &operator=(const THolder &) = delete;

    T &GetHeld() { return m_held; }
    const T &GetHeld() const { return m_held; }

protected:
    T m_held;
};

} // namespace Core
} // namespace Wexel
