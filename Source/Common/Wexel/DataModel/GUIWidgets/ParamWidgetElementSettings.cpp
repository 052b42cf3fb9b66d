/*
 * Applies the named attributes and pictures of a skin element to a knob, slider, meter or linear
 * meter that already exists. Each Apply function passes on the widget's own settings, lets the
 * shared Controls helpers set up the parameter control or viewer, then loads one picture per
 * visual state. Sizes are taken after loading because they are measured from the pictures. Nothing
 * is kept between calls: an attribute that is not given falls back to the default written beside
 * its name.
 */
#include "Wexel/DataModel/GUIWidgets/ParamWidgetElementSettings.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"
#include "Wexel/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Wexel/GUI/Events/Event.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {

// Alt is the fallback: whatever does not compare equal to "ctrl" ends up there, so a misspelt
// value raises no error.
int ResetModifierOf(const Containers::IConstNamedAttributes &attributes) {
    return attributes.IsValueEqual("reset_modifier_key", "ctrl") ? GUI::ModifierControl : GUI::ModifierAlt;
}

// The track, its lit part and the thumb, one picture per state; sized to the pictures, the whole
// to its natural size unless "width" or "height" says otherwise.
template <class Graphics, size_t N>
void LoadLinearPictures(Graphics &graphics, const Containers::IConstNamedAttributes &attributes,
                        IElementImageSource &images, const CStateSlot (&states)[N]) {
    CMultiBitmapLinearDrawer &track = graphics.GetTrackDrawer();
    SetWidgetStateImages(track.GetBackgroundCatalog(), images, "image", states);
    SetWidgetStateImages(track.GetSelectedCatalog(), images, "image_selected", states);
    SetWidgetStateImages(graphics.GetThumbDrawer().GetCatalog(), images, "thumb_image", states);
    // Both drawers are fitted only once their pictures are in, and the natural size is read after
    // both fits, since it has to reflect the loaded pictures.
    track.FitSizeToImages();
    graphics.GetThumbDrawer().FitSizeToImages();
    Core::C2DSize size = graphics.GetNaturalSize();
    // -1 means "not given", so each dimension is overridden on its own: a natural size of 120 x 20
    // with "width" 200 becomes 200 x 20. A 0 counts as given and is passed on.
    size.width = attributes.GetIntValue("width", -1) == -1 ? size.width : attributes.GetIntValue("width", -1);
    size.height = attributes.GetIntValue("height", -1) == -1 ? size.height : attributes.GetIntValue("height", -1);
    graphics.SetSize(size);
}

// A margin that is not given is set to 0 instead of leaving the track's earlier value in place.
void ApplyTrack(CMultiBitmapLinearDrawer &track, const Containers::IConstNamedAttributes &attributes) {
    track.SetMarginBefore(attributes.GetIntValue("margin_before", 0));
    track.SetMarginAfter(attributes.GetIntValue("margin_after", 0));
}

} // namespace

void ApplyKnobElement(CGUIImageParamKnob &knob, const Containers::IConstNamedAttributes &attributes,
                      IElementImageSource &images) {
    CParamKnobGraphics &graphics = knob.GetKnobGraphics();
    graphics.SetImagesCount(attributes.GetIntValue("images_count", 2));
    // Without the attribute the knob keeps the pixel range it already has; any value but -1
    // replaces it.
    const int pixels = attributes.GetIntValue("pixel_range", -1);
    if (pixels != -1)
        knob.SetPixelRange(pixels);
    knob.GetMouseControl().SetResetModifierKey(ResetModifierOf(attributes));
    // The two orientation settings run opposite ways: the knob takes true for "horizontal", the
    // picture strip takes 0 for it and 1 for anything else.
    knob.SetOrientation(attributes.IsValueEqual("orientation", "horizontal"));
    graphics.SetImageOrientation(attributes.IsValueEqual("image_orientation", "horizontal") ? 0 : 1);
    Controls::ApplyParamControlAttributes(knob.GetParamControl(), attributes, "");
    // Loads all five states, pushed included, and fits the size to them, so no separate fit is
    // needed here. The returned value is constantly true and carries no information.
    LoadButtonStateImages(graphics, images);
}

void ApplySliderElement(CSkinLinearParamSlider &slider, const Containers::IConstNamedAttributes &attributes,
                        IElementImageSource &images) {
    CSkinParamLinearSliderGraphics &graphics = slider.GetSliderGraphics();
    slider.SetOrientation(attributes.IsValueEqual("orientation", "horizontal"));
    // Without "positions_count" a real parameter slides continuously.
    slider.GetParamControl().SetPositionsCount(attributes.GetIntValue("positions_count", -1));
    slider.GetMouseControl().SetResetModifierKey(ResetModifierOf(attributes));
    ApplyTrack(graphics.GetTrackDrawer(), attributes);
    // A coordinate that is not given goes to the graphics as -1, each one by itself; unlike
    // "pixel_range", the call is not skipped.
    graphics.SetTrackCenter(
        Core::C2DPoint(attributes.GetIntValue("h_center", -1), attributes.GetIntValue("v_center", -1)));
    graphics.SetThumbCenter(
        Core::C2DPoint(attributes.GetIntValue("thumb_h_center", -1), attributes.GetIntValue("thumb_v_center", -1)));
    Controls::ApplyParamControlAttributes(slider.GetParamControl(), attributes, "");
    // WidgetStates has no pushed entry, so slots 0 to 3 are requested and slot 4 is never filled
    // from the skin.
    LoadLinearPictures(graphics, attributes, images, WidgetStates);
    const int pixels = attributes.GetIntValue("pixel_range", -1);
    if (pixels != -1)
        slider.SetPixelRange(pixels);
}

// A meter takes no input, so just the normal and disabled pictures are asked for; the focus, hover
// and pushed slots are left alone. The size is fitted last, from those pictures.
void ApplyMeterElement(CGUIImageParamMeter &meter, const Containers::IConstNamedAttributes &attributes,
                       IElementImageSource &images) {
    CGUIImageParamMeterGraphics &graphics = meter.GetMeterGraphics();
    graphics.SetImagesCount(attributes.GetIntValue("images_count", 2));
    graphics.SetImageOrientation(attributes.IsValueEqual("image_orientation", "horizontal") ? 0 : 1);
    Controls::ApplyParamViewerAttributes(meter.GetViewer(), attributes, "");
    SetWidgetStateImages(graphics, images, "image", InactiveStates);
    graphics.FitSizeToImages();
}

// Shares the track and picture loading with the slider, "width" and "height" included, but
// configures a viewer in place of a parameter control and loads only the normal and disabled
// states.
void ApplyLinearMeterElement(CGUIImageParamLinearMeter &meter, const Containers::IConstNamedAttributes &attributes,
                             IElementImageSource &images) {
    CGUIImageParamLinearMeterGraphics &graphics = meter.GetMeterGraphics();
    graphics.GetTrackDrawer().SetHorizontal(attributes.IsValueEqual("orientation", "horizontal"));
    ApplyTrack(graphics.GetTrackDrawer(), attributes);
    Controls::ApplyParamViewerAttributes(meter.GetViewer(), attributes, "");
    LoadLinearPictures(graphics, attributes, images, InactiveStates);
}

} // namespace Wexel::DataModel::GUIWidgets
