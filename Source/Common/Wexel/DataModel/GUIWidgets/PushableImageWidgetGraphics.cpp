/*
 * Draws the one picture of a set that belongs to a widget's current visual state. A change of the
 * state value selects another picture in the drawer, and the drawer's redraw requests are passed
 * on as requests of this drawable. Fill the slots first and call FitSizeToImages afterwards, since
 * the size comes from the pictures.
 */
#include "Wexel/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {
// Pushed is the highest state, 4, so this gives 5 slots, numbered 0 to 4.
constexpr int PushableStatesCount = PushableWidget::Pushed + 1;
}

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue> &state)
    : m_state(state), m_stateCommand(this, &CPushableImageWidgetGraphics::UpdateImageIndex),
      m_redraw(this, &CPushableImageWidgetGraphics::RelayRedraw) {
    m_drawer.GetCatalog().SetCount(PushableStatesCount);
    m_state.GetValueChangedEventProvider().AddListener(m_stateCommand);
    m_drawer.GetRedrawEventProvider().AddListener(m_redraw);
    // The listener hears later changes only, so the picture of the state at construction is
    // selected by hand, after the catalog has its slots.
    UpdateImageIndex();
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics() {
    // Both commands are members of this object; left registered, the state, which lives longer,
    // would notify a destroyed one.
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateCommand);
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redraw);
}

void CPushableImageWidgetGraphics::SetNormalImage(int slot, const Graphics::ISharedBitmap &image,
                                                  const Graphics::ISharedBitmap *mask) {
    m_drawer.GetCatalog().SetNormalImage(slot, image, mask);
}

void CPushableImageWidgetGraphics::SetAlphaImage(int slot, const Graphics::ISharedBitmap &image,
                                                 const Graphics::ISharedBitmap *mask, uint8_t alpha) {
    m_drawer.GetCatalog().SetAlphaImage(slot, image, mask, alpha);
}

// The base alone takes a later size: the drawer keeps that of its largest picture.
void CPushableImageWidgetGraphics::FitSizeToImages() {
    m_drawer.FitSizeToImages();
    Core::C2DSize size;
    m_drawer.GetSize(size);
    SetSize(size);
}

void CPushableImageWidgetGraphics::UpdateImageIndex() {
    // State values double as slot numbers, so Hovered (3) shows slot 3 with no mapping between
    // them.
    m_drawer.SetImageIndex(m_state.GetValue());
}

} // namespace Wexel::DataModel::GUIWidgets
