/*
 * Lays out, paints and hit-tests a track with a thumb riding on it, and asks for a repaint of what
 * a new position or state alters. The layout is not cached: Measure gathers sizes, centres and
 * margins afresh, and offset, thumb position and natural size are computed from it on request. The
 * thumb's place follows from the value held by the track drawer, so setting that value moves both.
 * Viewer events lead to UpdatePosition and the state source's to UpdateState; Refresh runs the two
 * once by hand.
 */
#include "Wexel/DataModel/GUIWidgets/GUISkinParamLinearMeterGraphics.h"

#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

// The quantities of the layout, with the centres' -1 resolved.
template <class State, int Count, class WidgetState>
struct TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::SGeometry {
    Core::C2DSize track, thumb;
    // cx, cy is the track's centre and tx, ty the thumb's centre inside its own picture. before is
    // the margin at the value 0 end (left or bottom), after the one at the value 1 end (right or
    // top).
    int cx, cy, tx, ty, before, after;
    bool horizontal;
};

template <class State, int Count, class WidgetState>
TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::TGUISkinParamLinearMeterGraphics(
    Controls::IParamViewer &viewer, Core::TIConstValue<WidgetState> &state)
    : m_viewer(viewer), m_state(state), m_positionCommand(this, &TGUISkinParamLinearMeterGraphics::UpdatePosition),
      m_stateCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateState) {
    // UpdateState gives track and thumb the same picture index, so the three catalogs need the
    // same count.
    m_track.GetBackgroundCatalog().SetCount(Count);
    m_track.GetSelectedCatalog().SetCount(Count);
    m_thumb.GetCatalog().SetCount(Count);
    m_viewer.GetPositionChangedEvent().AddListener(m_positionCommand);
    m_viewer.GetReverseChangedEvent().AddListener(m_positionCommand);
    m_state.GetValueChangedEventProvider().AddListener(m_stateCommand);
}

template <class State, int Count, class WidgetState>
TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::~TGUISkinParamLinearMeterGraphics() {
    // The commands are bound to this object and the event sources outlive it, so they must be
    // detached here.
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateCommand);
    m_viewer.GetReverseChangedEvent().RemoveListener(m_positionCommand);
    m_viewer.GetPositionChangedEvent().RemoveListener(m_positionCommand);
}

template <class State, int Count, class WidgetState>
typename TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::SGeometry
TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::Measure() const {
    SGeometry g;
    m_track.GetSize(g.track);
    g.thumb = m_thumb.GetMaxImageSize();
    // An even size takes the lower of its two middle pixels: a width of 100 gives 99 / 2 = 49. A
    // width of 0 gives 0, as integer division truncates toward zero.
    g.cx = m_trackCenter.x == -1 ? (g.track.width - 1) / 2 : m_trackCenter.x;
    g.cy = m_trackCenter.y == -1 ? (g.track.height - 1) / 2 : m_trackCenter.y;
    g.tx = m_thumbCenter.x == -1 ? (g.thumb.width - 1) / 2 : m_thumbCenter.x;
    g.ty = m_thumbCenter.y == -1 ? (g.thumb.height - 1) / 2 : m_thumbCenter.y;
    g.before = m_track.GetMarginBefore();
    g.after = m_track.GetMarginAfter();
    g.horizontal = m_track.IsHorizontal();
    return g;
}

// The track is shifted only as far as the thumb reaches out before it. With a thumb centre of 10
// and a minimum margin of 5, a horizontal track starts at x = 5, which puts the thumb at x = 0 for
// value 0. A vertical track has its maximum margin at the top, hence after in place of before.
template <class State, int Count, class WidgetState>
Core::C2DPoint TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::GetTrackOffset() const {
    const SGeometry g = Measure();
    if (g.horizontal)
        return Core::C2DPoint(std::max(g.tx - g.before, 0), std::max(g.ty - g.cy, 0));
    return Core::C2DPoint(std::max(g.tx - g.cx, 0), std::max(g.ty - g.after, 0));
}

template <class State, int Count, class WidgetState>
Core::C2DPoint TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::GetThumbPosition() const {
    const SGeometry g = Measure();
    const Core::C2DPoint offset = GetTrackOffset();
    const float v = m_track.GetValue();
    if (g.horizontal) {
        // The centre travels from the first to the last pixel between the margins, hence the - 1;
        // 0.5 rounds to the nearest pixel. For a track of 100, margins of 5 and a thumb centre of
        // 10, value 0.5 gives 89 * 0.5 + 0.5 = 45, and the thumb starts at 45 + 5 + 5 - 10 = 45.
        const int along = static_cast<int>(static_cast<float>(g.track.width - g.after - g.before - 1) * v + 0.5f);
        return Core::C2DPoint(along + g.before + offset.x - g.tx, std::max(g.cy - g.ty, 0));
    }
    // y grows downwards, so 1 - v puts value 1 at the top.
    const int along = static_cast<int>(static_cast<float>(g.track.height - g.before - g.after - 1) * (1 - v) + 0.5f);
    return Core::C2DPoint(std::max(g.cx - g.tx, 0), along + g.after + offset.y - g.ty);
}

