/*
 * Draws a knob from film strips, one strip for each visual state and one frame for each display
 * position. The constructor subscribes to the viewer, the state and the drawer; a change in either
 * of the first two runs UpdateFrame, and the drawer's redraw requests go to RelayRedraw. Setters
 * hand images, orientation and sizes to the drawer.
 */
#include "Wexel/DataModel/GUIWidgets/ParamKnobGraphics.h"

#include "Wexel/DataModel/Controls/ParamViewer.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

namespace {
// The state's value indexes the strips directly, so this must cover the highest one, 4, plus one.
constexpr int PushableStatesCount = 5;
}

// Adding 0.5 before the cast rounds to the nearest frame: position 0.3 of 11 frames gives 3.5, cut
// to 3.
int FilmStripFrame(double position, int framesCount) {
    return static_cast<int>(position * (framesCount - 1) + 0.5);
}

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer &viewer,
                                       Core::TIConstValue<PushableWidget::EStateValue> &state)
    : m_viewer(viewer), m_state(state), m_update(this, &CParamKnobGraphics::UpdateFrame),
      m_redraw(this, &CParamKnobGraphics::RelayRedraw) {
    m_drawer.GetCatalog().SetCount(PushableStatesCount);
    m_viewer.GetPositionChangedEvent().AddListener(m_update);
    m_state.GetValueChangedEventProvider().AddListener(m_update);
    m_drawer.GetRedrawEventProvider().AddListener(m_redraw);
    // Position and state may already be set, and no event reports that, so the first frame is
    // chosen here.
    UpdateFrame();
}

CParamKnobGraphics::~CParamKnobGraphics() {
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redraw);
    m_state.GetValueChangedEventProvider().RemoveListener(m_update);
    m_viewer.GetPositionChangedEvent().RemoveListener(m_update);
}

// Counts below 1 become 1, which shows frame 0. The viewer is given the count as well, so its
// positions and the frames match one to one.
void CParamKnobGraphics::SetImagesCount(int count) {
    count = std::max(count, 1);
    m_drawer.GetCatalog().SetCount(PushableStatesCount);
    m_viewer.SetPositionsCount(count);
    m_imagesCount = count;
    m_drawer.SetFramesCount(count);
    UpdateFrame();
}

void CParamKnobGraphics::SetImageOrientation(int vertical) {
    m_drawer.SetVertical(vertical != 0);
}

void CParamKnobGraphics::SetNormalImage(int strip, const Graphics::ISharedBitmap &image,
                                        const Graphics::ISharedBitmap *mask) {
    m_drawer.GetCatalog().SetNormalImage(strip, image, mask);
}

void CParamKnobGraphics::SetAlphaImage(int strip, const Graphics::ISharedBitmap &image,
                                       const Graphics::ISharedBitmap *mask, uint8_t alpha) {
    m_drawer.GetCatalog().SetAlphaImage(strip, image, mask, alpha);
}

void CParamKnobGraphics::FitSizeToImages() {
    m_drawer.FitSizeToStrips();
    Core::C2DSize size;
    m_drawer.GetSize(size);
    // Goes through SetSize so that the graphics base learns the drawer's fitted size.
    SetSize(size);
}

void CParamKnobGraphics::SetSize(const Core::C2DSize &size) {
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

void CParamKnobGraphics::UpdateFrame() {
    m_drawer.SetFrame(FilmStripFrame(m_viewer.GetNormalizedPosition(), m_imagesCount));
    m_drawer.SetStripIndex(m_state.GetValue());
}

} // namespace Wexel::DataModel::GUIWidgets
