#pragma once

#include "Wexel/Core/Events/Value.h"

namespace Wexel {
namespace Core {

// What a value factory hands out for a value of type T: plain values as they are, a text as a new
// array (the caller frees it with delete[]), an object reference as a new clone (the caller deletes
// it).
template <class T> struct TValueCopy { using Type = T; };
template <> struct TValueCopy<const char *> { using Type = char *; };
template <class I> struct TValueCopy<const I &> { using Type = I *; };

// An observable value that is read as copies: a reader never holds a reference into the factory,
// so the value may change on another thread at any time.
template <class T> class TIConstValueFactory : public virtual IValueChangedEventProvider {
public:
    using CopyType = typename TValueCopy<T>::Type;

    // A new copy of the current value, owned by the caller; null when there is no value.
    virtual CopyType CreateValue() const = 0;
};

// The writable side: SetValue copies what it is given; the caller keeps its own object.
template <class T> class TIValueFactory : public virtual TIConstValueFactory<T> {
public:
    virtual void SetValue(T value) = 0;
};

} // namespace Core
} // namespace Wexel