template <class State, int Count, class WidgetState>
Core::C2DSize TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::GetNaturalSize() const {
    const SGeometry g = Measure();
    const int c = g.horizontal ? g.tx : g.ty, thumb = g.horizontal ? g.thumb.width : g.thumb.height;
    int along = g.horizontal ? g.track.width : g.track.height;
    // Adds what the thumb needs beyond the margins: a track of 100 with margins of 5 and a thumb
    // 21 long centred at 10 grows by 5 + 5 to 110. Without a thumb picture a centre that was set
    // adds nothing.
    if (thumb != 0)
        along += std::max(c - g.before, 0) + std::max(thumb - 1 - c - g.after, 0);
    // Track and thumb are aligned on their centre lines, so the size across is the larger reach on
    // one side plus the larger on the other.
    const int across = g.horizontal ? std::max(g.track.height - g.cy, g.thumb.height - g.ty) + std::max(g.ty, g.cy)
                                    : std::max(g.track.width - g.cx, g.thumb.width - g.tx) + std::max(g.tx, g.cx);
    return g.horizontal ? Core::C2DSize(along, across) : Core::C2DSize(across, along);
}

template <class State, int Count, class WidgetState>
void TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::SetSize(const Core::C2DSize &size) {
    C2DGraphicsBase::SetSize(size);
    const SGeometry g = Measure();
    const int c = g.horizontal ? g.tx : g.ty, thumb = g.horizontal ? g.thumb.width : g.thumb.height;
    int length = g.horizontal ? size.width : size.height;
    // Reverses GetNaturalSize: from 110 the same thumb takes 5 at either end and leaves the track
    // 100. A size below the overhang leaves a length of 0, not a negative one.
    if (thumb != 0)
        length += std::min(g.after + c - thumb + 1, 0) + std::min(g.before - c, 0);
    length = std::max(length, 0);
    m_track.SetSize(g.horizontal ? Core::C2DSize(length, g.track.height) : Core::C2DSize(g.track.width, length));
}

template <class State, int Count, class WidgetState>
bool TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::IsTransparent() {
    Core::C2DSize track;
    m_track.GetSize(track);
    const Core::C2DSize natural = GetNaturalSize();
    // A thumb reaching beyond the track makes the natural size exceed the track's, and the track
    // does not cover that extra area.
    return m_track.IsTransparent() || track.width < natural.width || track.height < natural.height;
}

template <class State, int Count, class WidgetState>
void TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::Draw(Graphics::IDrawSurface &surface) {
    const Core::C2DPoint offset = GetTrackOffset(), thumb = GetThumbPosition();
    surface.GetTransform().Translate(offset.x, offset.y);
    m_track.Draw(surface);
    // Each translation is undone by its opposite, so the thumb's starts from the caller's origin
    // and the caller gets its transform back.
    surface.GetTransform().Translate(-offset.x, -offset.y);
    surface.GetTransform().Translate(thumb.x, thumb.y);
    m_thumb.Draw(surface);
    surface.GetTransform().Translate(-thumb.x, -thumb.y);
}

template <class State, int Count, class WidgetState>
bool TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::HitTest(const Core::C2DPoint &point) {
    const Core::C2DPoint offset = GetTrackOffset(), thumb = GetThumbPosition();
    if (m_track.HitTest(Core::C2DPoint(point.x - offset.x, point.y - offset.y)))
        return true;
    return m_thumb.HitTest(Core::C2DPoint(point.x - thumb.x, point.y - thumb.y));
}

template <class State, int Count, class WidgetState>
Core::C2DRectangle TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::GetThumbRectangle() const {
    return Core::C2DRectangle(GetThumbPosition(), m_thumb.GetMaxImageSize());
}

template <class State, int Count, class WidgetState>
Core::C2DRectangle TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::GetTrackRectangle() const {
    Core::C2DSize track;
    m_track.GetSize(track);
    return Core::C2DRectangle(GetTrackOffset(), track);
}

template <class State, int Count, class WidgetState>
void TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::UpdatePosition() {
    // A meter's position moves at every refresh: only what shows otherwise is painted again, each
    // repaint costing the window system a round of its own.
    const float value = static_cast<float>(m_viewer.GetNormalizedPosition());
    const bool reversed = m_viewer.IsReverse();
    // The comparison and the old thumb rectangle must be taken before SetValue and SetReversed,
    // which overwrite the state they are read from.
    const bool trackChanges = reversed != m_track.IsReversed() || !m_track.ShowsAlike(value);
    const Core::C2DRectangle thumb = GetThumbRectangle();
    m_track.SetValue(value);
    m_track.SetReversed(reversed);
    const Core::C2DRectangle movedThumb = GetThumbRectangle();
    // Values that round to the same pixel leave the thumb alone: over 89 steps, 0.5 and 0.505 both
    // give 45.
    if (movedThumb != thumb)
        for (const Core::C2DRectangle &area : {thumb, movedThumb})
            if (!area.IsEmpty())
                RequestRedraw(area);
    if (trackChanges)
        RequestRedraw(GetTrackRectangle());
}

template <class State, int Count, class WidgetState>
void TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::UpdateState() {
    const int index = MapState(m_state.GetValue());
    m_track.SetImageIndex(index);
    m_thumb.SetImageIndex(index);
    RequestRedraw(GetThumbRectangle());
    RequestRedraw(GetTrackRectangle());
}

// MapState is pure virtual and cannot be reached from this class's constructor, so the first
// update waits for the derived one.
template <class State, int Count, class WidgetState>
void TGUISkinParamLinearMeterGraphics<State, Count, WidgetState>::Refresh() {
    UpdateState();
    UpdatePosition();
}

// The member definitions are in this source file, so another set of arguments needs its own
// instantiation here.
template class TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2, GUI::IWidgetBase::EWidgetState>;
template class TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState>;

} // namespace Wexel::DataModel::GUIWidgets
