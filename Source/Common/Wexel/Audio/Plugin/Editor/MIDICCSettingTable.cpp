/*
 * Builds the heading and the rows of a MIDI CC settings table, cell by cell, into a layout table
 * supplied by the caller. Cells are placed purely by the order in which they are added, so the
 * heading, the rows and the column count have to agree on the same sequence. Native controls are
 * owned here, while texts and value controls are handed to the root light widget and only
 * remembered, so that clearing can take them out again. Response lists are remembered as well,
 * because their height has to be set once more after the layout has been placed.
 */
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingTable.h"

#include "Wexel/DataModel/GUIWidgets/GUIParamTextWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/TableLayoutCell.h"
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

namespace Wexel::Audio::Plugin {

namespace {

// Has to match the range of the curve parameter, which ends at CMIDICCSetting::kCurveCount - 1,
// for each curve to have a name in the list.
constexpr int CurveCount = 13;
const char *const CurveDisplayNames[CurveCount] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear",
                                                   "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};

const Core::C2DSize CheckBoxSize(16, 20);
const Core::C2DSize EditBoxSize(30, 20);
const Core::C2DSize LearnButtonSize(60, 25);
const Core::C2DSize ResponseListSize(72, 22);
// The list's height when dropped: all thirteen names.
constexpr int ResponseListDroppedHeight = 220;
constexpr int ValueControlWidth = 70;
constexpr int ValueControlDragRange = 100;

Layout::CLayoutOptions LeftCentredInTable() {
    Layout::CLayoutOptions options;
    options.SetHAlign(0);
    return options;
}

} // namespace

// An output reads the names from the end: position 0 gives "Fast 5" for an input but index 13 - 1
// - 0 = 12, "Slow 5", for an output. Position 6 is "Linear" both ways. A position outside 0 to 12
// gives null.
const char *GetCurveDisplayName(int position, bool isOutput) {
    if (position < 0 || position >= CurveCount)
        return nullptr;
    return CurveDisplayNames[isOutput ? CurveCount - 1 - position : position];
}

// Both fonts start from the default font's description but are separate objects, so making one
// bold leaves the other and the default font as they are.
CMIDICCSettingTable::CMIDICCSettingTable(GUI::IWidget &host, GUI::ILightWidget &texts, bool isOutput, bool withNames)
    : m_host(host), m_texts(texts), m_isOutput(isOutput), m_withNames(withNames) {
    Graphics::IFont &system = Graphics::GetDefaultFont();
    m_bold = std::make_unique<Graphics::CSharedFont>(Graphics::GetFontManager(), system.GetDescription());
    m_bold->GetDescription().SetWeight(700);
    m_plain = std::make_unique<Graphics::CSharedFont>(Graphics::GetFontManager(), system.GetDescription());
}

// The root light widget is not owned here and may live on, so the texts have to be taken out of it
// explicitly. It must therefore still exist at this point.
CMIDICCSettingTable::~CMIDICCSettingTable() {
    Clear();
}

const Graphics::IFont &CMIDICCSettingTable::GetBoldFont() const {
    return *m_bold;
}

const Graphics::IFont &CMIDICCSettingTable::GetPlainFont() const {
    return *m_plain;
}

// Without names an input row has nine cells: MIDI, channel, controller, learn, two empty ones,
// response, minimum and maximum. An output adds automation, and the names add two, so an output
// page has 12 columns and an input page 11.
int CMIDICCSettingTable::GetColumnCount() const {
    return (m_withNames ? 2 : 0) + (m_isOutput ? 10 : 9);
}

void CMIDICCSettingTable::OpenListsFully() {
    for (GUI::CWidget *list : m_lists)
        list->SetSize(Core::C2DSize(ResponseListSize.width, ResponseListDroppedHeight));
}

void CMIDICCSettingTable::Clear() {
    // These pointers refer to widgets in m_controls, so they are dropped before the widgets are
    // destroyed.
    m_lists.clear();
    m_controls.clear();
    // A light widget is deleted only if the root reports that it was still its child. Otherwise it
    // is left alone, which avoids deleting it twice.
    for (GUI::ILightWidget *light : m_lights)
        if (m_texts.RemoveChild(light))
            delete light;
    m_lights.clear();
}

// The label goes to the root light widget and is also noted in m_lights, without which Clear could
// not find it.
GUI::ILightWidget *CMIDICCSettingTable::AddText(const char *text, const Graphics::IFont &font) {
    auto *label = new GUI::LightWidgets::CTextLightWidget(true);
    label->GetTextDrawer().SetFont(font);
    label->GetTextDrawer().SetAutoSize(true);
    label->GetTextValue().SetValue(text);
    m_texts.AddChild(label, true);
    m_lights.push_back(label);
    return label;
}

// A group without children still occupies its column. Leaving the cell out would move the rest of
// the row one column to the left.
void CMIDICCSettingTable::AddEmpty(Layout::CTableLayoutCell &table) {
    table.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
}

void CMIDICCSettingTable::AddLight(Layout::CTableLayoutCell &table, GUI::ILightWidget &widget) {
    table.AddCell(new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical), LeftCentredInTable(), 1);
}

