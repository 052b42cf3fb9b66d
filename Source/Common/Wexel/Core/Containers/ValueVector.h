#pragma once

#include "Wexel/Core/Containers/Count.h"

namespace Wexel {
namespace Containers {

// A vector of values: parameter values, texts, or references to curves, surfaces and custom
// properties. Indexes are not tested: callers stay below GetCount.
template <class T> class IConstValueVector : public virtual IConstCount {
public:
    virtual T GetValue(int index) const = 0;
};

template <class T> class IValueVector : public virtual IConstValueVector<T> {
public:
    virtual void SetValue(int index, T value) = 0;
};

} // namespace Containers
} // namespace Wexel
