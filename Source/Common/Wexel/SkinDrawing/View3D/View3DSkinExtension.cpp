/*
 * Turns the 3-D skin elements into a viewer widget and the objects drawn in it. A view puts its
 * root object on the handler's container stack; each object element adds its object to the top of
 * that stack and then becomes the top itself, so that elements nested in it become its children
 * until End takes it off. One C3DElements serves all the elements, with its state kept per
 * handler. Each start must open an entry in m_pushes before it can fail and record there what it
 * pushes, since End undoes only what is recorded.
 */
#include "Wexel/SkinDrawing/View3D/View3DSkinExtension.h"

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"
#include "Wexel/DataModel/GUIWidgets/3DColorSurface.h"
#include "Wexel/DataModel/GUIWidgets/3DGrid.h"
#include "Wexel/DataModel/GUIWidgets/3DXYZCurves.h"
#include "Wexel/DataModel/GUIWidgets/GraphElementSettings.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Wexel/SkinDrawing/Bindings/OpenGLBinding.h"
#include "Wexel/SkinDrawing/ElementPushes.h"
#include "Wexel/SkinDrawing/RenderScript.h"
#include "Wexel/SkinDrawing/View3D/3DGLScriptObject.h"
#include "Wexel/SkinDrawing/View3D/3DObjectAttributes.h"
#include "Wexel/SkinEngine/UI/Elements/SkinElementSupport.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::I3DObject;

const char *const kNoContainer = "Cannot create 3D Object outside of a 3D Viewer";

// The view's ratios and viewpoint as the skin reaches them: "<id>.x_ratio", "<id>.transform.rx".
const std::vector<TPropertyRow<CGUI3DObjectViewer>> &RatioRows() {
    using View = CGUI3DObjectViewer;
    // Built once, at the first call, and shared by all views: the functions receive the view as an
    // argument and capture nothing.
    static const std::vector<TPropertyRow<View>> rows = {
        WritableProperty<View, float>(
            "x_ratio", {nullptr, 2, 0, 1}, [](View &view) { return view.GetXRatio(); },
            [](View &view, float ratio) { view.SetXRatio(ratio); }),
        WritableProperty<View, float>(
            "y_ratio", {nullptr, 2, 0, 1}, [](View &view) { return view.GetYRatio(); },
            [](View &view, float ratio) { view.SetYRatio(ratio); }),
        WritableProperty<View, float>(
            "z_ratio", {nullptr, 2, 0, 1}, [](View &view) { return view.GetZRatio(); },
            [](View &view, float ratio) { view.SetZRatio(ratio); }),
    };
    return rows;
}

// The view's mouse gesture (a turn, a move, a reset) is a gesture of each transform parameter.
Core::IEventProvider *ViewCaptured(CGUI3DObjectViewer &view) {
    return &view.GetCapture().GetCaptureEvent();
}
Core::IEventProvider *ViewReleased(CGUI3DObjectViewer &view) {
    return &view.GetCapture().GetReleaseEvent();
}