void CMIDICCSettingTable::AddTwoLines(Layout::CTableLayoutCell &table, const char *top, const char *bottom,
                                      bool bottomBold) {
    auto *column = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    // The elements of a braced list are evaluated from left to right, so the top label is created,
    // and added to the root, before the bottom one.
    for (GUI::ILightWidget *line : {AddText(top, *m_bold), AddText(bottom, bottomBold ? *m_bold : *m_plain)})
        column->AddCell(new GUI::CLightWidgetLayoutCell(line, 0, 0, 0, Layout::kVertical), LeftCentredInTable(), 1);
    table.AddCell(column, LeftCentredInTable(), 1);
}

// Adds its cells in the same order as AddRow; a column added to or removed from one has to change
// in the other and in GetColumnCount.
void CMIDICCSettingTable::AddHeaderRow(Layout::CTableLayoutCell &table) {
    table.AddRow(Layout::CTableRowOptions());
    if (m_withNames) {
        AddLight(table, *AddText("Parameter Name", *m_bold));
        AddEmpty(table);
    }
    if (m_isOutput)
        AddTwoLines(table, "Enable", "Autom.", true);
    AddTwoLines(table, "Enable", "MIDI", true);
    AddTwoLines(table, "Channel", m_isOutput ? "(1-16)" : "(0-16)", false);
    AddTwoLines(table, "CC", "(0-127)", false);
    // These stand above the learn button and the two empty columns that follow it in each row.
    for (int i = 0; i < 3; ++i)
        AddEmpty(table);
    AddTwoLines(table, "Control", "Response", true);
    AddTwoLines(table, "Control", "Min", true);
    AddTwoLines(table, "Control", "Max", true);
}

// Takes ownership of the widget; the layout cell only refers to it. The cell is returned so that
// the caller can override the size it takes in the layout, as the response list does.
GUI::CWidgetLayoutCell &CMIDICCSettingTable::AddNative(Layout::CTableLayoutCell &table, GUI::CWidget *widget) {
    m_controls.emplace_back(widget);
    widget->CreateChildObject(m_host);
    auto *cell = new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kVertical);
    table.AddCell(cell, LeftCentredInTable(), 1);
    return *cell;
}

// With a caption the box looks and works like a button that stays pressed, which is used for
// "Learn"; with null it is an ordinary tick box.
Core::IEnable *CMIDICCSettingTable::AddCheckBox(Layout::CTableLayoutCell &table, DataModel::Objects::ICaptureParam &param,
                                                const char *pushCaption) {
    auto *box = new DataModel::GUIWidgets::CGUISysParamCheckBox(param);
    if (pushCaption) {
        box->SetPushLike(true);
        box->SetText(pushCaption);
    }
    box->SetSize(pushCaption ? LearnButtonSize : CheckBoxSize);
    AddNative(table, box);
    return box;
}

Core::IEnable *CMIDICCSettingTable::AddEditBox(Layout::CTableLayoutCell &table, DataModel::Objects::ICaptureParam &param) {
    auto *box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(param);
    box->GetTextControl().GetConverter().SetContent("{value}");
    // No decimals are shown, as the edited values are whole numbers: channel 10 reads "10".
    box->GetTextControl().GetConverter().SetFormat("%.0f");
    box->SetFont(*m_plain);
    box->SetSize(EditBoxSize);
    AddNative(table, box);
    return box;
}

