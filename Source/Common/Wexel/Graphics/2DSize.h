#pragma once

namespace Wexel::Core {
class IEventProvider;
}

namespace Wexel::Graphics {

// The reading half of something with a size in pixels (an editor, a window), with an event notified
// when the size changes.
class IConst2DSize {
public:
    virtual void GetSize(int &width, int &height) const = 0;
    virtual Core::IEventProvider &GetSizeChangedEvent() = 0;
    virtual ~IConst2DSize() = default;
};

} // namespace Wexel::Graphics