const std::vector<TPropertyRow<CGUI3DObjectViewer>> &TransformRows() {
    using View = CGUI3DObjectViewer;
    // Unlike the ratios, each row also gives a change event and the capture and release events,
    // because the mouse changes these values in the view itself and not only through the exposed
    // property.
    static const std::vector<TPropertyRow<View>> rows = {
        WritableProperty<View, float>(
            "transform.rx", {nullptr, 2, -180, 180}, [](View &view) { return view.GetRotationX(); },
            [](View &view, float degrees) { view.SetRotationX(degrees); },
            [](View &view) -> Core::IEventProvider * { return &view.GetRotationXChangedEvent(); },
            ViewCaptured, ViewReleased),
        WritableProperty<View, float>(
            "transform.ry", {nullptr, 2, -180, 180}, [](View &view) { return view.GetRotationY(); },
            [](View &view, float degrees) { view.SetRotationY(degrees); },
            [](View &view) -> Core::IEventProvider * { return &view.GetRotationYChangedEvent(); },
            ViewCaptured, ViewReleased),
        WritableProperty<View, float>(
            "transform.rz", {nullptr, 2, -180, 180}, [](View &view) { return view.GetRotationZ(); },
            [](View &view, float degrees) { view.SetRotationZ(degrees); },
            [](View &view) -> Core::IEventProvider * { return &view.GetRotationZChangedEvent(); },
            ViewCaptured, ViewReleased),
        WritableProperty<View, float>(
            "transform.tx", {nullptr, 2, -10, 10}, [](View &view) { return view.GetTranslationX(); },
            [](View &view, float value) { view.SetTranslationX(value); },
            [](View &view) -> Core::IEventProvider * { return &view.GetTranslationXChangedEvent(); },
            ViewCaptured, ViewReleased),
        WritableProperty<View, float>(
            "transform.ty", {nullptr, 2, -10, 10}, [](View &view) { return view.GetTranslationY(); },
            [](View &view, float value) { view.SetTranslationY(value); },
            [](View &view) -> Core::IEventProvider * { return &view.GetTranslationYChangedEvent(); },
            ViewCaptured, ViewReleased),
        WritableProperty<View, float>(
            "transform.tz", {nullptr, 2, -20, 0}, [](View &view) { return view.GetTranslationZ(); },
            [](View &view, float value) { view.SetTranslationZ(value); },
            [](View &view) -> Core::IEventProvider * { return &view.GetTranslationZChangedEvent(); },
            ViewCaptured, ViewReleased),
    };
    return rows;
}

// "<id>.vendor", "<id>.renderer", "<id>.version": the texts the view read from its context.
bool ExposeContextTexts(CSkinModelFactory &factory, CGUI3DObjectViewer &view, const Attributes &attributes) {
    using Text = DataModel::TConstCaptureStringWrapper<GUI::OpenGL::COpenGLWidgetBase>;
    using Getter = const char *(GUI::OpenGL::COpenGLWidgetBase::*)() const;
    // The getters share one signature, so a single loop can make all the texts from pairs of
    // suffix and member pointer.
    const std::pair<const char *, Getter> texts[] = {
        {"vendor", &GUI::OpenGL::COpenGLWidgetBase::GetVendor},
        {"renderer", &GUI::OpenGL::COpenGLWidgetBase::GetRenderer},
        {"version", &GUI::OpenGL::COpenGLWidgetBase::GetVersion},
    };
    bool result = true;
    for (const auto &[suffix, getter] : texts) {
        // An empty name means that the skin does not refer to this text, so no wrapper is made for
        // it.
        const std::string name = ExposedName(factory, attributes, suffix);
        if (name.empty())
            continue;
        // The wrapper is given a function that asks the view, not the text itself. The
        // init-capture copies the member pointer: the binding refers into the local array, which
        // is gone after the return, and C++17 does not let a lambda capture a structured binding
        // by name.
        auto *text = DataModel::CreateCaptureValueWrapper<Text>(
            DataModel::Objects::CStringInfo(name.c_str(), "", ""), static_cast<GUI::OpenGL::COpenGLWidgetBase *>(&view),
            [getter = getter](GUI::OpenGL::COpenGLWidgetBase &owner) { return (owner.*getter)(); }, nullptr, nullptr,
            nullptr);
        ISkinModel &model = factory.GetOwnModel();
        // A refused wrapper is still registered with the model for disconnection, and the loop
        // goes on, so that one refused name does not keep the other texts from being exposed.
        if (!model.AddConstStringWrapper(name.c_str(), text, factory.GetUsedNames(), 1)) {
            model.AddDisconnect(*text, false);
            result = false;
        }
    }
    return result;
}

