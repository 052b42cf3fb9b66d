#pragma once

namespace Wexel::Core {
class IEventProvider;
struct C2DSize;
} // namespace Wexel::Core

namespace Wexel::Graphics {

// The reading half of something with a size in pixels (a drawable, an editor, a window), with an
// event notified when the size changes.
class IConst2DSize {
public:
    virtual void GetSize(Core::C2DSize &size) const = 0;
    virtual Core::IEventProvider &GetSizeChangedEvent() = 0;
    virtual ~IConst2DSize() = default;
};

// The writing half.
class I2DSize {
public:
    virtual void SetSize(const Core::C2DSize &size) = 0;
    virtual ~I2DSize() = default;
};

} // namespace Wexel::Graphics
