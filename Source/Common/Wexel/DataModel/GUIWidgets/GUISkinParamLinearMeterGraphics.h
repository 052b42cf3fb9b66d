#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawers/MultiImageDrawer.h"

namespace Wexel::DataModel::Controls {
class IParamViewer;
}

namespace Wexel::DataModel::GUIWidgets {

// A track filled up to a parameter's display position with a thumb riding on it: the drawable of
// linear sliders and linear meters. Count picture sets (track, lit track, thumb), chosen by the
// state source's value through MapState. The thumb centre (a point of the thumb picture) moves
// along the track centre line from the track's minimum margin (value 0) to its maximum margin
// (value 1); a centre coordinate of -1 is the middle. Only the thumb's old and new rectangles and
// the track's are redrawn. The viewer and the state source are not owned and outlive the graphics;
// a derived class calls Refresh at the end of its construction.
template <class State, int Count, class WidgetState>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase {
public:
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer &viewer, Core::TIConstValue<WidgetState> &state);
    ~TGUISkinParamLinearMeterGraphics() override;

    CMultiBitmapLinearDrawer &GetTrackDrawer() { return m_track; }
    Graphics::CMultiImageDrawer &GetThumbDrawer() { return m_thumb; }
    void SetTrackCenter(const Core::C2DPoint &center) { m_trackCenter = center; }
    void SetThumbCenter(const Core::C2DPoint &center) { m_thumbCenter = center; }

    // Where the track and the thumb's top-left corner are drawn.
    Core::C2DPoint GetTrackOffset() const;
    Core::C2DPoint GetThumbPosition() const;
    // The size that holds track and thumb at every value.
    Core::C2DSize GetNaturalSize() const;

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    bool SetOpacity(double) override { return false; }
    // I2DSize: the track takes the length left by the thumb's overhang at both ends.
    void SetSize(const Core::C2DSize &size) override;
    // I2DGraphics: a transparent track, or a thumb that reaches beyond the track.
    bool IsTransparent() override;

protected:
    // The picture index of a state value.
    virtual int MapState(WidgetState state) const = 0;
    // The position and state updates; for the end of a derived class's construction.
    void Refresh();

private:
    struct SGeometry;
    SGeometry Measure() const;
    Core::C2DRectangle GetThumbRectangle() const;
    Core::C2DRectangle GetTrackRectangle() const;
    void UpdatePosition();
    void UpdateState();

    Core::C2DPoint m_trackCenter{-1, -1};
    Core::C2DPoint m_thumbCenter{-1, -1};
    CMultiBitmapLinearDrawer m_track;
    Graphics::CMultiImageDrawer m_thumb;
    Controls::IParamViewer &m_viewer;
    Core::TIConstValue<WidgetState> &m_state;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_positionCommand;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_stateCommand;
};

} // namespace Wexel::DataModel::GUIWidgets