// The 3-D elements of every open skin: the stack of 3-D containers of each elements handler (its
// top is where the next 3-D object goes), and what each open element pushed.
class C3DElements {
public:
    bool BeginView(CSkinUIElementsHandler &handler, const Attributes &attributes);
    bool BeginColorSurface(CSkinUIElementsHandler &handler, const Attributes &attributes);
    bool BeginCurves(CSkinUIElementsHandler &handler, const Attributes &attributes);
    bool BeginGrid(CSkinUIElementsHandler &handler, const Attributes &attributes);
    bool BeginScriptObject(CSkinUIElementsHandler &handler, const Attributes &attributes);
    bool End(CSkinUIElementsHandler &handler);

private:
    // Null when the handler has no open 3-D container.
    I3DObject *Current(CSkinUIElementsHandler &handler) const;
    void Push(CSkinUIElementsHandler &handler, I3DObject &container);
    // The common start of the 3-D objects: false, with the message, outside a view.
    bool CheckContainer(CSkinUIElementsHandler &handler);
    // Adds the object to the current container, makes it the current one and applies the common
    // 3-D object attributes.
    bool AddObject(CSkinUIElementsHandler &handler, I3DObject *object, const Attributes &attributes);
    static void Log(CSkinUIElementsHandler &handler, int type, const char *text) {
        handler.GetLog().AddMessage(type, text, 0);
    }

    // Borrowed pointers, innermost container last; nothing here deletes the objects. A handler has
    // a key only while it has an open container.
    std::map<CSkinUIElementsHandler *, std::vector<I3DObject *>> m_containers;
    CElementPushes m_pushes;
};

// Looks the handler up with find, so that asking about one without containers adds no empty stack
// to the map.
I3DObject *C3DElements::Current(CSkinUIElementsHandler &handler) const {
    const auto found = m_containers.find(&handler);
    return found == m_containers.end() || found->second.empty() ? nullptr : found->second.back();
}

// Changes the stack and the push record together. It needs an entry opened by m_pushes.Begin for
// this element: without it the bit would be lost or go to an enclosing element, and End would take
// off the wrong container.
void C3DElements::Push(CSkinUIElementsHandler &handler, I3DObject &container) {
    m_containers[&handler].push_back(&container);
    m_pushes.Pushed(handler, CElementPushes::k3DContainer);
}

bool C3DElements::End(CSkinUIElementsHandler &handler) {
    // The record decides what is undone, so one End serves every kind of element: a view normally
    // gives 3 (container and widget), an object 2, and an element that stopped early 0.
    const int pushed = m_pushes.End(handler);
    if (pushed & CElementPushes::k3DContainer) {
        std::vector<I3DObject *> &containers = m_containers[&handler];
        // The bit is set only together with a push, so the stack cannot be empty here. With a grid
        // in a view it holds the root and the grid: the grid's end leaves the root, and the view's
        // end removes the handler's key.
        containers.pop_back();
        if (containers.empty())
            m_containers.erase(&handler);
    }
    if (pushed & CElementPushes::kWidget)
        handler.EndElement();
    return true;
}

// Besides checking, this opens the element's entry in m_pushes, which is why each object's start
// calls it before anything else. When the check fails the entry stays at 0, and End then pops
// nothing.
bool C3DElements::CheckContainer(CSkinUIElementsHandler &handler) {
    m_pushes.Begin(handler);
    if (Current(handler))
        return true;
    Log(handler, Core::IMessageLog::kError, kNoContainer);
    return false;
}

bool C3DElements::AddObject(CSkinUIElementsHandler &handler, I3DObject *object, const Attributes &attributes) {
    // Current is not tested for null, so CheckContainer must have succeeded before. The object is
    // added to its parent before it is pushed; in the opposite order it would become its own
    // child.
    Current(handler)->AddChild(object);
    Push(handler, *object);
    // A false answer concerns the exposed properties only: by now the object is in the tree and on
    // the stack, and the callers go on setting it up.
    return Apply3DObjectAttributes(handler.GetModelFactory(), *object, attributes);
}

