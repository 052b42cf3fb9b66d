/*
 * Turns the elements of a skin document into layout cells, widgets and the commands that open
 * them, as the parser reports their starts and ends. Starts push fonts, colours, cells and
 * containers on stacks and ends pop them; an empty stack falls back to the base state, which lets
 * a collection item continue where its element stood. Widgets added here are not opened at once: a
 * command is queued on the current open list. EndSkin builds the model, sets the cells' auto
 * layout, runs the queued commands and then the post-open ones, so it has to come after the last
 * element.
 */
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/TableLayoutCell.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"
#include "Wexel/SkinEngine/Script/ScriptBudgets.h"
#include "Wexel/SkinEngine/UI/Actions/BuiltInCustomActions.h"
#include "Wexel/SkinEngine/UI/Actions/SkinShell.h"
#include "Wexel/SkinEngine/UI/CustomWidgetParser.h"
#include "Wexel/SkinEngine/UI/SkinUICollectionItemFactory.h"

namespace Wexel::AppEngine {

namespace {

// Makes the native window of a widget inside its parent when run, and places it right above the
// native widget closed before it, so that the z-order follows the document.
template <class Parent> class TOpenWidgetCommand : public Core::ICommand {
public:
    // The command keeps references, so the widget, its creator side and the parent must still
    // exist when it runs; a widget that goes earlier has to be taken out with RemoveOpenCommand.
    // The previous widget may be null.
    TOpenWidgetCommand(GUI::IWidget &widget, GUI::IChildCreate &creator, Parent &parent, GUI::IWidget *previous)
        : m_widget(widget), m_creator(creator), m_parent(parent), m_previous(previous) {}

    void Execute() override {
        // Placement needs a successful creation and a different widget that has a window already.
        // If the previous one failed to open, the new widget stays where its creation put it.
        if (Create() && m_previous && m_previous != &m_widget && m_previous->IsCreated())
            m_widget.PlaceAbove(m_previous);
    }

private:
    // Specialised for the kind of parent, since a window, a native widget and a light widget each
    // need a different creation call.
    bool Create();

    GUI::IWidget &m_widget;
    GUI::IChildCreate &m_creator;
    Parent &m_parent;
    GUI::IWidget *m_previous;
};

template <> bool TOpenWidgetCommand<GUI::IWindow>::Create() {
    return m_creator.CreateChild(m_parent);
}
template <> bool TOpenWidgetCommand<GUI::IWidget>::Create() {
    return m_creator.CreateChildObject(m_parent);
}
template <> bool TOpenWidgetCommand<GUI::ILightWidget>::Create() {
    return m_creator.CreateChildCell(m_parent);
}

} // namespace

// Gives the state a font of its own, so GetCurrentFont has something to return while the font
// stack is empty. The weight is set to 400 whatever the default description holds.
CSkinUIElementsHandler::CHandlerState::CHandlerState()
    : font(std::make_shared<Graphics::CSharedFont>(GUI::GetFontManager(), GUI::GetDefaultFontDescription())) {
    font->GetDescription().SetWeight(400);
}

// Registers the handlers while no extension or custom widget is known yet. Those added later are
// merely stored, and need another call of RegisterElementHandlers to reach the parser.
CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog &log, CSkinParser &parser, ISkinUI &skinUI,
                                               GUI::CResourcesManager *resources, ISkinUI *parentSkinUI)
    : m_log(log), m_parser(parser), m_skinUI(skinUI), m_resources(resources), m_parentSkinUI(parentSkinUI),
      m_writeAccess(std::make_shared<CSkinWriteAccess>()),
      m_modelFactory(&log, &parser, &skinUI.GetSkinModel(), parentSkinUI ? &parentSkinUI->GetSkinModel() : nullptr) {
    Reset();
    RegisterElementHandlers();
    RegisterBuiltInCustomActions(m_modelFactory, GetSystemShell(), m_writeAccess);
}

// Commands still waiting are dropped here without being run.
CSkinUIElementsHandler::~CSkinUIElementsHandler() {
    Reset();
}

void CSkinUIElementsHandler::Log(int type, const char *text) {
    m_log.AddMessage(type, text, 0);
}

