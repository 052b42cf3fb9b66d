#pragma once

namespace Wexel::Core {

// Something that recomputes its state from its sources when asked: the target of the commands
// that bindings and widget states add to the events they follow.
class IUpdate {
public:
    virtual void Update() = 0;
    virtual ~IUpdate() = default;
};

} // namespace Wexel::Core