bool C3DElements::BeginView(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    m_pushes.Begin(handler);
    // The stack holds something inside any open 3-D container, so a view is refused within a 3-D
    // object as well as directly within another view. A skin and its sub-skins have separate
    // stacks when their handlers differ.
    if (Current(handler)) {
        Log(handler, Core::IMessageLog::kError, "Cannot instantiate a 3D viewer within another");
        return false;
    }
    handler.PushTextAttributes(attributes, false);
    auto *root = new GUI::OpenGL::C3DCompositeObject;
    auto *view = new CGUI3DObjectViewer(root);
    // The root, not the view, goes on the stack, since the objects of the nested elements are
    // added to it as children.
    Push(handler, *root);

    view->SetXRatio(attributes.GetFloatValue("x_ratio", 1));
    view->SetYRatio(attributes.GetFloatValue("y_ratio", 1));
    view->SetZRatio(attributes.GetFloatValue("z_ratio", 1));
    // Without attributes the view is shifted by -2 along z and not along x or y. That lies within
    // the -20 to 0 given for the exposed "transform.tz".
    const float translation[3] = {attributes.GetFloatValue("transform.tx", 0),
                                  attributes.GetFloatValue("transform.ty", 0),
                                  attributes.GetFloatValue("transform.tz", -2)};
    const float rotation[3] = {attributes.GetFloatValue("transform.rx", 0), attributes.GetFloatValue("transform.ry", 0),
                               attributes.GetFloatValue("transform.rz", 0)};
    // The skin's viewpoint is stored as the view's defaults, and ResetView then makes it the
    // current one. A later reset therefore comes back to the skin's viewpoint and not to zero.
    view->SetDefaultTranslationX(translation[0]);
    view->SetDefaultTranslationY(translation[1]);
    view->SetDefaultTranslationZ(translation[2]);
    view->SetDefaultRotationX(rotation[0]);
    view->SetDefaultRotationY(rotation[1]);
    view->SetDefaultRotationZ(rotation[2]);
    view->ResetView();
    // The size has 0 for a missing dimension, while the comparisons with -1 passed to AddWidget
    // still tell it from a 0 written in the skin. A width of 400 alone gives 400 x 0 with the
    // flags false and true.
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    view->SetSize(size);
    const bool persistent = attributes.IsValueEqual("persistent_viewpoint", "true");

    CSkinModelFactory &factory = handler.GetModelFactory();
    bool exposed = ExposeProperties(factory, *view, attributes, RatioRows(), false);
    const char *id = attributes.GetValue("id");
    // The names of the viewpoint parameters and context texts start with the id, so without one
    // neither they nor the capture behind their gestures are set up.
    if (id && *id) {
        handler.GetSkinUI().AddCaptureSource(&view->GetCapture());
        // The call stands before "&& exposed" so that an earlier refusal does not skip it. The
        // results below and in the object elements are joined in the same order: everything is
        // attempted, and one failure makes the whole answer false.
        exposed = ExposeProperties(factory, *view, attributes, TransformRows(), false) && exposed;
        // Only parameters the skin refers to become persistent: when it uses just
        // "<id>.transform.rx", that name is added and the other five are left out.
        if (persistent)
            for (const TPropertyRow<CGUI3DObjectViewer> &row : TransformRows())
                if (const std::string name = ExposedName(factory, attributes, row.suffix); !name.empty())
                    factory.AddPersistentId(name.c_str());
        exposed = ExposeContextTexts(factory, *view, attributes) && exposed;
    }
    const bool applied = handler.ApplyNativeWidgetAttributes(*view, attributes);
    const bool added = handler.AddWidget(view, attributes, size, width == -1, height == -1, true);
    // Recorded even when AddWidget refused the view, because the text attributes pushed at the
    // start still have to be popped by EndElement.
    m_pushes.Pushed(handler, CElementPushes::kWidget);
    return exposed && applied && added;
}