// The element table. Elements without a start handler here are built by later parts of the
// engine; until then the parser skips them with "Skipping '<name>': unknown tag" and reads their
// content into the enclosing container.
const std::vector<CSkinUIElementsHandler::CElement> &CSkinUIElementsHandler::ElementTable() {
    using H = CSkinUIElementsHandler;
    // Built once and shared by all handlers. The last column names attributes that hold ids; the
    // pre-parse pass reads it through MarkUsedIds, and the building pass ignores it.
    static const std::vector<CElement> table = {
        {"LOAD_FONT", &H::LoadFont, nullptr, {}},
        {"COLUMN", &H::BeginColumn, &H::EndLayout, {}},
        {"ROW", &H::BeginRow, &H::EndLayout, {}},
        {"CELL", &H::BeginCell, &H::EndLayout, {}},
        {"LAYER_STACK", &H::BeginLayerStack, &H::EndLayout, {}},
        {"TABLE", &H::BeginTable, &H::EndTable, {}},
        {"TABLE_ROW", &H::BeginTableRow, &H::EndTableRow, {}},
        {"IMAGE_GROUP_BOX", nullptr, nullptr, {}},
        {"WINDOW", &H::BeginWindow, &H::EndWindow, {}},
        {"WIDGET", &H::BeginWidget, &H::EndElement, {}},
        {"CANVAS", nullptr, nullptr, {}},
        {"WEXML_WINDOW", &H::BeginWexmlWindow, &H::EndWindow, {}},
        {"WEXML_WIDGET", &H::BeginWexmlWidget, &H::EndElement, {}},
        {"TEXT", &H::BeginText, &H::EndElement, {"string_id"}},
        {"TEXT_FIELD", nullptr, nullptr, {}},
        {"TEXT_EDIT_BOX", nullptr, nullptr, {}},
        {"TOOLTIP", nullptr, nullptr, {}},
        {"IMAGE", &H::BeginImage, &H::EndElement, {}},
        {"IMAGE_PARAM_BUTTON", nullptr, nullptr, {}},
        {"IMAGE_PARAM_TOGGLE_SWITCH", nullptr, nullptr, {}},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", nullptr, nullptr, {}},
        {"IMAGE_PARAM_SLIDER", nullptr, nullptr, {}},
        {"IMAGE_PARAM_METER", nullptr, nullptr, {}},
        {"IMAGE_PARAM_LINEAR_METER", nullptr, nullptr, {}},
        {"IMAGE_PARAM_KNOB", nullptr, nullptr, {}},
        {"IMAGE_PARAM_MENU_BUTTON", nullptr, nullptr, {}},
        {"INVISIBLE_PARAM_MENU_BUTTON", nullptr, nullptr, {}},
        {"INVISIBLE_PARAM_BUTTON", nullptr, nullptr, {}},
        {"PARAM_TEXT", nullptr, nullptr, {}},
        {"PARAM_TEXT_CONTROL", nullptr, nullptr, {}},
        {"PARAM_TEXT_EDIT_BOX", nullptr, nullptr, {}},
        {"PARAM_TOOLTIP", nullptr, nullptr, {}},
        {"XYZ_PARAM_SCRATCH_PAD", nullptr, nullptr, {}},
        {"XYZ_IMAGE_PARAM_JOYSTICK", nullptr, nullptr, {}},
        {"XY_PARAM_PAD", nullptr, nullptr, {}},
        {"XY_ZOOM_SELECT_PAD", nullptr, nullptr, {}},
        {"GRID", nullptr, nullptr, {}},
        {"RULER", nullptr, nullptr, {}},
        {"COLOR_SCALE", nullptr, nullptr, {}},
        {"CURVE_GRAPH", nullptr, nullptr, {}},
        {"XY_CURVES_GRAPH", nullptr, nullptr, {}},
        {"CURVE_GRID", nullptr, nullptr, {}},
        {"CURVE_XSCALE", nullptr, nullptr, {}},
        {"CURVE_YSCALE", nullptr, nullptr, {}},
        {"CURVE_OVER_TIME_COLOR_MAP", nullptr, nullptr, {}},
        {"SURFACE_COLORMAP_2DPLOT", nullptr, nullptr, {}},
        {"IMAGE_ACTION_BUTTON", nullptr, nullptr, {}},
        {"INVISIBLE_ACTION_BUTTON", nullptr, nullptr, {}},
        {"POPUP_MENU", &H::BeginPopupMenu, &H::EndPopupMenu, {}},
        {"MENU_ITEM", &H::BeginMenuItem, &H::EndMenuItem, {"action_id", "checked_param_id"}},
        {"MENU_SEPARATOR", &H::BeginMenuSeparator, nullptr, {}},
        {"FILE_SELECT_MENU",
         &H::BeginFileSelectMenu,
         nullptr,
         {"checked_param_id", "file_path_string_id", "file_name_string_id", "root_path_index_param_id"}},
        {"VIEW_3D", nullptr, nullptr, {}},
        {"COLOR_SURFACE_3D", nullptr, nullptr, {}},
        {"GRID_3D", nullptr, nullptr, {}},
        {"XY_CURVES_3D", nullptr, nullptr, {}},
        {"GL_OBJECT_3D", nullptr, nullptr, {}},
        {"COLLECTION", &H::BeginCollection, &H::EndCollection, {}},
        {"FOREACH", &H::BeginForEach, &H::EndForEach, {}},
        {"SYSTEM_PARAM_CHECKBOX", nullptr, nullptr, {}},
        {"SYSTEM_PARAM_DROPDOWN_LIST", nullptr, nullptr, {}},
        {"SYSTEM_ACTION_BUTTON", nullptr, nullptr, {}},
    };
    return table;
}

