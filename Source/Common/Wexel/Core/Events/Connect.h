#pragma once

namespace Wexel::Core {

// Something that follows or drives an object of interface T once connected to it.
template <class T> class TIConnect {
public:
    virtual void Connect(T &object) = 0;
    virtual ~TIConnect() = default;
};

} // namespace Wexel::Core