bool C3DElements::BeginColorSurface(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    if (!CheckContainer(handler))
        return false;
    ISkinModel &model = handler.GetSkinModel();
    // The object starts on the model's not-found surface, so it has one to refer to whether or not
    // the binding below finds the surface the skin names.
    auto *surface = new DataModel::GUIWidgets::C3DColorSurface(model.GetSurfaceNotFound());
    bool result = AddObject(handler, surface, attributes);
    handler.BindConstSurface(surface->GetViewer(), attributes);
    DataModel::GUIWidgets::ApplySurfaceViewerAttributes(surface->GetViewer(), attributes, nullptr);
    result = ExposeSurfaceViewer(handler, surface->GetViewer(), attributes) && result;
    // Without these attributes the colours run from black at the low end to white at the high end.
    const Containers::CAttributeColor low = attributes.GetColorValue("low_color", {0, 0, 0});
    const Containers::CAttributeColor high = attributes.GetColorValue("high_color", {255, 255, 255});
    surface->SetLowColor(Graphics::CRGBColor(low.r, low.g, low.b));
    surface->SetHighColor(Graphics::CRGBColor(high.r, high.g, high.b));
    // Any other value, a missing one included, gives 2. The numbers follow the order of the names
    // in the "draw_style" row below (points 0, wireframe 1, solid 2), so the two must be changed
    // together.
    surface->SetDrawStyle(attributes.IsValueEqual("draw_style", "points")      ? 0
                          : attributes.IsValueEqual("draw_style", "wireframe") ? 1
                                                                               : 2);
    using Surface = DataModel::GUIWidgets::C3DColorSurface;
    // Static, as the rows of the view are: it is built at the first surface and serves every later
    // one, since the functions get the surface passed in.
    static const std::vector<TPropertyRow<Surface>> drawStyle = {
        WritableProperty<Surface, int>(
            "draw_style", {nullptr, 1, 0, 2, "points;wireframe;solid"},
            [](Surface &object) { return object.GetDrawStyle(); },
            [](Surface &object, int style) { object.SetDrawStyle(style); }),
    };
    result = ExposeProperties(handler.GetModelFactory(), *surface, attributes, drawStyle, false) && result;
    return result;
}

bool C3DElements::BeginCurves(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    if (!CheckContainer(handler))
        return false;
    ISkinModel &model = handler.GetSkinModel();
    // Both axes start on the same not-found curve; each viewer is then bound on its own, so one
    // curve can be missing while the other is shown.
    auto *curves = new DataModel::GUIWidgets::C3DXYZCurves(model.GetCurveNotFound(), model.GetCurveNotFound());
    bool result = AddObject(handler, curves, attributes);
    // Two kinds of prefix are in use: "x_" and "y_" for binding the curves, "x_curve." and
    // "y_curve." for the attributes and exposed properties of each viewer.
    handler.BindConstCurve(curves->GetFirstViewer(), attributes, "x_");
    handler.BindConstCurve(curves->GetSecondViewer(), attributes, "y_");
    DataModel::GUIWidgets::ApplyCurveViewerAttributes(curves->GetFirstViewer(), attributes, "x_curve.");
    DataModel::GUIWidgets::ApplyCurveViewerAttributes(curves->GetSecondViewer(), attributes, "y_curve.");
    result =
        ExposeCurveViewer(handler, curves->GetFirstViewer(), attributes, "x_curve.") && result;
    result =
        ExposeCurveViewer(handler, curves->GetSecondViewer(), attributes, "y_curve.") && result;
    // Without a "color" the curves take the current text colour, whose lowest byte is the first
    // component: 0x336699 is split into 0x99, 0x66 and 0x33, that is 153, 102 and 51.
    const uint32_t text = handler.GetCurrentTextColor();
    const Containers::CAttributeColor color =
        attributes.GetColorValue("color", {static_cast<uint8_t>(text & 0xFF), static_cast<uint8_t>((text >> 8) & 0xFF),
                                           static_cast<uint8_t>((text >> 16) & 0xFF)});
    curves->SetColor(Graphics::CRGBColor(color.r, color.g, color.b));
    curves->SetPointsCount(attributes.GetIntValue("positions_count", 1024));
    using Curves = DataModel::GUIWidgets::C3DXYZCurves;
    // The upper bound is the largest 32-bit signed integer, so the exposed range allows any count
    // from 0 that the property's int type can hold.
    static const std::vector<TPropertyRow<Curves>> count = {
        WritableProperty<Curves, int>(
            "positions_count", {nullptr, 1, 0, 2147483647.0}, [](Curves &object) { return object.GetPointsCount(); },
            [](Curves &object, int points) { object.SetPointsCount(points); }),
    };
    result = ExposeProperties(handler.GetModelFactory(), *curves, attributes, count, false) && result;
    return result;
}

