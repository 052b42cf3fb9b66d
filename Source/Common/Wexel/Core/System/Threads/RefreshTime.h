#pragma once

namespace Wexel::Core {

// The refresh period, in milliseconds, of an object that polls on a timer.
class IRefreshTime {
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

} // namespace Wexel::Core
