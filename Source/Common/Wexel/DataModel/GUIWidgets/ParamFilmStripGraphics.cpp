/*
 * Turns a parameter's display position and a widget's state into one picture of a set of film
 * strips. The viewer's position event and the state's change event both lead to UpdateFrame, which
 * sets frame and strip on the drawer; the drawer's redraw requests are then passed on as the
 * graphics' own. The images count is shared by the viewer, the drawer and the frame calculation,
 * so it is changed through SetImagesCount.
 */
#include "Wexel/DataModel/GUIWidgets/ParamFilmStripGraphics.h"

#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

// Rounds to the nearest frame, since the cast cuts off the fraction: position 0.5 of 4 frames
// gives 0.5 * 3 + 0.5 = 2, and position 1 gives 3, the last. A count of 1 gives frame 0 for
// positions 0 to 1.
int FilmStripFrame(double position, int framesCount) {
    return static_cast<int>(position * (framesCount - 1) + 0.5);
}

template <class State, int Strips>
TParamFilmStripGraphics<State, Strips>::TParamFilmStripGraphics(Controls::IParamViewer &viewer,
                                                                Core::TIConstValue<State> &state)
    : m_viewer(viewer), m_state(state), m_update(this, &TParamFilmStripGraphics::UpdateFrame),
      m_redraw(this, &TParamFilmStripGraphics::RelayRedraw) {
    // The catalog and frame count are set before UpdateFrame selects from them.
    m_drawer.GetCatalog().SetCount(Strips);
    m_drawer.SetFramesCount(m_imagesCount);
    m_viewer.GetPositionChangedEvent().AddListener(m_update);
    m_state.GetValueChangedEventProvider().AddListener(m_update);
    m_drawer.GetRedrawEventProvider().AddListener(m_redraw);
    UpdateFrame();
}

// Viewer and state live on after this object, so a listener left behind would call into a
// destroyed one.
template <class State, int Strips> TParamFilmStripGraphics<State, Strips>::~TParamFilmStripGraphics() {
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redraw);
    m_state.GetValueChangedEventProvider().RemoveListener(m_update);
    m_viewer.GetPositionChangedEvent().RemoveListener(m_update);
}

// The frame is chosen again at once: the viewer's new count may leave its position unchanged.
template <class State, int Strips> void TParamFilmStripGraphics<State, Strips>::SetImagesCount(int count) {
    // At least one frame keeps count - 1 from going negative in FilmStripFrame.
    count = std::max(count, 1);
    m_drawer.GetCatalog().SetCount(Strips);
    // If this raises the position event, UpdateFrame still runs with the old m_imagesCount; the
    // call at the end settles the frame with the new one.
    m_viewer.SetPositionsCount(count);
    m_imagesCount = count;
    m_drawer.SetFramesCount(count);
    UpdateFrame();
}

template <class State, int Strips>
void TParamFilmStripGraphics<State, Strips>::SetNormalImage(int strip, const Graphics::ISharedBitmap &image,
                                                            const Graphics::ISharedBitmap *mask) {
    m_drawer.GetCatalog().SetNormalImage(strip, image, mask);
}

template <class State, int Strips>
void TParamFilmStripGraphics<State, Strips>::SetAlphaImage(int strip, const Graphics::ISharedBitmap &image,
                                                           const Graphics::ISharedBitmap *mask, uint8_t alpha) {
    m_drawer.GetCatalog().SetAlphaImage(strip, image, mask, alpha);
}

template <class State, int Strips> void TParamFilmStripGraphics<State, Strips>::FitSizeToImages() {
    m_drawer.FitSizeToStrips();
    Core::C2DSize size;
    // The size the drawer arrived at is read back and set through SetSize, so that the drawer and
    // the graphics base hold the same one.
    m_drawer.GetSize(size);
    SetSize(size);
}

template <class State, int Strips> void TParamFilmStripGraphics<State, Strips>::SetSize(const Core::C2DSize &size) {
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

template <class State, int Strips> void TParamFilmStripGraphics<State, Strips>::UpdateFrame() {
    m_drawer.SetFrame(FilmStripFrame(m_viewer.GetNormalizedPosition(), m_imagesCount));
    // The state's numeric value is the strip index, so images must be loaded in the order of the
    // State values.
    m_drawer.SetStripIndex(m_state.GetValue());
}

// The member bodies are in this source file, so other units can link only the instantiations
// listed here; a new State or strip count needs its own line.
template class TParamFilmStripGraphics<PushableWidget::EStateValue, 5>;
template class TParamFilmStripGraphics<InactiveWidget::EStateValue, 2>;

} // namespace Wexel::DataModel::GUIWidgets
