/*
 * Builds the CANVAS element: its start turns the attributes into a script command, a drawable that
 * runs the command and a light widget that shows the drawable, and its end closes what the start
 * opened. Both callbacks share one CCanvasElement, kept alive by the shared pointers they capture.
 * CElementPushes links each start with its end, so that a canvas left without a script ends
 * without closing its parent's container.
 */
#include "Wexel/SkinDrawing/Canvas/CanvasSkinExtension.h"

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/SkinDrawing/Bindings/GraphicsBinding.h"
#include "Wexel/SkinDrawing/Canvas/ScriptCanvasGraphics.h"
#include "Wexel/SkinDrawing/ElementPushes.h"
#include "Wexel/SkinDrawing/RenderScript.h"
#include "Wexel/SkinDrawing/ScriptEngineAccess.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <algorithm>

namespace Wexel::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;

class CCanvasElement {
public:
    explicit CCanvasElement(std::string userDataFolder) : m_userDataFolder(std::move(userDataFolder)) {}

    bool Begin(CSkinUIElementsHandler &handler, const Attributes &attributes);
    bool End(CSkinUIElementsHandler &handler);

private:
    const std::string m_userDataFolder;
    CElementPushes m_pushes;
};

bool CCanvasElement::Begin(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    // Comes before the first return, so that End finds an entry of this element even when no
    // script was made, and does not take that of an enclosing canvas.
    m_pushes.Begin(handler);
    const CRenderScript script =
        CreateRenderScript(handler, attributes,
                           {"No script engine available, cannot use script canvas.", "Wx::Graphics",
                            &AngelScriptEngine::AddGraphicsNamespaceBinding, false});
    if (!script.command)
        return script.answer;
    AllowScriptFileFolders(*script.engine, handler.GetParser().GetCurrentFolder(), m_userDataFolder,
                           handler.GetWriteAccess());
    ISkinModel &model = handler.GetSkinModel();
    handler.PushTextAttributes(attributes, false);
    auto *graphics = new CScriptCanvasGraphics(script.command, attributes.IsValueEqual("mouse_sensitive", "true"));
    graphics->SetScriptHandlesOpacity(attributes.IsValueEqual("script_handles_opacity", "true"));
    model.AddDisconnect(*graphics, false);
    auto *widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, true);
    // A missing width or height reads as -1: the size gets 0 for it, and the flag given to
    // AddLightWidget tells that it was left out. A width of 200 alone gives 200 x 0 with the flags
    // false and true, and the drawable then gets no size here.
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    const bool result = handler.AddLightWidget(widget, attributes, size, width == -1, height == -1, true, true);
    // Recorded whatever AddLightWidget answered: the text attributes are pushed by now, and only
    // EndElement takes them off again.
    m_pushes.Pushed(handler, CElementPushes::kWidget);
    if (width != -1 && height != -1)
        graphics->SetSize(size);

    AddInvalidateAction(handler, attributes,
                        new Core::TCommand<GUI::IWidgetBase>(widget, &GUI::IWidgetBase::InvalidateAll));
    return result;
}

bool CCanvasElement::End(CSkinUIElementsHandler &handler) {
    if (m_pushes.End(handler) & CElementPushes::kWidget)
        handler.EndElement();
    return true;
}

} // namespace

std::shared_ptr<CSkinUIExtension> MakeCanvasSkinExtension(const std::string &userDataFolder) {
    auto canvas = std::make_shared<CCanvasElement>(userDataFolder);
    auto extension = std::make_shared<CSkinUIExtension>();
    extension->AddElement(
        "CANVAS",
        [canvas](CSkinUIElementsHandler &handler, const CSkinUIExtension::Attributes &attributes) {
            return canvas->Begin(handler, attributes);
        },
        {"requires"}, [canvas](CSkinUIElementsHandler &handler) { return canvas->End(handler); });
    return extension;
}

} // namespace Wexel::AppEngine