void CSkinUIElementsHandler::RegisterElementHandlers() {
    m_modelFactory.RegisterModelHandlers();
    // A skin builds its model once, at its end: what the interface adds after MODEL (objects,
    // widget properties, bindings) joins the same build, script globals included.
    m_parser.UnregisterElementEndHandler("MODEL");
    // Start and end are registered independently: MENU_SEPARATOR, for example, has a start but no
    // end, so its start must leave nothing on the stacks.
    for (const CElement &element : ElementTable()) {
        if (element.start)
            m_parser.AddStartHandler(element.name, this, element.start);
        if (element.end)
            m_parser.AddEndHandler(element.name, this, element.end);
    }
    // Registration replaces a handler of the same name: an extension's element replaces the built-in
    // one, whose end handler goes with it when the extension's element has none.
    for (const std::unique_ptr<CExtensionElement> &element : m_extensionElements) {
        m_parser.AddStartHandler(element->GetName(), element.get(), &CExtensionElement::Start);
        if (element->HasEnd())
            m_parser.AddEndHandler(element->GetName(), element.get(), &CExtensionElement::End);
        else
            m_parser.UnregisterElementEndHandler(element->GetName());
    }
    // Custom widgets are registered last and so win over a built-in or extension element of the
    // same name. Their end is the common EndElement, so their start has to leave one entry on the
    // container stack and one on each stack that PopElementState pops.
    for (const std::unique_ptr<CCustomWidgetParser> &custom : m_customWidgets) {
        m_parser.AddStartHandler(custom->GetName(), custom.get(), &CCustomWidgetParser::OnElementStart);
        m_parser.AddEndHandler(custom->GetName(), this, &CSkinUIElementsHandler::EndElement);
    }
}

// Sets up the pass that collects used ids before anything is built. It takes over start handlers
// under the same names as the building pass, so on the same parser RegisterElementHandlers must
// follow before the document is built.
void CSkinUIElementsHandler::RegisterPreParseHandlers() {
    m_modelFactory.RegisterPreParseHandlers();
    for (const CElement &element : ElementTable())
        if (!element.usedIds.empty())
            m_parser.AddStartHandler(element.name, this, &CSkinUIElementsHandler::MarkUsedIds);
    // The table lists no used ids for these two elements, so no MarkUsedIds handler is displaced
    // here.
    m_parser.AddStartHandler("WEXML_WIDGET", this, &CSkinUIElementsHandler::PreParseWexmlWidget);
    m_parser.AddStartHandler("WEXML_WINDOW", this, &CSkinUIElementsHandler::PreParseWexmlWindow);
    for (const std::unique_ptr<CExtensionElement> &element : m_extensionElements)
        m_parser.AddStartHandler(element->GetName(), element.get(), &CExtensionElement::PreParse);
    for (const std::unique_ptr<CCustomWidgetParser> &custom : m_customWidgets)
        m_parser.AddStartHandler(custom->GetName(), custom.get(), &CCustomWidgetParser::PreParseElement);
}

// An owned factory is deleted with the last reference to it. One that is not owned gets a deleter
// that does nothing, so the caller must keep it alive as long as the handler may use it.
bool CSkinUIElementsHandler::RegisterCustomWidget(const char *name, const ICustomWidgetFactory *factory, bool owned) {
    if (owned)
        return RegisterCustomWidget(name, std::shared_ptr<const ICustomWidgetFactory>(factory));
    return RegisterCustomWidget(name, std::shared_ptr<const ICustomWidgetFactory>(factory, [](auto *) {}));
}