Core::IEnable *CMIDICCSettingTable::AddResponseList(Layout::CTableLayoutCell &table,
                                                    DataModel::Objects::ICaptureParam &param) {
    auto *list = new DataModel::GUIWidgets::CGUISysParamDropDownList(param, false);
    list->SetFont(*m_plain);
    list->SetSize(Core::C2DSize(ResponseListSize.width, ResponseListDroppedHeight));
    // The list is created at its open height of 220, but its cell is fixed at 22, so the row is
    // only as high as the closed list.
    AddNative(table, list).SetExplicitSize(ResponseListSize);
    // Reserves room for 13 entries at 8 apiece, 104 in all; the longest names have six characters.
    list->InitStorage(CurveCount, 8 * CurveCount);
    // The position in the list is the curve number itself, so all positions must be filled in
    // order. For an output only the names are reversed, not the values.
    for (int position = 0; position < CurveCount; ++position)
        list->AddString(GetCurveDisplayName(position, m_isOutput));
    list->InvalidateAll();
    m_lists.push_back(list);
    return list;
}

// Unlike the other controls this is a light widget, so it joins the texts in the root and in
// m_lights instead of going through AddNative.
Core::IEnable *CMIDICCSettingTable::AddValueControl(Layout::CTableLayoutCell &table,
                                                    DataModel::Objects::ICaptureParam &param) {
    auto *control = new DataModel::GUIWidgets::CGUIParamTextControl(param, true);
    const char *unit = param.GetInfo().GetUnit();
    DataModel::Objects::CParamDataToText &converter = control->GetTextViewer().GetConverter();
    // The unit and the space before it are left out when the unit is null or empty, so that no
    // trailing space is shown.
    converter.SetContent(unit && *unit ? "{text_value} {unit}" : "{text_value}");
    converter.SetValueSuffix(true);
    control->SetPixelRange(ValueControlDragRange);
    Graphics::CTextDrawer &drawer = control->GetTextGraphics().GetTextDrawer();
    drawer.SetFont(*m_plain);
    // The width stays fixed and the height follows the font, which is why the size is read back
    // below and only its width replaced.
    drawer.SetAutoWidthAndHeight(false, true);
    Core::C2DSize size;
    control->GetGraphics().GetSize(size);
    control->GetGraphics().SetSize(Core::C2DSize(ValueControlWidth, size.height));
    GUI::CCursor cursor(GUI::GetSystemCursorHandle(GUI::CursorSizeNS), false);
    control->SetCursor(&cursor);
    m_texts.AddChild(control, true);
    m_lights.push_back(control);
    AddLight(table, *control);
    return control;
}

// Null parameters add an empty cell but no entry to the result, so an index into it is not a
// column number. On an output page a parameter's row returns eight controls, the "All Parameters "
// row four.
std::vector<Core::IEnable *> CMIDICCSettingTable::AddRow(Layout::CTableLayoutCell &table, const char *name,
                                                         const Graphics::IFont &nameFont,
                                                         const CMIDICCRowParams &params) {
    std::vector<Core::IEnable *> editable;
    table.AddRow(Layout::CTableRowOptions());
    if (m_withNames) {
        AddLight(table, *AddText(name, nameFont));
        AddEmpty(table);
    }
    const auto add = [&](DataModel::Objects::ICaptureParam *param, auto make) {
        if (param)
            editable.push_back(make(*param));
        else
            AddEmpty(table);
    };
    const auto checkBox = [&](DataModel::Objects::ICaptureParam &param) { return AddCheckBox(table, param, nullptr); };
    const auto editBox = [&](DataModel::Objects::ICaptureParam &param) { return AddEditBox(table, param); };
    // On the input side the column is skipped altogether and not left empty, just as in the
    // heading.
    if (m_isOutput)
        add(params.automation, checkBox);
    add(params.midi, checkBox);
    add(params.channel, editBox);
    add(params.number, editBox);
    add(params.learn, [&](DataModel::Objects::ICaptureParam &param) { return AddCheckBox(table, param, "Learn"); });
    AddEmpty(table);
    AddEmpty(table);
    add(params.curve, [&](DataModel::Objects::ICaptureParam &param) { return AddResponseList(table, param); });
    // Without either value the row simply ends after the response. With only one of them, the
    // other still gets an empty cell, so that the maximum never slides into the minimum's column.
    if (params.min || params.max) {
        add(params.min, [&](DataModel::Objects::ICaptureParam &param) { return AddValueControl(table, param); });
        add(params.max, [&](DataModel::Objects::ICaptureParam &param) { return AddValueControl(table, param); });
    }
    return editable;
}

} // namespace Wexel::Audio::Plugin
