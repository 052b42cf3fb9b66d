#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Controls/SurfaceViewer.h"
#include "Wexel/DataModel/GUIWidgets/ColorMapDrawerBase.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// Draws a surface as a colour map: sampled on a grid of columns and rows (at the visible positions
// of an axis that has some, else at a number of samples per pixel), each sample's clamped z
// position coloured from the low to the high colour in hue, saturation and value, and the samples
// stretched over the drawable with the bilinear filter. The surface's x axis runs to the right and
// its y axis upwards, or x upwards and y to the right when vertical. A value that is not a number
// shows in the low colour. The viewer is not owned.
class CGUISurfaceColorMapDrawer : public CColorMapDrawerBase {
public:
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer &viewer);
    ~CGUISurfaceColorMapDrawer() override;

    // 0 horizontal, 1 vertical; redraws when it changes.
    void SetOrientation(int orientation);
    int GetOrientation() const { return m_orientation; }
    // The columns and rows sampled at the last drawing.
    Core::C2DSize GetSamplesSize() const { return m_samples; }

    // I2DDrawer; the opacity is the samples' alpha.
    void Draw(Graphics::IDrawSurface &surface) override;

private:
    void Sample();

    Controls::ISurfaceViewer &m_viewer;
    int m_orientation = 0;
    // One pixel per sample, exactly the grid's size, so that the stretched edges keep their colour.
    Graphics::CDIBBitmap m_bitmap{Core::C2DSize(), 32};
    Core::C2DSize m_samples;
    Core::TCommand<CGUISurfaceColorMapDrawer> m_redraw{this, &CGUISurfaceColorMapDrawer::RedrawAll};
};

// The surface colour map of the skins (SURFACE_COLORMAP_2DPLOT). It takes no input.
class CGUISurfaceColorMap : public GUI::CLightWidget {
public:
    explicit CGUISurfaceColorMap(Objects::IConstCaptureSurface &surface);
    ~CGUISurfaceColorMap() override;

    Controls::CSurfaceViewer &GetViewer() { return m_viewer; }
    CGUISurfaceColorMapDrawer &GetMapDrawer() { return m_drawer; }
    Graphics::I2DGraphics &GetGraphics() override { return m_drawer; }

private:
    Controls::CSurfaceViewer m_viewer;
    CGUISurfaceColorMapDrawer m_drawer;
};

} // namespace Wexel::DataModel::GUIWidgets