// Stores the widget without checking the name for duplicates; with two of the same name, the later
// one wins when the handlers are registered.
bool CSkinUIElementsHandler::RegisterCustomWidget(const char *name,
                                                  std::shared_ptr<const ICustomWidgetFactory> factory) {
    m_customWidgets.push_back(std::make_unique<CCustomWidgetParser>(*this, name, std::move(factory)));
    return true;
}

void CSkinUIElementsHandler::SetWriteAccess(std::shared_ptr<CSkinWriteAccess> access) {
    // A null argument is replaced by a fresh object, so m_writeAccess can be used without a null
    // check.
    m_writeAccess = access ? std::move(access) : std::make_shared<CSkinWriteAccess>();
}

// Null keeps the engines set before. The model factory gets a plain pointer, which stays valid
// because this handler holds the shared one.
void CSkinUIElementsHandler::SetScriptEngines(
    std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> engines) {
    if (!engines)
        return;
    m_scriptEngines = std::move(engines);
    m_modelFactory.SetScriptEngineFactory(m_scriptEngines.get());
    // The skin's count of the dialogs no gesture asked for lives with its scripts' budgets.
    const std::shared_ptr<AngelScriptEngine::CScriptBudgets> &budgets = m_scriptEngines->GetBudgets();
    // The new pointer aims at the dialogs inside the budgets but shares ownership of the whole
    // budgets object, so the count can't outlive the memory it lives in. Without budgets the model
    // factory gets null.
    m_modelFactory.SetUnaskedDialogs(budgets ? std::shared_ptr<CUnaskedDialogs>(budgets, &budgets->dialogs) : nullptr);
}

void CSkinUIElementsHandler::AddExtension(std::shared_ptr<const CSkinUIExtension> extension) {
    for (const CSkinUIExtension::CElement &element : extension->GetElements())
        m_extensionElements.push_back(std::make_unique<CExtensionElement>(*this, element));
    m_extensions.push_back(std::move(extension));
}

bool CSkinUIElementsHandler::CExtensionElement::PreParse(const Attributes &attributes) {
    for (const std::string &attribute : m_element.usedIds)
        m_handler.m_modelFactory.AddIdList(attributes.GetValue(attribute.c_str()), nullptr);
    return true;
}

// One handler serves all table elements with used ids, so it finds its row by the name of the
// element being parsed. The names are compared as strings, not as pointers. For MENU_ITEM it marks
// action_id and checked_param_id.
bool CSkinUIElementsHandler::MarkUsedIds(const Attributes &attributes) {
    const char *name = m_parser.GetCurrentElementName();
    for (const CElement &element : ElementTable())
        if (std::string(element.name) == name)
            for (const char *attribute : element.usedIds)
                m_modelFactory.MarkAttributeUsed(attributes, attribute);
    return true;
}

// Clears what one parse gathered, but leaves the base state, the extensions and the custom
// widgets. The last closed container is emptied too, so SetState belongs after a Reset, not before
// it.
void CSkinUIElementsHandler::Reset() {
    m_openCommands.clear();
    m_layoutCells.clear();
    m_tables.clear();
    m_containers.clear();
    m_fonts.clear();
    m_escapements.clear();
    m_textColors.clear();
    m_openLists.clear();
    m_3DContainers.clear();
    m_popupMenu = nullptr;
    m_refusedPopupMenus = 0;
    m_menuItems.clear();
    m_collectionItemFactories.clear();
    m_postOpenCommands.clear();
    m_topLevelCells.clear();
    m_lastClosedContainer = CContainerEntry();
    m_modelOnly = false;
    m_modelFactory.Reset();
    // The surface was made from the bitmap, so it goes first.
    m_measuringSurface.reset();
    m_measuringBitmap.reset();
}

// Made on first use and kept until Reset, so measuring many texts costs one small bitmap. The
// handler owns the surface; callers must not delete it or hold it past a Reset.
Graphics::IDrawSurface *CSkinUIElementsHandler::MeasuringSurface() {
    if (!m_measuringSurface) {
        m_measuringBitmap = std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(2, 2), 32);
        m_measuringSurface.reset(m_measuringBitmap->CreateDrawSurface(nullptr));
    }
    return m_measuringSurface.get();
}