bool C3DElements::BeginGrid(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    if (!CheckContainer(handler))
        return false;
    // One not-found parameter serves all three axes until each is bound to its own.
    DataModel::Objects::ICaptureParam &notFound = handler.GetSkinModel().GetParamNotFound();
    auto *grid = new DataModel::GUIWidgets::C3DGrid(notFound, notFound, notFound);
    bool result = AddObject(handler, grid, attributes);
    // Viewers and prefixes are matched by index, so both arrays must keep the order x, y, z.
    DataModel::Controls::CParamViewer *axes[] = {&grid->GetXViewer(), &grid->GetYViewer(), &grid->GetZViewer()};
    const char *const prefixes[] = {"x_", "y_", "z_"};
    for (int axis = 0; axis < 3; ++axis) {
        DataModel::Controls::ApplyParamViewerAttributes(*axes[axis], attributes, prefixes[axis]);
        handler.BindParamInfo(*axes[axis], attributes, prefixes[axis]);
        result = ExposeScale(handler, *axes[axis], attributes, prefixes[axis]) && result;
    }
    return result;
}

bool C3DElements::BeginScriptObject(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    if (!CheckContainer(handler))
        return false;
    // The last field asks for script messages that point to this element in the skin document.
    const CRenderScript script = CreateRenderScript(handler, attributes,
                                                    {"no script engine available, cannot use script.", "OpenGL",
                                                     &AngelScriptEngine::AddOpenGLNamespaceBinding, true});
    // No object was made and no container pushed, so the stack still has the enclosing container
    // on top, and a 3-D element nested in this one would be added there.
    if (!script.command)
        return script.answer;
    ISkinModel &model = handler.GetSkinModel();
    auto *object = new C3DGLScriptObject(script.command);
    const bool result = AddObject(handler, object, attributes);
    // The model owns the script command while the object only points to it. Registering the object
    // lets the model make it drop that pointer, after which it draws no script.
    model.AddDisconnect(*object, false);
    // The command calls RequestRedraw, which only notifies the view; the script itself runs later,
    // when the view paints the object.
    AddInvalidateAction(handler, attributes,
                        new Core::TCommand<C3DGLScriptObject>(object, &C3DGLScriptObject::RequestRedraw));
    return result;
}

} // namespace

std::shared_ptr<CSkinUIExtension> MakeView3DSkinExtension() {
    // All the elements must share this one instance: an object element finds its parent on the
    // stack that the view's start filled, and separate instances would each have a stack of their
    // own.
    auto elements = std::make_shared<C3DElements>();
    auto extension = std::make_shared<CSkinUIExtension>();
    using Begin = bool (C3DElements::*)(CSkinUIElementsHandler &, const Attributes &);
    struct CElement {
        const char *name;
        Begin begin;
        // The attributes, such as "surface_id", through which the element names other things in
        // the skin; AddElement receives them along with the callbacks.
        std::vector<std::string> usedIds;
    };
    const CElement table[] = {
        {"VIEW_3D", &C3DElements::BeginView, {}},
        {"COLOR_SURFACE_3D", &C3DElements::BeginColorSurface, {"surface_id"}},
        {"XY_CURVES_3D", &C3DElements::BeginCurves, {"x_curve_id", "y_curve_id"}},
        {"GRID_3D", &C3DElements::BeginGrid, {"x_param_info_id", "y_param_info_id", "z_param_info_id"}},
        {"GL_OBJECT_3D", &C3DElements::BeginScriptObject, {"requires"}},
    };
    // The callbacks outlive the table, so each copies its member pointer and shares ownership of
    // the elements object, which lives until the last callback is gone.
    for (const CElement &element : table)
        extension->AddElement(
            element.name,
            [elements, begin = element.begin](CSkinUIElementsHandler &handler,
                                              const CSkinUIExtension::Attributes &attributes) {
                // Written with an explicit dereference because std::shared_ptr has no ->*
                // operator.
                return ((*elements).*begin)(handler, attributes);
            },
            element.usedIds, [elements](CSkinUIElementsHandler &handler) { return elements->End(handler); });
    return extension;
}

} // namespace Wexel::AppEngine
