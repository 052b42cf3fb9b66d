#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

#include <functional>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;

// Skin elements handled by a library above the skin engine: the data-bound widgets handle
// IMAGE_PARAM_KNOB and their other elements in their own code, and whoever owns the skin widget
// (the plug-in editor, a test) hands their extension to it with CGUISkinWidget::AddExtension.
// Each element's start handler gets the elements handler, through which it reaches everything the
// built-in elements use: the current state and containers (GetState, GetLightParent,
// GetNativeParent, GetCurrentLayoutCell, the current font and text colour), the parser, the model
// factory and its objects dictionary, the resources manager, the skin UI, the message log, and the
// adding and binding operations (AddLightWidget, AddWidget, Bind...). An element added here
// replaces a built-in element of the same name, and a later extension an earlier one.
class CSkinUIExtension {
public:
    using Attributes = Containers::IConstNamedAttributes;
    // Log an error and answer false when the element is wrong: the skin's load then fails.
    using StartHandler = std::function<bool(CSkinUIElementsHandler &, const Attributes &)>;
    using EndHandler = std::function<bool(CSkinUIElementsHandler &)>;

    struct CElement {
        std::string name;
        StartHandler start;
        // Null: the element has no end handler (it pushes nothing).
        EndHandler end;
        // The attributes whose values the pre-parse marks as model identifiers the skin uses
        // ("param_id"; a ';'-separated list as in "requires"): the model part creates only the
        // objects used.
        std::vector<std::string> usedIds;
    };

    // The end handler of widget elements: it pops what the widget-adding operations and
    // PushTextAttributes pushed (CSkinUIElementsHandler::EndElement).
    static EndHandler WidgetEnd();

    void AddElement(const char *name, StartHandler start, std::vector<std::string> usedIds = {},
                    EndHandler end = WidgetEnd());
    const std::vector<CElement> &GetElements() const { return m_elements; }

private:
    std::vector<CElement> m_elements;
};

} // namespace Wexel::AppEngine