bool CSkinUIElementsHandler::StartModel(const Attributes &attributes, bool modelOnly) {
    // Remembered for the whole parse: in a model-only skin QueueOpenWidget queues nothing and
    // EndSkin leaves auto layout alone.
    m_modelOnly = modelOnly;
    const bool result = m_modelFactory.ApplyModelAttributes(attributes, modelOnly);
    // Comes after the model's attributes, so a nested skin ends up with its parent's refresh
    // priority whatever those attributes set.
    if (m_parentSkinUI)
        m_skinUI.SetRefreshPriority(m_parentSkinUI->GetRefreshPriority());
    return result;
}

// The result is false if the model build or a post-open command fails, but the remaining steps run
// all the same. Open commands report nothing, so a window that could not be made doesn't show in
// the result.
bool CSkinUIElementsHandler::EndSkin() {
    bool result = m_modelFactory.BuildModel();
    if (!m_modelOnly) {
        // The cells get their auto layout setting before the first queued window is made.
        if (m_baseState.layoutCell)
            m_baseState.layoutCell->SetAutoLayout(m_enableLayoutOnEnd);
        for (Layout::ILayoutCell *cell : m_topLevelCells)
            cell->SetAutoLayout(m_enableLayoutOnEnd);
    }
    m_topLevelCells.clear();
    Log(Core::IMessageLog::kInfo, "Building widgets...");
    // The list is moved out before it is walked, so a command that queues another one while
    // running can't invalidate the loop. The member is cleared because a moved-from container has
    // no guaranteed content.
    auto commands = std::move(m_openCommands);
    m_openCommands.clear();
    for (auto &command : commands)
        if (!m_modelOnly)
            command.second->Execute();
    commands.clear();
    Log(Core::IMessageLog::kInfo, "Executing Post Open Commands");
    auto postOpen = std::move(m_postOpenCommands);
    m_postOpenCommands.clear();
    // Execute stands on the left of the && so that it runs even after a failure: if the first of
    // three fails, the other two still run and the result stays false.
    for (auto &command : postOpen)
        result = command->Execute() && result;
    // Items made from now on open their widgets themselves, as their containers are open.
    for (CSkinUICollectionItemFactory *factory : m_collectionItemFactories)
        if (factory->GetOpenList() && factory->GetOpenList()->IsOpen())
            factory->SetOpenList(nullptr);
    // Drops the pointers without deleting the factories, which this list doesn't own.
    m_collectionItemFactories.clear();
    return result;
}

// Takes a snapshot of the current position, from the stacks or the base state below them, so that
// another handler can carry on from here later. The cell and table pointers are shared, not
// copied.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetState() const {
    CHandlerState state;
    state.layoutCell = GetCurrentLayoutCell();
    state.table = GetCurrentTable();
    state.window = GetTopWindow();
    state.nativeParent = GetNativeParent();
    state.lightParent = GetLightParent();
    state.lastClosedContainer = m_lastClosedContainer;
    state.container3D = GetCurrent3DContainer();
    ISkinWidgetOpenList *openList = const_cast<CSkinUIElementsHandler *>(this)->GetCurrentOpenList();
    // The list is recorded while its widgets still wait to be opened. Otherwise it stays null,
    // which tells a collection item to open its own widgets at the end of its build.
    if (!openList->IsOpen() && !m_modelOnly)
        state.openList = openList;
    state.textColor = GetCurrentTextColor();
    state.font = GetCurrentFont();
    state.fontSizeMode = GetCurrentFontSizeMode();
    state.lightMode = m_baseState.lightMode;
    // Stored apart from the cell, because elements added to the cell afterwards move its insertion
    // point.
    if (state.layoutCell)
        state.insertionPoint = state.layoutCell->GetInsertAfter();
    if (state.table)
        state.currentRow = state.table->GetCurrentRow();
    return state;
}

// Besides storing the base state, this moves the insertion point of the shared cell and the
// current row of the shared table. The base state shows through empty stacks, so call this before
// any element has pushed something.
void CSkinUIElementsHandler::SetState(const CHandlerState &state) {
    m_baseState = state;
    if (state.layoutCell)
        state.layoutCell->SetInsertAfter(state.insertionPoint);
    if (state.table)
        state.table->SetCurrentRow(state.currentRow);
    m_lastClosedContainer = state.lastClosedContainer;
}

