/*
 * Reads one skin in two passes over the same source and builds the root that its elements go into.
 * The pre-parse names the model and lets the handler note what the skin uses; the main pass then
 * starts the model and creates the widgets. Both passes reset the parser, register their own
 * handlers and put the variables back before parsing. In the main pass BeginSkin sets up the skin
 * widget, its background and its root cells, and EndSkin unwinds what BeginSkin pushed. Two flags
 * link the steps: m_preParsed tells whether a pre-parse is still waiting to be used, m_lightRoot
 * how many levels EndSkin has to pop.
 */
#include "Wexel/SkinEngine/UI/SkinUIFactory.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"
#include "Wexel/Graphics/Images/ImageGraphics.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/StateParam.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace Wexel::AppEngine {

namespace {

// Hands the skin widget the action named by "right_click_action" once the model is built.
class CRightClickActionConnect : public Core::TIReturnCommand<bool> {
public:
    CRightClickActionConnect(const IConstAppObjectsDictionary &dictionary, ISkinWidget &widget, const char *id)
        : m_dictionary(dictionary), m_widget(widget), m_id(id) {}
    // Answers false when the dictionary has no such action, and then leaves the widget's action as
    // it was. The command keeps references, so the dictionary and the widget must still exist when
    // it runs.
    bool Execute() override {
        const DataModel::Objects::IConstAction *action = m_dictionary.GetAction(m_id.GetCString(), true);
        if (action)
            m_widget.SetRightClickAction(action);
        return action != nullptr;
    }

private:
    const IConstAppObjectsDictionary &m_dictionary;
    ISkinWidget &m_widget;
    Core::CString m_id;
};

// The widget does not own its right-click action, so this drops the pointer on disconnect instead
// of leaving it set to an action of a skin that is gone.
class CRightClickActionClear : public Core::ICommand {
public:
    explicit CRightClickActionClear(ISkinWidget &widget) : m_widget(widget) {}
    void Execute() override { m_widget.SetRightClickAction(nullptr); }

private:
    ISkinWidget &m_widget;
};

} // namespace

// GetSkinUI is called while the members are being initialised, so the skin widget must already be
// able to return its skin UI when it creates this factory.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog &log, CSkinParser &parser, ISkinWidget &skinWidget,
                               GUI::CResourcesManager *resources, ISkinUI *parentSkinUI)
    : m_log(log), m_parser(parser), m_skinWidget(skinWidget), m_parentSkinUI(parentSkinUI),
      m_handler(log, parser, skinWidget.GetSkinUI(), resources, parentSkinUI) {
    // A skin's scripts run in an AngelScript engine that its model makes when it first needs one.
    m_handler.GetModelFactory().SetScriptEngineFactory(&AppEngineAngelScript::GetScriptEngineFactory());
    Reset();
    RegisterHandlers();
}

CSkinUIFactory::~CSkinUIFactory() {
    Reset();
}

void CSkinUIFactory::Log(int type, const char *text) {
    m_log.AddMessage(type, text, 0);
}

void CSkinUIFactory::Reset() {
    m_handler.SetState(CSkinUIElementsHandler::CHandlerState());
    m_handler.Reset();
    // BeginSkin leaves this flag alone when the widget offers no usable root. A stale true would
    // then make EndSkin pop one container and one element state too many.
    m_lightRoot = false;
}

void CSkinUIFactory::SetVariable(const char *name, const char *value) {
    m_variables.SetValue(name, value);
}

