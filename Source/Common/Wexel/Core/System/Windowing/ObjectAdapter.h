#pragma once

namespace Wexel::GUI {

// An adapter between a framework object and a native one, which can be cut loose from the native
// side before it is deleted.
class IObjectAdapter {
public:
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() = default;
};

} // namespace Wexel::GUI
