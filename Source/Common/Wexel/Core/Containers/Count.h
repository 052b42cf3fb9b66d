#pragma once

namespace Wexel {
namespace Containers {

// The element count of a resizable container, collection or lookup table.
class IConstCount {
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount {
public:
    virtual void SetCount(int count) = 0;
};

} // namespace Containers
} // namespace Wexel
