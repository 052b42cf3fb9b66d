#pragma once

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::GUI {
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
class IWidgetBase;
class IWindow;
} // namespace Wexel::GUI

namespace Wexel::Layout {
class CGroupLayoutCell;
class IGroupLayoutCell;
class ILayoutOptions;
} // namespace Wexel::Layout

namespace Wexel::AppEngine {

class CSkinModelFactory;
class CWindowController;

// The properties of widgets and layout cells that a skin reaches by name ("<id>.opacity",
// "<id>.width"...), made only for the names the skin refers to. Each answers false when the skin
// model refused a name (it is taken); each walk but the visibility stops at its first refusal.

// "mouse_over" (read-only), "focus" and "opacity" of a native or light widget.
bool ExposeWidgetProperties(CSkinModelFactory &factory, GUI::IWidgetBase &widget,
                            const Containers::IConstNamedAttributes &attributes);
// "focus", "opacity", "visible", "modal", "title" (a string), "h_position" and "v_position" of a
// skin window.
bool ExposeWindowProperties(CSkinModelFactory &factory, GUI::IWindow &window, CWindowController &controller,
                            const Containers::IConstNamedAttributes &attributes);
// Margins, internal alignments, display, size, minimum and maximum sizes, position (read-only)
// and offset of a layout cell.
bool ExposeLayoutCellProperties(CSkinModelFactory &factory, Layout::IGroupLayoutCell &cell,
                                const Containers::IConstNamedAttributes &attributes);
// "layout_type", "spacing" and "reflow" of a group cell.
bool ExposeGroupCellProperties(CSkinModelFactory &factory, Layout::CGroupLayoutCell &cell,
                               const Containers::IConstNamedAttributes &attributes);
// "h_align", "v_align" and "flex" of a cell inside its parent.
bool ExposeLayoutOptionsProperties(CSkinModelFactory &factory, Layout::ILayoutOptions &options,
                                   const Containers::IConstNamedAttributes &attributes);
// "visible" of a widget through its cell: hidden, the widget keeps its place.
bool ExposeWidgetVisibility(CSkinModelFactory &factory, GUI::CLightWidgetLayoutCell &cell,
                            const Containers::IConstNamedAttributes &attributes);
bool ExposeWidgetVisibility(CSkinModelFactory &factory, GUI::CWidgetLayoutCell &cell,
                            const Containers::IConstNamedAttributes &attributes);

} // namespace Wexel::AppEngine