// Unlike GetState, this ignores the stacks and keeps the starting state, moving on just the
// insertion point, the table row and the last closed container. With three items, item 1 starts
// from what item 0's handler returns here, and item 2 from item 1's.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetFollowingState() const {
    CHandlerState state = m_baseState;
    if (state.layoutCell)
        state.insertionPoint = state.layoutCell->GetInsertAfter();
    if (state.table)
        state.currentRow = state.table->GetCurrentRow();
    state.lastClosedContainer = m_lastClosedContainer;
    return state;
}

void CSkinUIElementsHandler::PopOpenList() {
    if (!m_openLists.empty())
        m_openLists.pop_back();
}

// Runs in EndSkin after the queued widgets have been opened, in the order of adding; its result
// counts towards the skin's.
void CSkinUIElementsHandler::AddPostOpenCommand(Core::TIReturnCommand<bool> *command) {
    m_postOpenCommands.emplace_back(command);
}

// An element without font attributes shares the enclosing font: most elements of a skin set none.
void CSkinUIElementsHandler::PushTextAttributes(const Attributes &attributes, bool resetFont) {
    // Pushes one entry on the font, colour and escapement stacks even if the element sets none of
    // them, so that the end can pop without knowing what was set. PopElementState also pops a
    // layout cell, which the element has to push itself.
    static const char *const fontAttributes[] = {"font_face",   "font_size",       "font_height", "font_size_mode",
                                                 "font_weight", "text_decoration", "font_style",  "font_quality"};
    bool changesFont = resetFont;
    for (const char *name : fontAttributes)
        changesFont = changesFont || attributes.GetValue(name) != nullptr;
    std::shared_ptr<Graphics::CSharedFont> font = GetCurrentFont();
    int sizeMode = GetCurrentFontSizeMode();
    if (changesFont) {
        // The current font is shared with the enclosing elements, so it is copied before any
        // change; altering it in place would restyle them too.
        font = std::make_shared<Graphics::CSharedFont>(*font);
        // A reset swaps in the default description but keeps the inherited size mode, and the
        // element's own attributes are then applied on top.
        if (resetFont)
            font->SetDescription(GUI::GetDefaultFontDescription());
        ApplyFontAttributes(*font, sizeMode, attributes);
    }
    m_fonts.emplace_back(std::move(font), sizeMode);
    const uint32_t current = GetCurrentTextColor();
    const Containers::CAttributeColor color = attributes.GetColorValue(
        "text_color", {static_cast<uint8_t>(current & 0xFF), static_cast<uint8_t>((current >> 8) & 0xFF),
                       static_cast<uint8_t>((current >> 16) & 0xFF)});
    // Packed with red in the low byte, as the fallback above unpacks it: red 255, green 128, blue
    // 0 gives 0x0080FF.
    m_textColors.push_back(color.r | (color.g << 8) | (static_cast<uint32_t>(color.b) << 16));
    m_escapements.push_back(attributes.GetDoubleValue("font_escapement", GetCurrentFontEscapement()));
}

// The checks let an end without a matching start pass harmlessly: a stack that is empty stays
// empty and its value comes from the base state.
void CSkinUIElementsHandler::PopElementState() {
    if (!m_fonts.empty())
        m_fonts.pop_back();
    if (!m_escapements.empty())
        m_escapements.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
    if (!m_layoutCells.empty())
        m_layoutCells.pop_back();
}

// The popped entry becomes the last closed container, which QueueOpenWidget uses as the neighbour
// to place the next widget above. With nothing to pop, the neighbour is again the one the base
// state began with.
void CSkinUIElementsHandler::PopContainer() {
    if (m_containers.empty()) {
        m_lastClosedContainer = m_baseState.lastClosedContainer;
        return;
    }
    m_lastClosedContainer = m_containers.back();
    m_containers.pop_back();
}

// Repeats the current parents for an element that has no container of its own but whose end pops
// one. At the bottom of the stack the entry is made from the base state.
void CSkinUIElementsHandler::PushCurrentContainer() {
    m_containers.push_back(m_containers.empty() ? CContainerEntry{m_baseState.window, m_baseState.nativeParent,
                                                                  m_baseState.lightParent, m_baseState.openGL}
                                                : m_containers.back());
}

// For elements that pushed both a container and a text state. The layout elements use EndLayout
// instead.
bool CSkinUIElementsHandler::EndElement() {
    PopContainer();
    PopElementState();
    return true;
}

// Rows, columns and cells are not parents of windows, so no container is popped and the last
// closed one stays as it was.
bool CSkinUIElementsHandler::EndLayout() {
    PopElementState();
    return true;
}

