#pragma once

#include <utility>

namespace Wexel {
namespace Core {

// Holds an object by value as a base class, so that it is built before, and destroyed after, the
// bases that follow it in a class's base list: a control bound to a value it owns (a widget joined
// to its binding) lists the holder of that value first. The index tells apart two holders of the
// same type in one base list.
template <class T, int Index = 0> class TRefHolder {
public:
    template <class... Args> explicit TRefHolder(Args &&...arguments) : m_held(std::forward<Args>(arguments)...) {}
    TRefHolder(const TRefHolder &) = delete;
    TRefHolder &operator=(const TRefHolder &) = delete;
    virtual ~TRefHolder() = default;

    T &GetHeld() { return m_held; }
    const T &GetHeld() const { return m_held; }

protected:
    T m_held;
};

} // namespace Core
} // namespace Wexel
