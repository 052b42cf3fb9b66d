#pragma once

#include "Wexel/Core/Containers/Count.h"

namespace Wexel {
namespace Containers {

// A vector of objects seen through one of their interfaces: streams, events, information records.
// Indexes are not tested: callers stay below GetCount.
template <class I> class IConstVector : public virtual IConstCount {
public:
    virtual const I &GetAt(int index) const = 0;
};

template <class I> class IVector : public virtual IConstVector<I> {
public:
    using IConstVector<I>::GetAt;
    virtual I &GetAt(int index) = 0;
};

} // namespace Containers
} // namespace Wexel
