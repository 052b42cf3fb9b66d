// The passive widget elements of the elements handler: TEXT (a fixed text), IMAGE and WIDGET (a
// plain box that groups other widgets).
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/Graphics/Geometry/Align.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <algorithm>
#include <memory>

namespace Wexel::AppEngine {

namespace {} // namespace

bool CSkinUIElementsHandler::BeginText(const Attributes &attributes) {
    PushTextAttributes(attributes, false);
    auto *text = new GUI::LightWidgets::CTextLightWidget(true);
    // The drawer is set up with its automatic sizing off and measured once: the layout cell keeps the
    // size from then on.
    Graphics::CTextDrawer &drawer = text->GetTextDrawer();
    text->GetTextValue().SetValue(attributes.GetValue("value"));
    ApplyTextAttributes(drawer, attributes);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    Core::C2DSize size = width == -1 || height == -1 ? drawer.MeasureText(MeasuringSurface()) : Core::C2DSize();
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    drawer.SetSize(size);
    return AddLightWidget(text, attributes, size, false, false, true, true);
}

bool CSkinUIElementsHandler::BeginImage(const Attributes &attributes) {
    PushTextAttributes(attributes, false);
    auto *image = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics &graphics = image->GetImageGraphics();
    const std::unique_ptr<char[]> path(m_parser.GetStateImagePath(attributes, "image", nullptr, nullptr));
    Graphics::CGraphicResourcesManager &cache =
        (m_resources ? *m_resources : GUI::GetResourcesManager()).GetGraphicResources();
    bool hasAlpha = false;
    const std::unique_ptr<Graphics::ISharedBitmap> bitmap(path ? cache.GetBitmap(path.get(), &hasAlpha) : nullptr);
    if (bitmap) {
        const std::unique_ptr<Graphics::ISharedBitmap> mask(hasAlpha ? cache.GetAlphaMouseMask(path.get()) : nullptr);
        if (hasAlpha)
            graphics.SetAlphaImage(*bitmap, mask.get(), 255);
        else
            graphics.SetImage(*bitmap, nullptr);
    }
    const bool repeat = attributes.IsValueEqual("repeat", "true");
    int fillMode = Graphics::CImageGraphics::kFillNormal;
    if (repeat)
        fillMode = Graphics::CImageGraphics::kFillRepeat;
    if (attributes.IsValueEqual("stretch", "true"))
        fillMode = Graphics::CImageGraphics::kFillStretch;
    graphics.SetFillMode(fillMode);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    Core::C2DSize size = graphics.GetImageSize();
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    graphics.SetSize(size);
    return AddLightWidget(image, attributes, size, width == -1 && repeat, height == -1 && repeat, true, true);
}

bool CSkinUIElementsHandler::BeginWidget(const Attributes &attributes) {
    PushTextAttributes(attributes, false);
    auto *graphics = new Graphics::C2DEmptyGraphics(attributes.IsValueEqual("mouse_sensitive", "true"));
    auto *widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, true);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    const bool result = AddLightWidget(widget, attributes, size, width == -1, height == -1, true, true);
    if (width != -1 && height != -1)
        graphics->SetSize(size);
    return result;
}

} // namespace Wexel::AppEngine
