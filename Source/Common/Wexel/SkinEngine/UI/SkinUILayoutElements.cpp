// The layout routines and the layout elements of the elements handler: the layout cell of every
// widget with its attributes and options in its parent, COLUMN, ROW, CELL, LAYER_STACK, TABLE,
// TABLE_ROW, and LOAD_FONT.
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Geometry/Align.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/TableLayoutCell.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeKeywords.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIWidgetProperties.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <windows.h>

#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

// Anything but "row" and "layer_stack", a missing attribute included, gives the vertical layout.
int LayoutTypeOf(const Containers::IConstNamedAttributes &attributes) {
    if (attributes.IsValueEqual("layout_type", "row"))
        return Layout::kHorizontal;
    if (attributes.IsValueEqual("layout_type", "layer_stack"))
        return Layout::kStack;
    return Layout::kVertical;
}

// A missing attribute means centred here, whereas ApplyLayoutOptionsAttributes leaves the
// alignment alone in that case.
int HAlignOf(const Containers::IConstNamedAttributes &attributes, const char *name) {
    return CSkinAttributeReader(attributes).Keyword(name, kHAlignKeywords, Core::Align::kHCenter);
}

int VAlignOf(const Containers::IConstNamedAttributes &attributes, const char *name) {
    return CSkinAttributeReader(attributes).Keyword(name, kVAlignKeywords, Core::Align::kVCenter);
}

} // namespace

Layout::CGroupLayoutCell *CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget *widget,
                                                                              const Attributes &attributes,
                                                                              const Core::C2DSize &size, bool autoWidth,
                                                                              bool autoHeight, bool useSize) {
    // "margin" is the fallback for both directions: margin="8" with h_margin="2" gives 2
    // horizontally and 8 vertically.
    const int margin = attributes.GetIntValue("margin", 0);
    auto *cell = new GUI::CLightWidgetLayoutCell(widget, attributes.GetIntValue("h_margin", margin),
                                                 attributes.GetIntValue("v_margin", margin),
                                                 attributes.GetIntValue("spacing", 0), LayoutTypeOf(attributes));
    Layout::CGroupLayoutCell *made = FinishWidgetCell(cell, attributes, autoWidth, autoHeight, useSize, size);
    // Null reports a failure, not the absence of a cell: by now the cell has been through
    // AddCellToParentLayout and is on the cell stack, so it must not be deleted here.
    return made && ExposeWidgetVisibility(m_modelFactory, *cell, attributes) ? made : nullptr;
}

Layout::CGroupLayoutCell *CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget *widget,
                                                                         const Attributes &attributes,
                                                                         const Core::C2DSize &size, bool autoWidth,
                                                                         bool autoHeight, bool useSize) {
    const int margin = attributes.GetIntValue("margin", 0);
    auto *cell = new GUI::CWidgetLayoutCell(widget, attributes.GetIntValue("h_margin", margin),
                                            attributes.GetIntValue("v_margin", margin),
                                            attributes.GetIntValue("spacing", 0), LayoutTypeOf(attributes));
    // Done before FinishWidgetCell, so that a native widget inside a light one joins the layout
    // with its position reference already set.
    if (GUI::ILightWidget *lightParent = GetLightParent())
        cell->SetPositionReference(lightParent);
    Layout::CGroupLayoutCell *made = FinishWidgetCell(cell, attributes, autoWidth, autoHeight, useSize, size);
    return made && ExposeWidgetVisibility(m_modelFactory, *cell, attributes) ? made : nullptr;
}

Layout::CGroupLayoutCell *CSkinUIElementsHandler::FinishWidgetCell(Layout::CGroupLayoutCell *cell,
                                                                   const Attributes &attributes, bool autoWidth,
                                                                   bool autoHeight, bool useSize,
                                                                   const Core::C2DSize &size) {
    cell->SetAutoWidth(autoWidth);
    cell->SetAutoHeight(autoHeight);
    // One fixed axis is enough to hand over the whole size; the automatic flags set above tell
    // which axis is free. Without useSize the size is ignored even on a fixed axis.
    if ((!autoWidth || !autoHeight) && useSize)
        cell->SetExplicitSize(size);
    // Both calls run before their results are combined. If a failed attribute skipped the second
    // one, nothing would be pushed on the cell stack and the element's end would pop its parent's
    // cell.
    const bool applied = ApplyGroupLayoutAttributes(*cell, attributes);
    const bool added = AddCellToParentLayout(cell, attributes);
    return applied && added ? cell : nullptr;
}

bool CSkinUIElementsHandler::ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell &cell, const Attributes &attributes) {
    const bool result = ApplyLayoutCellAttributes(cell, attributes);
    cell.SetReflow(attributes.IsValueEqual("reflow", "true"));
    return result && ExposeGroupCellProperties(m_modelFactory, cell, attributes);
}

