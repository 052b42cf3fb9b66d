/*
 * Lets a skin read, and where allowed write, the live state of widgets, windows and layout cells
 * by name. Each kind of object has a table of rows, built on first use and kept from then on; a
 * row joins a name suffix and a record of type and range to functions that read, write or report
 * changes. The rows hold no object but receive it as an argument, so one table serves every object
 * of its kind. The Expose functions hand an object, the element's attributes and the matching
 * table to ExposeProperties. The window title, being a string, takes its own path to the model.
 */
#include "Wexel/SkinEngine/UI/SkinUIWidgetProperties.h"

#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"
#include "Wexel/SkinEngine/UI/WindowController.h"

#include <limits>

namespace Wexel::AppEngine {

namespace {

using GUI::IWidgetBase;
using Layout::CGroupLayoutCell;
using Layout::IGroupLayoutCell;
using Layout::ILayoutOptions;

// The upper bound of the pixel values, 2147483647. A double holds it exactly, so the range check
// loses nothing to rounding.
constexpr double kLargest = std::numeric_limits<int>::max();
// The type codes of the records. They must agree with the value type of the row: in the tables
// below bool rows use kBoolean, int rows kInteger and float rows kReal.
constexpr int kBoolean = 0, kInteger = 1, kReal = 2;

// The pixel sizes and positions: whole numbers shown as such.
CPropertyRecord Pixels(const char *name, double minimum) {
    // The order is label, type, minimum, maximum. The label is separate from the suffix given to
    // the row, which is the part of the name a skin uses.
    CPropertyRecord record{name, kInteger, minimum, kLargest};
    record.numberFormat = true;
    return record;
}

// The texts are separated by semicolons and stand for the values from 0 up, so there must be one
// more text than the maximum: "left;center;right" goes with 2, "Off;On" with 1. Adding a text
// means raising the maximum as well.
CPropertyRecord Texts(const char *name, int type, double maximum, const char *texts) {
    CPropertyRecord record{name, type, 0, maximum};
    record.valueTexts = texts;
    return record;
}

// A pixel value between -100 and 100 whose record also names two attributes for the bounds, such
// as "min_h_margin" and "max_h_margin". Spacing uses it too.
CPropertyRecord Margin(const char *name, const char *minimumAttribute, const char *maximumAttribute) {
    CPropertyRecord record = Pixels(name, -100);
    // Replaces the kLargest that Pixels has put there.
    record.maximum = 100;
    record.minimumAttribute = minimumAttribute;
    record.maximumAttribute = maximumAttribute;
    return record;
}

// GetSize fills an argument instead of returning the size. This and the small functions after it
// give the cell's methods the common signatures that SizeMember takes as function pointers.
Core::C2DSize CurrentSize(const IGroupLayoutCell &cell) {
    Core::C2DSize size;
    cell.GetSize(size);
    return size;
}
Core::C2DSize MinimumSize(const IGroupLayoutCell &cell) {
    return cell.GetMinSize();
}
Core::C2DSize MaximumSize(const IGroupLayoutCell &cell) {
    return cell.GetMaxSize();
}
// SetWidth takes a whole size. SizeMember passes the current one with just the width replaced, so
// the height in it is the one the cell already had.
void FixWidth(IGroupLayoutCell &cell, const Core::C2DSize &size) {
    cell.SetWidth(size);
}
void FixHeight(IGroupLayoutCell &cell, const Core::C2DSize &size) {
    cell.SetHeight(size);
}
void SetMinimumSize(IGroupLayoutCell &cell, const Core::C2DSize &size) {
    cell.SetMinSize(size);
}
void SetMaximumSize(IGroupLayoutCell &cell, const Core::C2DSize &size) {
    cell.SetMaxSize(size);
}
// Width and height share this one event, so a change of the height also signals the width
// property, and the other way round.
Core::IEventProvider *SizeChanged(IGroupLayoutCell &cell) {
    return &cell.GetSizeChangedEvent();
}

// One member of a size of the cell: a write reads the size, replaces the member and writes the
// whole size back.
TPropertyRow<IGroupLayoutCell> SizeMember(const char *suffix, const CPropertyRecord &record,
                                          Core::C2DSize (*get)(const IGroupLayoutCell &),
                                          void (*set)(IGroupLayoutCell &, const Core::C2DSize &),
                                          int Core::C2DSize::*member,
                                          Core::IEventProvider *(*changed)(IGroupLayoutCell &) = nullptr) {
    // The lambdas are stored in a static table and outlive this call, so they capture the function
    // pointers and the member pointer by value; captured by reference they would dangle.
    return WritableProperty<IGroupLayoutCell, int>(
        suffix, record, [get, member](IGroupLayoutCell &cell) { return get(cell).*member; },
        [get, set, member](IGroupLayoutCell &cell, int value) {
            // The size is read again at each write, so the other dimension is the one in force at
            // that moment. Writing 300 to the width of a 200 by 50 cell passes 300 by 50 to the
            // setter; for "min_width" the same steps run on the minimum size.
            Core::C2DSize size = get(cell);
            size.*member = value;
            set(cell, size);
        },
        changed);
}

// The table is made on the first call and returned by reference, so it must stay the same for all
// widgets; anything particular to one widget belongs in the attributes, not in a row. "mouse_over"
// has no setter because it reports where the pointer is.
const std::vector<TPropertyRow<IWidgetBase>> &WidgetRows() {
    static const std::vector<TPropertyRow<IWidgetBase>> rows = {
        ReadOnlyProperty<IWidgetBase, bool>(
            "mouse_over", {nullptr, kBoolean, 0, 1}, [](IWidgetBase &widget) { return widget.IsMouseInside(); },
            [](IWidgetBase &widget) { return &widget.GetMouseInsideChangedEvent(); }),
        WritableProperty<IWidgetBase, bool>(
            "focus", {nullptr, kBoolean, 0, 1}, [](IWidgetBase &widget) { return widget.HasFocus(); },
            [](IWidgetBase &widget, bool focus) { widget.SetFocus(focus); },
            [](IWidgetBase &widget) { return &widget.GetFocusChangedEvent(); }),
        WritableProperty<IWidgetBase, float>(
            "opacity", {nullptr, kReal, 0, 1}, [](IWidgetBase &widget) { return widget.GetOpacity(); },
            [](IWidgetBase &widget, float opacity) { widget.SetOpacity(opacity); },
            [](IWidgetBase &widget) { return &widget.GetOpacityChangedEvent(); }),
    };
    return rows;
}

// The same "focus" and "opacity" as for widgets, repeated because a row is typed by the class its
// functions receive, here IWindow.
const std::vector<TPropertyRow<GUI::IWindow>> &WindowRows() {
    using Window = GUI::IWindow;
    static const std::vector<TPropertyRow<Window>> rows = {
        WritableProperty<Window, bool>(
            "focus", {nullptr, kBoolean, 0, 1}, [](Window &window) { return window.HasFocus(); },
            [](Window &window, bool focus) { window.SetFocus(focus); },
            [](Window &window) { return &window.GetFocusChangedEvent(); }),
        WritableProperty<Window, float>(
            "opacity", {nullptr, kReal, 0, 1}, [](Window &window) { return window.GetOpacity(); },
            [](Window &window, float opacity) { window.SetOpacity(opacity); },
            [](Window &window) { return &window.GetOpacityChangedEvent(); }),
    };
    return rows;
}

// These rows act on the controller and not on the window, since showing may first have to make the
// window. "modal" is given no change event, so this row does not signal a change made elsewhere.
const std::vector<TPropertyRow<CWindowController>> &WindowControllerRows() {
    using Controller = CWindowController;
    static const std::vector<TPropertyRow<Controller>> rows = {
        // Showing makes the window on first use, and centres it as its position attributes asked.
        WritableProperty<Controller, bool>(
            "visible", {nullptr, kBoolean, 0, 1}, [](Controller &controller) { return controller.IsVisible(); },
            [](Controller &controller, bool visible) { controller.SetVisible(visible); },
            [](Controller &controller) { return &controller.GetWindow()->GetShowChangedEvent(); }),
        WritableProperty<Controller, bool>(
            "modal", {nullptr, kBoolean, 0, 1}, [](Controller &controller) { return controller.IsModal(); },
            [](Controller &controller, bool modal) { controller.SetModal(modal); }),
    };
    return rows;
}

// Neither coordinate has a change event, so a window that moves is not signalled through these
// rows. The range starts at 0, so it leaves out negative coordinates.
const std::vector<TPropertyRow<GUI::IWindow>> &WindowPositionRows() {
    using Window = GUI::IWindow;
    static const std::vector<TPropertyRow<Window>> rows = {
        WritableProperty<Window, int>(
            "h_position", Pixels("H Position", 0), [](Window &window) { return window.GetPosition().x; },
            [](Window &window, int x) {
                // The position is set as a whole, so the current one is read first to keep the
                // other coordinate: writing 250 to a window at (100, 40) moves it to (250, 40).
                Core::C2DPoint position = window.GetPosition();
                position.x = x;
                window.SetPosition(position);
            }),
        WritableProperty<Window, int>(
            "v_position", Pixels("V Position", 0), [](Window &window) { return window.GetPosition().y; },
            [](Window &window, int y) {
                // Here it is x that has to survive the write.
                Core::C2DPoint position = window.GetPosition();
                position.y = y;
                window.SetPosition(position);
            }),
    };
    return rows;
}

// The window's title, the one string property: the text read is the window's, not the writer's.
bool ExposeWindowTitle(CSkinModelFactory &factory, GUI::IWindow &window,
                       const Containers::IConstNamedAttributes &attributes) {
    // An empty name means there is no title property to make for this window. That counts as
    // success, because false is kept for a name the model refused.
    const std::string name = ExposedName(factory, attributes, "title");
    if (name.empty())
        return true;
    using Title = DataModel::TCaptureStringWrapper<GUI::IWindow>;
    // The wrapper starts with the window's present title, then reads and writes through the window
    // pointer it is given, so it must not be used once the window is gone.
    auto *title = DataModel::CreateCaptureValueWrapper<Title>(
        DataModel::Objects::CStringInfo(name.c_str(), "", window.GetTitle()), &window,
        [](GUI::IWindow &owner) { return owner.GetTitle(); },
        [](GUI::IWindow &owner, const char *text) { owner.SetTitle(text); }, Title::Gesture(), Title::Gesture(),
        nullptr, nullptr, nullptr);
    ISkinModel &model = factory.GetOwnModel();
    if (model.AddStringWrapper(name.c_str(), title, factory.GetUsedNames(), 1))
        return true;
    // By now the wrapper exists and refers to the window although the model did not accept it, so
    // it is handed to AddDisconnect before the failure is reported.
    model.AddDisconnect(*title, false);
    return false;
}

// Sizes and positions carry change events; margins, alignments, display, limits and offsets do
// not. Minimum and maximum sizes accept -1, one below the lowest actual size. Positions can only
// be read, while the offsets can be written. Both position rows use the same event, so a move
// along one axis signals both.
const std::vector<TPropertyRow<IGroupLayoutCell>> &LayoutCellRows() {
    using Cell = IGroupLayoutCell;
    static const std::vector<TPropertyRow<Cell>> rows = {
        WritableProperty<Cell, int>(
            "h_margin", Margin("H Margin", "min_h_margin", "max_h_margin"),
            [](Cell &cell) { return cell.GetHMargin(); }, [](Cell &cell, int margin) { cell.SetHMargin(margin); }),
        WritableProperty<Cell, int>(
            "v_margin", Margin("V Margin", "min_v_margin", "max_v_margin"),
            [](Cell &cell) { return cell.GetVMargin(); }, [](Cell &cell, int margin) { cell.SetVMargin(margin); }),
        WritableProperty<Cell, int>(
            "internal_h_align", Texts("Internal H-Align", kInteger, 2, "left;center;right"),
            [](Cell &cell) { return cell.GetInternalHAlign(); },
            [](Cell &cell, int align) { cell.SetInternalHAlign(align); }),
        WritableProperty<Cell, int>(
            "internal_v_align", Texts("Internal V-Align", kInteger, 2, "top;center;bottom"),
            [](Cell &cell) { return cell.GetInternalVAlign(); },
            [](Cell &cell, int align) { cell.SetInternalVAlign(align); }),
        WritableProperty<Cell, bool>(
            "display", Texts("Display", kBoolean, 1, "false;true"), [](Cell &cell) { return cell.GetDisplay(); },
            [](Cell &cell, bool display) { cell.SetDisplay(display); }),
        // Writing a width or a height fixes that dimension; the other stays as it is.
        SizeMember("width", Pixels("Width", 0), CurrentSize, FixWidth, &Core::C2DSize::width, SizeChanged),
        SizeMember("height", Pixels("Height", 0), CurrentSize, FixHeight, &Core::C2DSize::height, SizeChanged),
        SizeMember("min_width", Pixels("Min Width", -1), MinimumSize, SetMinimumSize, &Core::C2DSize::width),
        SizeMember("min_height", Pixels("Min Height", -1), MinimumSize, SetMinimumSize, &Core::C2DSize::height),
        SizeMember("max_width", Pixels("Max Width", -1), MaximumSize, SetMaximumSize, &Core::C2DSize::width),
        SizeMember("max_height", Pixels("Max Height", -1), MaximumSize, SetMaximumSize, &Core::C2DSize::height),
        ReadOnlyProperty<Cell, int>(
            "h_position", Pixels("H Position", 0), [](Cell &cell) { return cell.GetPosition().x; },
            [](Cell &cell) { return &cell.GetPositionChangedEvent(); }),
        ReadOnlyProperty<Cell, int>(
            "v_position", Pixels("V Position", 0), [](Cell &cell) { return cell.GetPosition().y; },
            [](Cell &cell) { return &cell.GetPositionChangedEvent(); }),
        WritableProperty<Cell, int>(
            "h_offset",
            [] {
                // The record needs one more field than Pixels sets, so a lambda called on the spot
                // builds it inside the initializer list.
                CPropertyRecord record = Pixels("Horizontal Offset", 0);
                record.zeroDefault = true;
                return record;
            }(),
            [](Cell &cell) { return cell.GetOffset().x; },
            [](Cell &cell, int x) {
                // Read, change, write back, as for the sizes: writing 20 to an offset of (5, 8)
                // gives (20, 8).
                Core::C2DVector offset = cell.GetOffset();
                offset.x = x;
                cell.SetOffset(offset);
            }),
        WritableProperty<Cell, int>(
            "v_offset",
            [] {
                CPropertyRecord record = Pixels("Vertical Offset", 0);
                record.zeroDefault = true;
                return record;
            }(),
            [](Cell &cell) { return cell.GetOffset().y; },
            [](Cell &cell, int y) {
                // The x part is carried over unchanged.
                Core::C2DVector offset = cell.GetOffset();
                offset.y = y;
                cell.SetOffset(offset);
            }),
    };
    return rows;
}

// These rows need CGroupLayoutCell itself, because they concern how a cell arranges its children.
// The numbers of "layout_type" follow the order of its texts, 0 for horizontal, 1 for vertical and
// 2 for stack, and are passed to SetLayoutType as they are, so the texts and the layout types must
// keep the same order.
const std::vector<TPropertyRow<CGroupLayoutCell>> &GroupCellRows() {
    using Cell = CGroupLayoutCell;
    static const std::vector<TPropertyRow<Cell>> rows = {
        WritableProperty<Cell, int>(
            "layout_type", Texts("Layout", kInteger, 2, "horizontal;vertical;stack"),
            [](Cell &cell) { return cell.GetLayoutType(); }, [](Cell &cell, int type) { cell.SetLayoutType(type); }),
        WritableProperty<Cell, int>(
            "spacing", Margin("Spacing", "min_spacing", "max_spacing"), [](Cell &cell) { return cell.GetSpacing(); },
            [](Cell &cell, int spacing) { cell.SetSpacing(spacing); }),
        WritableProperty<Cell, bool>(
            "reflow", Texts("Reflow", kBoolean, 1, "Off;On"), [](Cell &cell) { return cell.GetReflow(); },
            [](Cell &cell, bool reflow) { cell.SetReflow(reflow); }),
    };
    return rows;
}

// These alignments place a cell within its parent, unlike the internal ones of LayoutCellRows,
// which is why they act on the layout options and not on the cell.
const std::vector<TPropertyRow<ILayoutOptions>> &LayoutOptionsRows() {
    using Options = ILayoutOptions;
    static const std::vector<TPropertyRow<Options>> rows = {
        WritableProperty<Options, int>(
            "h_align", Texts("H Align", kInteger, 2, "left;center;right"),
            [](Options &options) { return options.GetHAlign(); },
            [](Options &options, int align) { options.SetHAlign(align); }),
        WritableProperty<Options, int>(
            "v_align", Texts("V Align", kInteger, 2, "top;center;bottom"),
            [](Options &options) { return options.GetVAlign(); },
            [](Options &options, int align) { options.SetVAlign(align); }),
        WritableProperty<Options, float>(
            "flex",
            [] {
                // Built by hand because Pixels would make it an integer with no practical upper
                // bound, whereas flex is a fraction between 0 and 100.
                CPropertyRecord record{"Flex", kReal, 0, 100};
                record.numberFormat = true;
                return record;
            }(),
            [](Options &options) { return options.GetFlex(); },
            [](Options &options, float flex) { options.SetFlex(flex); }),
    };
    return rows;
}

// A template because the light and the native cell are handled as separate types; all it asks of a
// cell is IsWidgetShown and SetWidgetShown. Each instantiation has its own static table.
template <class Cell> const std::vector<TPropertyRow<Cell>> &VisibilityRows() {
    static const std::vector<TPropertyRow<Cell>> rows = {
        WritableProperty<Cell, bool>(
            "visible", Texts(nullptr, kBoolean, 1, "Hide;Show"), [](Cell &cell) { return cell.IsWidgetShown(); },
            [](Cell &cell, bool shown) { cell.SetWidgetShown(shown); }),
    };
    return rows;
}

} // namespace

// Both the light and the native path of the elements handler end here, which is possible because
// the rows use nothing beyond IWidgetBase.
bool ExposeWidgetProperties(CSkinModelFactory &factory, IWidgetBase &widget,
                            const Containers::IConstNamedAttributes &attributes) {
    return ExposeProperties(factory, widget, attributes, WidgetRows(), true);
}

bool ExposeWindowProperties(CSkinModelFactory &factory, GUI::IWindow &window, CWindowController &controller,
                            const Containers::IConstNamedAttributes &attributes) {
    // The steps run from left to right and the first refusal skips the rest: if the name of the
    // title is taken, the positions are not exposed. What earlier steps have added is not taken
    // back here. The window and its controller are walked separately because each table is typed
    // by its own class.
    return ExposeProperties(factory, window, attributes, WindowRows(), true) &&
           ExposeProperties(factory, controller, attributes, WindowControllerRows(), true) &&
           ExposeWindowTitle(factory, window, attributes) &&
           ExposeProperties(factory, window, attributes, WindowPositionRows(), true);
}

// Covers what any layout cell has. A group cell needs ExposeGroupCellProperties as well for its
// layout type, spacing and reflow.
bool ExposeLayoutCellProperties(CSkinModelFactory &factory, IGroupLayoutCell &cell,
                                const Containers::IConstNamedAttributes &attributes) {
    return ExposeProperties(factory, cell, attributes, LayoutCellRows(), true);
}

// Adds only the group's own properties; the margins and sizes of the same cell are not repeated in
// this table.
bool ExposeGroupCellProperties(CSkinModelFactory &factory, CGroupLayoutCell &cell,
                               const Containers::IConstNamedAttributes &attributes) {
    return ExposeProperties(factory, cell, attributes, GroupCellRows(), true);
}

// Takes the options and not the cell, so the caller must pass the ones that belong to the cell
// being described.
bool ExposeLayoutOptionsProperties(CSkinModelFactory &factory, ILayoutOptions &options,
                                   const Containers::IConstNamedAttributes &attributes) {
    return ExposeProperties(factory, options, attributes, LayoutOptionsRows(), true);
}

// The overload is picked by the static type of the cell, so the caller must hold the concrete cell
// class and not just the IGroupLayoutCell interface.
bool ExposeWidgetVisibility(CSkinModelFactory &factory, GUI::CLightWidgetLayoutCell &cell,
                            const Containers::IConstNamedAttributes &attributes) {
    return ExposeProperties(factory, cell, attributes, VisibilityRows<GUI::CLightWidgetLayoutCell>(), true);
}

// The native counterpart, with the same suffix and texts but a table of its own.
bool ExposeWidgetVisibility(CSkinModelFactory &factory, GUI::CWidgetLayoutCell &cell,
                            const Containers::IConstNamedAttributes &attributes) {
    return ExposeProperties(factory, cell, attributes, VisibilityRows<GUI::CWidgetLayoutCell>(), true);
}

} // namespace Wexel::AppEngine
