#pragma once

#include <map>
#include <vector>

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;

// What the start of each open element of the skin drawing extensions pushed on its elements
// handler, so that its end pops exactly that: an element that stops early (no script engine, a
// refused attribute) pushed less than one that went through, and popping the full set would take
// its parent's entries and put the following siblings into the wrong container. Open elements of
// several handlers (a skin and its sub-skins) are kept apart. GUI thread only.
class CElementPushes {
public:
    enum EPush {
        // The text attributes, the widget's layout cell and its container (EndElement pops them).
        kWidget = 1,
        // The 3-D container of a view or a 3-D object.
        k3DContainer = 2,
    };

    // A new open element of the handler, having pushed nothing yet.
    void Begin(CSkinUIElementsHandler &handler);
    // The innermost open element of the handler pushed that.
    void Pushed(CSkinUIElementsHandler &handler, EPush push);
    // Closes the innermost open element of the handler and gives what it pushed (0 when none is
    // open).
    int End(CSkinUIElementsHandler &handler);

private:
    std::map<CSkinUIElementsHandler *, std::vector<int>> m_open;
};

} // namespace Wexel::AppEngine
