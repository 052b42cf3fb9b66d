#pragma once

namespace Wexel::GUI {

class INativeEvent;

// The native default processing of a window or widget's messages.
class IWindowProc {
public:
    // Runs the default processing of the message and stores its result in the event.
    virtual void CallDefaultProc(const INativeEvent &event) = 0;
    virtual ~IWindowProc() = default;
};

} // namespace Wexel::GUI
