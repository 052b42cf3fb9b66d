#pragma once

#include <cstddef>

namespace Wexel {
namespace Core {

// Read-only bytes handed to a caller, who deletes the buffer when done.
class IConstBuffer {
public:
    virtual const void *GetData() const = 0;
    virtual std::size_t GetSize() const = 0;
    virtual ~IConstBuffer() = default;
};

} // namespace Core
} // namespace Wexel
