#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Drawers/MultiFilmStripDrawer.h"

#include <cstdint>

namespace Wexel::Graphics {
class ISharedBitmap;
}
namespace Wexel::DataModel::Controls {
class IParamViewer;
}

namespace Wexel::DataModel::GUIWidgets {

// What a knob or a film-strip meter shows: the frame of the parameter's display position, from the
// strip of the widget's state (Strips strips, one per value of State). Viewer and state are not
// owned and outlive the graphics.
template <class State, int Strips> class TParamFilmStripGraphics : public Graphics::C2DGraphicsBase {
public:
    TParamFilmStripGraphics(Controls::IParamViewer &viewer, Core::TIConstValue<State> &state);
    ~TParamFilmStripGraphics() override;

    // Frames per strip (2 at first); also the viewer's positions count, which a later
    // "positions_count" may change. At least 1.
    void SetImagesCount(int count);
    int GetImagesCount() const { return m_imagesCount; }
    // 1: frames stacked top to bottom (the default); 0: side by side.
    void SetImageOrientation(int vertical) { m_drawer.SetVertical(vertical != 0); }
    void SetNormalImage(int strip, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask);
    void SetAlphaImage(int strip, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask,
                       uint8_t alpha);
    // One frame of the largest strip becomes the size; once the strips are loaded.
    void FitSizeToImages();
    Graphics::CMultiFilmStripDrawer &GetDrawer() { return m_drawer; }

    // I2DDrawer and I2DGraphics: the drawer's.
    void Draw(Graphics::IDrawSurface &surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint &point) override { return m_drawer.HitTest(point); }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetSize(const Core::C2DSize &size) override;

private:
    void UpdateFrame();
    void RelayRedraw(const Core::C2DRectangle &rectangle) { RequestRedraw(rectangle); }

    Controls::IParamViewer &m_viewer;
    Core::TIConstValue<State> &m_state;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_imagesCount = 2;
    Core::TCommand<TParamFilmStripGraphics> m_update;
    Core::TArgCommand<TParamFilmStripGraphics, const Core::C2DRectangle &> m_redraw;
};

// The frame of a film strip of the count given that shows a display position from 0 to 1.
int FilmStripFrame(double position, int framesCount);

} // namespace Wexel::DataModel::GUIWidgets
