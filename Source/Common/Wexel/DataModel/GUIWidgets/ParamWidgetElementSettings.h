#pragma once

#include <functional>
#include <memory>

namespace Wexel::Containers {
class IConstNamedAttributes;
}
namespace Wexel::Graphics {
class ISharedBitmap;
class CImageCatalog;
} // namespace Wexel::Graphics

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

// The pictures of a drawable that keeps one per visual state of a pushable widget (slots 0 disabled
// to 4 pushed), loaded from the name and its state suffixes in the skin's order (normal, disabled,
// hover, focus, pushed); each picture found goes to put with its slot.
void LoadPushableStateImages(IElementImageSource &images, const char *name,
                             const std::function<void(int slot, const IElementImageSource::CImage &image)> &put);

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
