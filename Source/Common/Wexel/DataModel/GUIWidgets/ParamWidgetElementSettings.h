#pragma once

#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"

#include <cstddef>
#include <memory>

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::DataModel::GUIWidgets {

class CGUIImageParamKnob;
class CSkinLinearParamSlider;
class CGUIImageParamMeter;
class CGUIImageParamLinearMeter;

// Where an element's pictures come from: the picture of an image attribute (a base name such as
// "image" or "thumb_image" and a state suffix such as "_hover", falling back as the skin's rules
// say), with its mouse mask, and whether it carries alpha. The skin's element handler answers.
class IElementImageSource {
public:
    struct CImage {
        std::unique_ptr<Graphics::ISharedBitmap> bitmap;
        std::unique_ptr<Graphics::ISharedBitmap> mask;
        bool alpha = false;
    };
    virtual CImage Load(const char *name, const char *stateSuffix) = 0;
    virtual ~IElementImageSource() = default;
};

// The picture of one state of an element (the name, such as "image" or "thumb_image", and the
// state's suffix, such as "_hover") into its slot of a store that keeps one picture per visual
// state (slots 0 disabled, 1 normal, 2 focus, 3 hover, 4 pushed): alpha-blended at full opacity
// when it carries alpha, opaque otherwise. False, and the slot left as it was, when the skin gives
// no picture.
template <class Store>
bool SetWidgetStateImage(Store &store, IElementImageSource &images, const char *name, const char *stateSuffix,
                         int slot) {
    const IElementImageSource::CImage image = images.Load(name, stateSuffix);
    if (!image.bitmap)
        return false;
    if (image.alpha)
        store.SetAlphaImage(slot, *image.bitmap, image.mask.get(), 255);
    else
        store.SetNormalImage(slot, *image.bitmap, image.mask.get());
    return true;
}

// The state suffixes in the order the skin's pictures are loaded, with the slot each fills.
struct CStateSlot {
    const char *suffix;
    int slot;
};
inline constexpr CStateSlot PushableStates[] = {
    {nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
inline constexpr CStateSlot WidgetStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}};
inline constexpr CStateSlot InactiveStates[] = {{nullptr, 1}, {"_disabled", 0}};

template <class Store, size_t N>
void SetWidgetStateImages(Store &store, IElementImageSource &images, const char *name, const CStateSlot (&states)[N]) {
    for (const CStateSlot &state : states)
        SetWidgetStateImage(store, images, name, state.suffix, state.slot);
}

// The pictures of an image button's states ("image", "image_disabled", "image_hover",
// "image_focus", "image_pushed"), then its size from them.
template <class Drawable> bool LoadButtonStateImages(Drawable &drawable, IElementImageSource &images) {
    SetWidgetStateImages(drawable, images, "image", PushableStates);
    drawable.FitSizeToImages();
    return true;
}

// What the skin elements of the parameter widgets set from their attributes, in the order of
// their tables: the widget's own attributes, the parameter control's or viewer's settings, then
// the pictures of each state, and the size the pictures give (or "width" and "height" where the
// element reads them).
void ApplyKnobElement(CGUIImageParamKnob &knob, const Containers::IConstNamedAttributes &attributes,
                      IElementImageSource &images);
void ApplySliderElement(CSkinLinearParamSlider &slider, const Containers::IConstNamedAttributes &attributes,
                        IElementImageSource &images);
void ApplyMeterElement(CGUIImageParamMeter &meter, const Containers::IConstNamedAttributes &attributes,
                       IElementImageSource &images);
void ApplyLinearMeterElement(CGUIImageParamLinearMeter &meter, const Containers::IConstNamedAttributes &attributes,
                             IElementImageSource &images);

} // namespace Wexel::DataModel::GUIWidgets
