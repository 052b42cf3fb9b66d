#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Controls/HSVColorGradient.h"
#include "Wexel/DataModel/Controls/SurfaceViewer.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// Draws a surface as a colour map: sampled on a grid of columns and rows (at the visible positions
// of an axis that has some, else at a number of samples per pixel), each sample's clamped z
// position coloured from the low to the high colour in hue, saturation and value, and the samples
// stretched over the drawable with the bilinear filter. The surface's x axis runs to the right and
// its y axis upwards, or x upwards and y to the right when vertical. A value that is not a number
// shows in the low colour. The viewer is not owned.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase {
public:
    explicit CGUISurfaceColorMapDrawer(Controls::ISurfaceViewer &viewer);
    ~CGUISurfaceColorMapDrawer() override;

    // The colours, the anti-alias flag and the sample rate show at the next redraw.
    void SetLowColor(const Graphics::CRGBColor &color);
    void SetHighColor(const Graphics::CRGBColor &color);
    void SetAntiAlias(bool antiAlias);
    bool IsAntiAlias() const { return m_antiAlias; }
    void SetSampleRate(float rate);
    float GetSampleRate() const { return m_sampleRate; }
    // 0 horizontal, 1 vertical; redraws when it changes.
    void SetOrientation(int orientation);
    int GetOrientation() const { return m_orientation; }

    double GetXExtraPixels() const;
    double GetYExtraPixels() const;
    Core::IEventProvider &GetSettingsChangedEvent() { return m_settingsChanged; }
    Core::IEventProvider &GetExtraPixelsChangedEvent() { return m_extraPixelsChanged; }
    // The columns and rows sampled at the last drawing.
    Core::C2DSize GetSamplesSize() const { return m_samples; }

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }
    // Applies to the next drawing, as the samples' alpha.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return false; }

private:
    void RedrawAll();
    void Sample();

    Controls::ISurfaceViewer &m_viewer;
    Graphics::CRGBColor m_low{0, 0, 0};
    Graphics::CRGBColor m_high{255, 255, 255};
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    int m_orientation = 0;
    double m_opacity = 1.0;
    Controls::CHSVColorGradient m_gradient;
    // One pixel per sample, exactly the grid's size, so that the stretched edges keep their colour.
    Graphics::CDIBBitmap m_bitmap{Core::C2DSize(), 32};
    Core::C2DSize m_samples;
    Core::CEventProvider m_settingsChanged;
    Core::CEventProvider m_extraPixelsChanged;
    Core::TCommand<Core::CEventProvider> m_relay{&m_extraPixelsChanged, &Core::CEventProvider::Notify};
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