// Takes the interface, so group cells and tables share it. Reflow is set in
// ApplyGroupLayoutAttributes instead, because it applies to group cells only.
bool CSkinUIElementsHandler::ApplyLayoutCellAttributes(Layout::IGroupLayoutCell &cell, const Attributes &attributes) {
    cell.SetInternalAlign({HAlignOf(attributes, "internal_h_align"), VAlignOf(attributes, "internal_v_align")});
    cell.SetDisplay(!attributes.IsValueEqual("display", "false"));
    cell.SetOffset(Core::C2DVector(attributes.GetIntValue("h_offset", 0), attributes.GetIntValue("v_offset", 0)));
    // A missing bound is passed as -1, which keeps it apart from an explicit 0.
    cell.SetMinSize(Core::C2DSize(attributes.GetIntValue("min_width", -1), attributes.GetIntValue("min_height", -1)));
    cell.SetMaxSize(Core::C2DSize(attributes.GetIntValue("max_width", -1), attributes.GetIntValue("max_height", -1)));
    return ExposeLayoutCellProperties(m_modelFactory, cell, attributes);
}

// Puts a cell into the innermost open cell and makes it the current one. Each call pushes exactly
// one entry, even for a null cell or one that is not a group cell, which goes on the stack as
// null, so that the element's end can pop one entry without checking.
bool CSkinUIElementsHandler::AddCellToParentLayout(Layout::ILayoutCell *cell, const Attributes &attributes) {
    Layout::IGroupLayoutCell *parent = GetCurrentLayoutCell();
    bool result = true;
    if (parent) {
        Layout::CLayoutOptions options;
        // The cell is added with default options, and the attributes are then written to the
        // options object that AddCell returns.
        result = ApplyLayoutOptionsAttributes(parent->AddCell(cell, options, 1), attributes);
    }
    // The skin records only its outermost cells: those with no parent and those placed directly in
    // the base state's cell. A ROW in the base cell is recorded, while a COLUMN inside that ROW is
    // left to the ROW.
    if (cell && (!parent || parent == m_baseState.layoutCell))
        m_skinUI.AddLayoutCell(cell);
    if (cell && !parent)
        m_topLevelCells.push_back(cell);
    m_layoutCells.push_back(dynamic_cast<Layout::IGroupLayoutCell *>(cell));
    return result;
}

bool CSkinUIElementsHandler::ApplyLayoutOptionsAttributes(Layout::ILayoutOptions *options,
                                                          const Attributes &attributes) {
    // With no options object there is nothing to set, and that does not count as an error.
    if (!options)
        return true;
    const CSkinAttributeReader reader(attributes);
    int align = 0;
    // Set only when the keyword is found, so an element that gives no alignment keeps what the
    // options already hold.
    if (reader.FindKeyword("h_align", kHAlignKeywords, align))
        options->SetHAlign(align);
    if (reader.FindKeyword("v_align", kVAlignKeywords, align))
        options->SetVAlign(align);
    // Presence is tested first because 0 is a valid position and could not be told from a missing
    // attribute by its value.
    if (attributes.GetValue("h_position"))
        options->SetHPosition(attributes.GetIntValue("h_position", 0));
    if (attributes.GetValue("v_position"))
        options->SetVPosition(attributes.GetIntValue("v_position", 0));
    // Only a fractional length is an option in the parent. A width in pixels belongs to the cell
    // itself, as the explicit size set in BeginGroupCell or BeginTable.
    const CAttributeLength width = reader.Length("width");
    if (width.kind == CAttributeLength::kFraction)
        options->SetWidthFraction(width.fraction);
    const CAttributeLength height = reader.Length("height");
    if (height.kind == CAttributeLength::kFraction)
        options->SetHeightFraction(height.fraction);
    options->SetFlex(attributes.GetFloatValue("flex", 0));
    return ExposeLayoutOptionsProperties(m_modelFactory, *options, attributes);
}

// Layout elements.

bool CSkinUIElementsHandler::BeginGroupCell(const Attributes &attributes, int layoutType) {
    PushTextAttributes(attributes, false);
    const int margin = attributes.GetIntValue("margin", 0);
    // Missing sizes are given to the constructor as 0; they are read again below with -1 as the
    // fallback, to tell a missing size from a given one.
    auto *cell = new Layout::CGroupLayoutCell(attributes.GetIntValue("width", 0), attributes.GetIntValue("height", 0),
                                              attributes.GetIntValue("h_margin", margin),
                                              attributes.GetIntValue("v_margin", margin),
                                              attributes.GetIntValue("spacing", 0), layoutType);
    const bool applied = ApplyGroupLayoutAttributes(*cell, attributes);
    // Comes before the settings for each axis, so that those have the last word. For width="120"
    // and no height, the width is fixed, the height is automatic and the explicit size is (120,
    // -1).
    cell->SetAutoSize(true);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    cell->SetAutoWidth(width == -1);
    cell->SetAutoHeight(height == -1);
    cell->SetExplicitSize(Core::C2DSize(width, height));
    // The cell is added before "applied" is looked at, so it is on the stack for the end handler
    // even when an attribute failed.
    return AddCellToParentLayout(cell, attributes) && applied;
}

