// The passive widget elements of the elements handler: TEXT (a fixed text, or a string of the
// model), IMAGE and WIDGET (a plain box that groups other widgets).
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/Graphics/Geometry/Align.h"
#include "Wexel/GUI/Layout/BaseGroupLayoutCell.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/StringTextLightWidget.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Wexel::AppEngine {

// A TEXT with a non-empty "string_id" shows that string of the model, and the dimensions it leaves
// free follow the string as it changes; any other shows the fixed "value". Without a width the text
// is measured on one line.
bool CSkinUIElementsHandler::BeginText(const Attributes &attributes) {
    PushTextAttributes(attributes, false);
    const char *stringId = attributes.GetValue("string_id");
    CStringTextLightWidget *boundText = stringId && *stringId ? new CStringTextLightWidget() : nullptr;
    GUI::LightWidgets::CTextLightWidget *text = boundText ? boundText : new GUI::LightWidgets::CTextLightWidget(true);
    // The drawer is set up with its automatic sizing off and measured once: the layout cell keeps the
    // size from then on.
    Graphics::CTextDrawer &drawer = text->GetTextDrawer();
    if (!boundText)
        text->GetTextValue().SetValue(attributes.GetValue("value"));
    ApplyTextAttributes(drawer, attributes);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    if (width == -1) {
        Graphics::CTextOptions options = drawer.GetTextOptions();
        options.flags = static_cast<uint8_t>(options.flags & ~Graphics::CTextOptions::kWordBreak);
        drawer.SetTextOptions(options);
    }
    Core::C2DSize size = width == -1 || height == -1 ? drawer.MeasureText(MeasuringSurface()) : Core::C2DSize();
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    drawer.SetSize(size);
    const bool added = AddLightWidget(text, attributes, size, false, false, true, true);
    if (boundText) {
        boundText->FollowTextSize(GetCurrentLayoutCell(), width == -1, height == -1);
        BindConstString(*boundText, attributes);
    }
    return added;
}

// The picture with its mask files; its size unless "width" or "height" say otherwise.
bool CSkinUIElementsHandler::BeginImage(const Attributes &attributes) {
    PushTextAttributes(attributes, false);
    auto *image = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics &graphics = image->GetImageGraphics();
    std::unique_ptr<Graphics::ISharedBitmap> bitmap;
    std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    const bool hasAlpha = LoadElementImage(attributes, {"image"}, bitmap, mouseMask);
    if (bitmap) {
        if (hasAlpha)
            graphics.SetAlphaImage(*bitmap, mouseMask.get(), 255);
        else
            graphics.SetImage(*bitmap, mouseMask.get());
    }
    const bool repeat = attributes.IsValueEqual("repeat", "true");
    int fillMode = Graphics::CImageGraphics::kFillNormal;
    if (repeat)
        fillMode = Graphics::CImageGraphics::kFillRepeat;
    if (attributes.IsValueEqual("stretch", "true"))
        fillMode = Graphics::CImageGraphics::kFillStretch;
    graphics.SetFillMode(fillMode);
    Core::C2DSize size = graphics.GetImageSize();
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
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
