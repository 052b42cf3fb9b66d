#pragma once

#include "Wexel/Core/Ownership/Destroy.h"

namespace Wexel::CoreUtilities {

// Hands an object of any type to an owner that only knows IDestroy (a skin model's owned
// objects): destroying the adapter deletes the object through its own type's teardown, then the
// adapter. A null object gives an adapter that deletes nothing.
template <class T> class TDestroyAdapter : public Core::IDestroy {
public:
    explicit TDestroyAdapter(T *object) : m_object(object) {}
    TDestroyAdapter(const TDestroyAdapter &) = delete;
    TDestroyAdapter &operator=(const TDestroyAdapter &) = delete;
    ~TDestroyAdapter() override { delete m_object; }

private:
    T *m_object;
};

// A new adapter over the object, owned by the caller.
template <class T> Core::IDestroy *MakeDestroyAdapter(T *object) {
    return new TDestroyAdapter<T>(object);
}

} // namespace Wexel::CoreUtilities