// Two iterators move in step, pairing each name with the value at the same position. Both passes
// call this after resetting the parser and before reading anything, so that the variables are
// there from the first element on.
void CSkinUIFactory::PrepareParser() {
    m_handler.GetModelFactory().RestoreParserVariables();
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(m_variables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(m_variables.CreateValuesIterator());
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        m_parser.SetVariable(names->GetValue(), values->GetValue());
}

void CSkinUIFactory::RegisterHandlers() {
    m_parser.AddStartHandler("SKIN", this, &CSkinUIFactory::BeginSkin);
    m_parser.AddEndHandler("SKIN", this, &CSkinUIFactory::EndSkin);
    m_handler.RegisterElementHandlers();
}

// SKIN gets no end handler in this pass: PreParseSkin only sets a name and pushes nothing, so the
// closing tag has nothing to undo.
void CSkinUIFactory::RegisterPreParseHandlers() {
    m_parser.AddStartHandler("SKIN", this, &CSkinUIFactory::PreParseSkin);
    m_handler.RegisterPreParseHandlers();
}

template <class Pass> bool CSkinUIFactory::PreParse(const char *message, Pass pass) {
    m_preParsed = true;
    m_parser.Reset();
    m_parser.SetRootElementName("SKIN");
    Log(Core::IMessageLog::kInfo, message);
    RegisterPreParseHandlers();
    PrepareParser();
    // The flag ends up as the pass's own result, so a failed pre-parse does not count as pending
    // and the next load does it again.
    m_preParsed = pass();
    return m_preParsed;
}

template <class Pass> bool CSkinUIFactory::Parse(const char *message, Pass pass, const CModelState *state) {
    Log(Core::IMessageLog::kInfo, message);
    m_parser.Reset();
    m_parser.SetRootElementName("SKIN");
    RegisterHandlers();
    PrepareParser();
    CSkinModelFactory &modelFactory = m_handler.GetModelFactory();
    modelFactory.SetPendingModelState(state);
    const bool result = pass();
    // The state belongs to the caller and is lent for this pass only, so the model factory's
    // pointer to it is cleared after success and failure alike.
    modelFactory.SetPendingModelState(nullptr);
    if (!result)
        Log(Core::IMessageLog::kError, "Fatal error: skin loading failed");
    return result;
}

bool CSkinUIFactory::PreParseFile(const char *path) {
    return PreParse("Pre-Parsing the model...", [&] { return m_parser.ParseFile(path); });
}

bool CSkinUIFactory::PreParseString(const char *text) {
    return PreParse("Pre-Parsing the skin...", [&] { return m_parser.ParseString(text); });
}

bool CSkinUIFactory::ParseFile(const char *path, const CModelState *state) {
    // The flag does not record which file was pre-parsed. A caller that runs PreParseFile itself
    // must therefore pass the same path here, or the main pass works from what another skin uses.
    if (!m_preParsed && !PreParseFile(path)) {
        Log(Core::IMessageLog::kError, "Fatal error: skin loading failed");
        m_preParsed = false;
        return false;
    }
    const bool result = Parse(
        "Parsing the skin...", [&] { return m_parser.ParseFile(path); }, state);
    // Cleared whatever the result, so each later ParseFile does its own pre-parse unless the
    // caller has run one in between.
    m_preParsed = false;
    return result;
}

bool CSkinUIFactory::ParseString(const char *text, const CModelState *state) {
    // Unlike ParseFile, this leaves m_preParsed set after the main pass, so a second text goes
    // straight to its main pass.
    if (!m_preParsed)
        PreParseString(text);
    return Parse(
        "Parsing the string...", [&] { return m_parser.ParseString(text); }, state);
}

bool CSkinUIFactory::PreParseSkin(const Containers::IConstNamedAttributes &attributes) {
    m_handler.GetModelFactory().GetOwnModel().SetName(attributes.GetValue("id"));
    return true;
}

// A failing step does not stop this method. Each later call is written before "&& result", so it
// still runs, and the failure is only carried to the return value.
bool CSkinUIFactory::BeginSkin(const Containers::IConstNamedAttributes &attributes) {
    CSkinModelFactory &modelFactory = m_handler.GetModelFactory();
    ISkinModel &model = modelFactory.GetOwnModel();
    bool result = m_handler.StartModel(attributes, false);
    m_handler.PushTextAttributes(attributes, false);

    // The two defaults differ: information is shown only for an explicit "true", warnings unless
    // the value is exactly "false". A skin that gives neither shows warnings and no information.
    m_skinWidget.SetShowInfo(attributes.IsValueEqual("show_info", "true"));
    m_skinWidget.SetShowWarnings(!attributes.IsValueEqual("show_warnings", "false"));
    m_skinWidget.SetName(attributes.GetValue("name"));
    m_skinWidget.SetAuthor(attributes.GetValue("author"));
    m_skinWidget.SetComment(attributes.GetValue("comment"));
    m_skinWidget.SetEngineLanguageVersion(GetLanguageVersion());
    m_skinWidget.SetLanguageVersion(attributes.GetValue("language_version"));
    // Without the attribute the widget keeps the priority it has. With it, "normal" gives 1,
    // "high" gives 2 and any other text gives 0.
    if (attributes.GetValue("refresh_priority"))
        m_skinWidget.SetRefreshPriority(attributes.IsValueEqual("refresh_priority", "normal") ? 1
                                        : attributes.IsValueEqual("refresh_priority", "high") ? 2
                                                                                              : 0);

    // The right-click action, and whether the background takes the mouse for it.
    const bool hadHandler = m_skinWidget.GetRightClickAction() != nullptr;
    bool mouseSensitive = hadHandler;
    if (const char *action = attributes.GetValue("right_click_action")) {
        // An empty value is not the same as a missing one: it installs the model's "not found"
        // action and makes the background ignore the mouse, while a missing attribute clears the
        // action.
        if (!*action) {
            m_skinWidget.SetRightClickAction(&model.GetActionNotFound());
            mouseSensitive = false;
        } else {
            // The lookup has to wait for the built model, because SKIN is read before the elements
            // inside it. The background is made mouse-sensitive now, before it is known whether
            // the action exists.
            modelFactory.AddPostBuildCommand(
                new CRightClickActionConnect(model.GetObjectsDictionary(), m_skinWidget, action));
            mouseSensitive = true;
        }
        m_skinWidget.GetSkinUI().AddDisconnectCommand(new CRightClickActionClear(m_skinWidget));
    } else {
        m_skinWidget.SetRightClickAction(nullptr);
    }

    // The background, which may give the skin its default size.
    Core::C2DSize defaultSize;
    // Stays true unless a background image that is not repeated fixes the size. A free axis with
    // no width or height attribute is sized automatically below.
    bool freeSize = true;
    Graphics::I2DGraphics *background = nullptr;
    std::optional<Graphics::CRGBColor> backgroundColor;
    const std::unique_ptr<char[]> imagePath(
        m_parser.GetStateImagePath(attributes, "background_image", nullptr, nullptr));
    Graphics::CGraphicResourcesManager &cache =
        (m_handler.GetResources() ? *m_handler.GetResources() : GUI::GetResourcesManager()).GetGraphicResources();
    bool hasAlpha = false;
    // GetBitmap also fills hasAlpha, so that flag means something only after this call. Without a
    // path the bitmap stays null and the colour or the empty background is tried.
    const std::unique_ptr<Graphics::ISharedBitmap> bitmap(imagePath ? cache.GetBitmap(imagePath.get(), &hasAlpha)
                                                                    : nullptr);
    if (bitmap) {
        auto *image = new Graphics::CImageGraphics(mouseSensitive);
        if (hasAlpha)
            image->SetAlphaImage(*bitmap, nullptr, 255);
        else
            image->SetImage(*bitmap, nullptr);
        const bool repeat = attributes.IsValueEqual("repeat", "true");
        if (repeat)
            image->SetFillMode(Graphics::CImageGraphics::kFillRepeat);
        // Tested after "repeat", so with both set the image is stretched. The size still follows
        // "repeat": the image's own size is not used and the skin stays free.
        if (attributes.IsValueEqual("stretch", "true"))
            image->SetFillMode(Graphics::CImageGraphics::kFillStretch);
        if (!repeat)
            defaultSize = image->GetImageSize();
        freeSize = repeat;
        background = image;
    } else if (attributes.GetValue("background_color") || !m_handler.HasRootCell()) {
        // Also reached without a background_color when the handler has no root cell; the default
        // colour is then used, so such a skin still gets a filled background.
        const Containers::CAttributeColor color = attributes.GetColorValue("background_color", {});
        backgroundColor = Graphics::CRGBColor(color.r, color.g, color.b);
        background = new Graphics::CColorDrawer(*backgroundColor, mouseSensitive);
    }
    // Even a skin with nothing to draw gets a drawable, because that is what carries the mouse
    // sensitivity for the right-click action.
    if (!background)
        background = new Graphics::C2DEmptyGraphics(mouseSensitive);
    background->SetSize(defaultSize);

    // The root: the native skin widget, or the light widget of a skin inside a skin.
    GUI::ICreatableWidget *rootWidget = m_skinWidget.GetWidget();
    GUI::ILightWidget *rootLight = m_skinWidget.GetLightWidget();
    auto *rootNative = dynamic_cast<GUI::IWidget *>(rootWidget);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    // One given axis is enough to replace the default size, an image's included, by the root's
    // current size; the given axes then override it. A 640x480 root with width="500" and no height
    // yields 500x480.
    if ((rootNative || rootLight) && (width != -1 || height != -1)) {
        if (rootNative)
            rootNative->GetSize(defaultSize);
        else
            rootLight->GetSize(defaultSize);
        if (width != -1)
            defaultSize.width = width;
        if (height != -1)
            defaultSize.height = height;
    }
    // The axes are decided separately: with no image and only height="200", the width is automatic
    // and the height fixed. With an image that is not repeated, neither is automatic.
    const bool autoWidth = width == -1 && freeSize;
    const bool autoHeight = height == -1 && freeSize;

    // A skin inside a skin starts where its parent put it.
    CSkinUIElementsHandler::CHandlerState state =
        rootLight ? m_handler.GetState() : CSkinUIElementsHandler::CHandlerState();
    state.lightMode = !attributes.IsValueEqual("light_mode", "false");
    m_handler.SetState(state);
    // A light root is built only inside a native widget. A nested skin already has a light widget,
    // and "system_widget" asks for the native widget to hold the content itself.
    if (state.lightMode && !attributes.IsValueEqual("system_widget", "true") && !rootLight) {
        if (rootNative) {
            m_lightRoot = true;
            // The skin widget itself shows the skin's colour where its light root does not reach
            // (a widget made larger than its skin), and never the background of a skin it showed
            // before.
            m_skinWidget.SetGraphics(backgroundColor ? new Graphics::CColorDrawer(*backgroundColor, mouseSensitive)
                                                     : nullptr);
            // The native widget is added first, with empty attributes and automatic size, so that
            // the light root goes inside it and the skin's attributes take effect once, on the
            // light root.
            result =
                m_handler.AddWidget(rootNative, Containers::CNamedAttributes(), Core::C2DSize(), true, true, true) &&
                result;
            auto *lightRootWidget = new GUI::LightWidgets::CGraphicsLightWidget(background, true);
            result =
                m_handler.AddLightWidget(lightRootWidget, attributes, defaultSize, autoWidth, autoHeight, true, true) &&
                result;
        } else {
            // Every other path hands the background to a widget; here there is no root to take it
            // over, so it is deleted.
            delete background;
        }
    } else {
        m_skinWidget.SetGraphics(background);
        m_lightRoot = false;
        if (rootNative) {
            result = m_handler.ApplyNativeWidgetAttributes(*rootNative, attributes) && result;
            result = m_handler.AddWidget(rootNative, attributes, defaultSize, autoWidth, autoHeight, true) && result;
        } else if (rootLight) {
            // The light widget of a skin inside a skin is its parent skin's: its own records
            // would delete it at every reload.
            result = m_handler.AddLightWidget(rootLight, attributes, defaultSize, autoWidth, autoHeight, true, false) &&
                     result;
        }
    }
    // The root's new cell becomes the base state's layout cell. AddCellToParentLayout compares
    // parents with that cell to decide which cells the skin records. Starting from a copy of the
    // state keeps its other fields, such as lightMode.
    if (!m_handler.HasRootCell()) {
        CSkinUIElementsHandler::CHandlerState root = state;
        root.layoutCell = m_handler.GetCurrentLayoutCell();
        m_handler.SetState(root);
    }

    // Fraction leaves the value untouched when it returns false, so 1.0 then serves only as the
    // default of the exposed parameter and the widget's own opacity is not changed.
    double opacity = 1.0;
    if (CSkinAttributeReader(attributes).Fraction("window.opacity", opacity))
        m_skinWidget.SetWindowOpacity(opacity);
    if (!m_parentSkinUI)
        result = ExposeWindow(opacity) && result;
    return result;
}

// The window that holds a top-level skin, as the skin's formulas, links and scripts see it: its
// opacity, writable, and whether the skin is loaded, a constant.
bool CSkinUIFactory::ExposeWindow(double opacity) {
    ISkinModel &model = m_handler.GetModelFactory().GetOwnModel();
    ISkinModelExposure &used = model.GetUsedNamesExposure();
    bool result = true;
    // Made only if the skin uses the name and the model has no object of that name yet, so an
    // existing parameter is kept. Its range is 0 to 1, with the opacity passed in as the default.
    if (used.IsExposed("window.opacity") && !model.GetObjectsDictionary().Find("window.opacity")) {
        auto *param = CreateStateParam<ISkinWidget, double>(
            m_skinWidget, [](ISkinWidget &widget) { return widget.GetWindowOpacity(); },
            [](ISkinWidget &widget, double value) { widget.SetWindowOpacity(value); }, nullptr,
            DataModel::Objects::CParamInfo(DataModel::Objects::ParamType::Real, 0, 1, opacity, "Window Opacity", "",
                                           ""));
        result = model.AddParamWrapper("window.opacity", param, &used, 1);
    }
    // Here an earlier object is removed and the wrapper made anew. It reads IsLoaded from the
    // widget when asked and is given the widget's change event, so no copy of the flag is kept
    // here.
    if (used.IsExposed("window.loaded")) {
        model.RemoveObject("window.loaded");
        using LoadState = DataModel::TConstCaptureParamWrapper<ISkinWidget, bool>;
        auto *param = DataModel::CreateCaptureValueWrapper<LoadState>(
            StateParamInfo("Window Loaded", DataModel::Objects::ParamType::Boolean, 0, 1, 0, "Not loaded;Loaded",
                           nullptr),
            &m_skinWidget, [](ISkinWidget &widget) { return widget.IsLoaded(); },
            &m_skinWidget.GetLoadedChangedEvent(), nullptr, nullptr);
        result = model.AddConstParamWrapper("window.loaded", param, &used, 1) && result;
    }
    return result;
}

// Undoes BeginSkin from the inside out. With a light root there are two levels, the light widget
// within the native one, so a container and an element state are popped twice; otherwise once. The
// handler finishes the skin only after that.
bool CSkinUIFactory::EndSkin() {
    m_handler.PopContainer();
    if (m_lightRoot) {
        m_handler.PopContainer();
        m_handler.PopElementState();
    }
    m_handler.PopElementState();
    return m_handler.EndSkin();
}

} // namespace Wexel::AppEngine