// The container entry is pushed even if no cell was made, so the element's end stays balanced when
// this returns false. The light parent is null in it, so children are opened inside the native
// widget itself.
bool CSkinUIElementsHandler::AddWidget(GUI::IWidget *widget, const Attributes &attributes, const Core::C2DSize &size,
                                       bool autoWidth, bool autoHeight, bool fixedSize) {
    Layout::CGroupLayoutCell *cell = CreateWidgetLayoutCell(widget, attributes, size, autoWidth, autoHeight, fixedSize);
    // A widget that already has its window is placed in the layout but neither queued nor handed
    // to the skin UI again.
    if (!widget->IsCreated()) {
        QueueOpenWidget(widget);
        m_skinUI.AddWidget(widget);
    }
    m_containers.push_back({GetTopWindow(), widget, nullptr, false});
    return cell != nullptr;
}

// Doesn't hand the widget to the skin UI, so the caller does that first, as AddLightWidget does
// with its adapter. The entry carries both parents, letting light children go into the light
// widget.
bool CSkinUIElementsHandler::AddWidgetContainer(GUI::IWidget *nativeWidget, GUI::ILightWidget *lightWidget,
                                                const Attributes &attributes, const Core::C2DSize &size, bool autoWidth,
                                                bool autoHeight, bool fixedSize) {
    Layout::CGroupLayoutCell *cell =
        CreateWidgetLayoutCell(nativeWidget, attributes, size, autoWidth, autoHeight, fixedSize);
    QueueOpenWidget(nativeWidget);
    const bool openGL = attributes.IsValueEqual("opengl", "true") || m_baseState.openGL;
    m_containers.push_back({GetTopWindow(), nativeWidget, lightWidget, openGL});
    return cell != nullptr;
}

bool CSkinUIElementsHandler::AddLightWidget(GUI::ILightWidget *lightWidget, const Attributes &attributes,
                                            const Core::C2DSize &size, bool autoWidth, bool autoHeight, bool fixedSize,
                                            bool record) {
    // A widget made to take the mouse (an interactive one) keeps it unless "mouse_sensitive" is
    // "false"; one made without (a passive one) takes it only when the attribute is "true".
    lightWidget->SetFocusOnClick(lightWidget->IsFocusOnClick() ? !attributes.IsValueEqual("mouse_sensitive", "false")
                                                               : attributes.IsValueEqual("mouse_sensitive", "true"));
    GUI::ILightWidget *lightParent = GetLightParent();
    const bool ownWindow = attributes.IsValueEqual("system_widget", "true");
    // A widget stays light if there is a light parent, light mode is on and it doesn't ask for a
    // window with system_widget. In any other case an adapter gives it a native window.
    if (lightParent && m_baseState.lightMode && !ownWindow) {
        const bool applied = ApplyLightWidgetAttributes(*lightWidget, attributes);
        Layout::CGroupLayoutCell *cell =
            CreateLightWidgetLayoutCell(lightWidget, attributes, size, autoWidth, autoHeight, fixedSize);
        lightParent->AddChild(lightWidget, true);
        // With record off the skin UI is not told of the widget, so keeping track of it is left to
        // the caller.
        if (record)
            m_skinUI.AddLightWidget(lightWidget);
        // A light widget has no window of its own, so the enclosing window and native parent are
        // carried on and just the light parent changes.
        m_containers.push_back({GetTopWindow(), GetNativeParent(), lightWidget, false});
        return applied && cell != nullptr;
    }
    auto *adapter = new GUI::CLightWidgetAdapter(lightWidget, true);
    m_skinUI.AddWidget(adapter);
    const bool applied = ApplyNativeWidgetAttributes(*adapter, attributes);
    // The container call stands first so that it runs even if an attribute failed; the other order
    // would skip it and leave the element's end one entry short.
    return AddWidgetContainer(adapter, lightWidget, attributes, size, autoWidth, autoHeight, fixedSize) && applied;
}