bool CSkinUIElementsHandler::BeginColumn(const Attributes &attributes) {
    return BeginGroupCell(attributes, Layout::kVertical);
}

bool CSkinUIElementsHandler::BeginRow(const Attributes &attributes) {
    return BeginGroupCell(attributes, Layout::kHorizontal);
}

// The only one of the group elements that reads "layout_type"; COLUMN, ROW and LAYER_STACK fix
// their direction and ignore it.
bool CSkinUIElementsHandler::BeginCell(const Attributes &attributes) {
    return BeginGroupCell(attributes, LayoutTypeOf(attributes));
}

bool CSkinUIElementsHandler::BeginLayerStack(const Attributes &attributes) {
    return BeginGroupCell(attributes, Layout::kStack);
}

bool CSkinUIElementsHandler::BeginTable(const Attributes &attributes) {
    PushTextAttributes(attributes, false);
    const int margin = attributes.GetIntValue("margin", 0);
    const int spacing = attributes.GetIntValue("spacing", 0);
    // -1 marks a missing value, which then falls back to "spacing": spacing="4" with
    // h_spacing="10" gives 10 between columns and 4 between rows.
    const int hSpacing = attributes.GetIntValue("h_spacing", -1);
    const int vSpacing = attributes.GetIntValue("v_spacing", -1);
    auto *table = new Layout::CTableLayoutCell(
        0, 0, attributes.GetIntValue("h_margin", margin), attributes.GetIntValue("v_margin", margin),
        hSpacing == -1 ? spacing : hSpacing, vSpacing == -1 ? spacing : vSpacing);
    // A table goes on two stacks: this one, for the TABLE_ROW elements inside it, and the cell
    // stack through AddCellToParentLayout. EndTable takes it off both.
    m_tables.push_back(table);
    ApplyLayoutCellAttributes(*table, attributes);
    table->SetAutoSize(true);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    table->SetAutoWidth(width == -1);
    table->SetAutoHeight(height == -1);
    table->SetExplicitSize(Core::C2DSize(width, height));
    return AddCellToParentLayout(table, attributes);
}

bool CSkinUIElementsHandler::EndTable() {
    if (!m_tables.empty())
        m_tables.pop_back();
    PopElementState();
    return true;
}

bool CSkinUIElementsHandler::BeginTableRow(const Attributes &attributes) {
    // Pushed before the check for a table, so the text stacks have grown by the time a misplaced
    // row is reported.
    PushTextAttributes(attributes, false);
    Layout::CTableLayoutCell *table = GetCurrentTable();
    if (!table) {
        Log(Core::IMessageLog::kError, "Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    Layout::CTableRowOptions options;
    // A height is either a fraction or a number of pixels, never both; when it is neither, the
    // options keep their defaults.
    const CAttributeLength height = CSkinAttributeReader(attributes).Length("height");
    if (height.kind == CAttributeLength::kFraction)
        options.heightFraction = height.fraction;
    else if (height.kind == CAttributeLength::kPixels)
        options.height = height.pixels;
    options.flex = attributes.GetFloatValue("flex", 0);
    table->AddRow(options);
    // Rows are recorded only when they go into the base state's table, which was there before this
    // skin's own elements. Rows of tables opened within the skin are not recorded one by one.
    if (table == m_baseState.table)
        if (Layout::ITableLayoutRow *row = table->GetCurrentRow())
            m_skinUI.AddTableRow(row);
    return true;
}

// A row creates no cell of its own, so only the three text stacks are popped. Popping the cell
// stack as well would take away the table while its later rows still need it.
bool CSkinUIElementsHandler::EndTableRow() {
    if (!m_fonts.empty())
        m_fonts.pop_back();
    if (!m_escapements.empty())
        m_escapements.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
    return true;
}

bool CSkinUIElementsHandler::LoadFont(const Attributes &attributes) {
    const std::unique_ptr<char[]> path(m_parser.GetStateImagePath(attributes, "file", nullptr, nullptr));
    // A file the skin may not read is told by the parser; the skin goes on without the font.
    if (!path && attributes.GetValue("file"))
        return true;
    if (!path) {
        Log(Core::IMessageLog::kError, "Cannot load font. \"file\" attribute missing.");
        return false;
    }
    // Removed first, so that loading the same file again, as on a reload, replaces an earlier
    // registration instead of adding another.
    Graphics::RemovePrivateFontFile(path.get());
    const bool loaded = Graphics::AddPrivateFontFile(path.get());
    m_skinUI.AddFontFile(path.get());
    if (!loaded)
        Log(Core::IMessageLog::kError, (std::string("Could not load font ") + path.get()).c_str());
    return loaded;
}

} // namespace Wexel::AppEngine