void CSkinUIElementsHandler::QueueOpenWidget(GUI::IWidget *widget) {
    if (m_modelOnly)
        return;
    // A widget that can't create itself as a child is left out without an error.
    auto *creator = dynamic_cast<GUI::IChildCreate *>(widget);
    if (!creator)
        return;
    // Captured now because m_lastClosedContainer changes as further elements close, long before
    // the command runs.
    GUI::IWidget *previous = m_lastClosedContainer.nativeParent;
    Core::ICommand *command = nullptr;
    // The nearest kind of parent is tried first: inside a light widget the native parent and the
    // window are usually set as well, and would put the widget too far out. With no parent at all
    // nothing is queued.
    if (GUI::ILightWidget *light = GetLightParent())
        command = new TOpenWidgetCommand<GUI::ILightWidget>(*widget, *creator, *light, previous);
    else if (GUI::IWidget *native = GetNativeParent())
        command = new TOpenWidgetCommand<GUI::IWidget>(*widget, *creator, *native, previous);
    else if (GUI::IWindow *window = GetTopWindow())
        command = new TOpenWidgetCommand<GUI::IWindow>(*widget, *creator, *window, previous);
    if (command)
        GetCurrentOpenList()->AddOpenCommand(creator, command);
}

// Takes ownership of the command. Commands run in the order they were added, so a widget queued at
// its start is opened before the children inside it.
void CSkinUIElementsHandler::AddOpenCommand(GUI::IChildCreate *widget, Core::ICommand *command) {
    m_openCommands.emplace_back(widget, std::unique_ptr<Core::ICommand>(command));
}

// Lets a widget go before EndSkin without a command left that refers to it. The first match is
// removed, and an unknown widget changes nothing.
void CSkinUIElementsHandler::RemoveOpenCommand(GUI::IChildCreate *widget) {
    for (auto entry = m_openCommands.begin(); entry != m_openCommands.end(); ++entry)
        if (entry->first == widget) {
            m_openCommands.erase(entry);
            // Leaves at once, as the erase has made the iterator invalid.
            return;
        }
}

// Null when neither the stack nor the base state has a cell, so callers have to check it.
Layout::IGroupLayoutCell *CSkinUIElementsHandler::GetCurrentLayoutCell() const {
    return m_layoutCells.empty() ? m_baseState.layoutCell : m_layoutCells.back();
}

Layout::CTableLayoutCell *CSkinUIElementsHandler::GetCurrentTable() const {
    return m_tables.empty() ? m_baseState.table : m_tables.back();
}

// The reference may point into the font stack, so a push or pop can invalidate it.
// PushTextAttributes copies the pointer before it pushes for that reason.
const std::shared_ptr<Graphics::CSharedFont> &CSkinUIElementsHandler::GetCurrentFont() const {
    return m_fonts.empty() ? m_baseState.font : m_fonts.back().first;
}

int CSkinUIElementsHandler::GetCurrentFontSizeMode() const {
    return m_fonts.empty() ? m_baseState.fontSizeMode : m_fonts.back().second;
}

uint32_t CSkinUIElementsHandler::GetCurrentTextColor() const {
    return m_textColors.empty() ? m_baseState.textColor : m_textColors.back();
}

double CSkinUIElementsHandler::GetCurrentFontEscapement() const {
    return m_escapements.empty() ? m_baseState.fontEscapement : m_escapements.back();
}

// The window, native parent and light parent are read from the same top entry, so they describe
// one place in the document.
GUI::IWindow *CSkinUIElementsHandler::GetTopWindow() const {
    return m_containers.empty() ? m_baseState.window : m_containers.back().window;
}

GUI::IWidget *CSkinUIElementsHandler::GetNativeParent() const {
    return m_containers.empty() ? m_baseState.nativeParent : m_containers.back().nativeParent;
}

// May be null while a native parent exists, as for children of a widget added with AddWidget.
GUI::ILightWidget *CSkinUIElementsHandler::GetLightParent() const {
    return m_containers.empty() ? m_baseState.lightParent : m_containers.back().lightParent;
}

void CSkinUIElementsHandler::Pop3DContainer() {
    if (!m_3DContainers.empty())
        m_3DContainers.pop_back();
}

GUI::OpenGL::I3DObject *CSkinUIElementsHandler::GetCurrent3DContainer() const {
    return m_3DContainers.empty() ? m_baseState.container3D : m_3DContainers.back();
}

void CSkinUIElementsHandler::PopMenuItem() {
    if (!m_menuItems.empty())
        m_menuItems.pop_back();
}

// Looks at its own stack first, then at the list handed over in the base state, and falls back to
// this handler, so the result is not null as long as no null list was pushed. A collection item
// built before its container opens thereby queues its widgets with the enclosing skin's.
ISkinWidgetOpenList *CSkinUIElementsHandler::GetCurrentOpenList() {
    if (!m_openLists.empty())
        return m_openLists.back();
    return m_baseState.openList ? m_baseState.openList : this;
}

} // namespace Wexel::AppEngine
