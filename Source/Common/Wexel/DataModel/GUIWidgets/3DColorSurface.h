#pragma once

#include "Wexel/DataModel/Controls/HSVColorGradient.h"
#include "Wexel/DataModel/Controls/SurfaceViewer.h"
#include "Wexel/Graphics/OpenGL/3DObject.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

#include <vector>

namespace Wexel::DataModel::GUIWidgets {

// A surface of the data model (a function of two variables) drawn in an OpenGL view as a grid of
// quads over the x and y axes' positions, each corner at the height of its z position and coloured
// from the low colour (z position 0) to the high colour (1) in hue, saturation and value. Continuous
// axes get 128 positions. Draw style 0 draws the corners as points, 1 the quads' outlines, any other
// the filled quads; the style stays in force for what the frame draws after the surface.
class C3DColorSurface : public GUI::OpenGL::C3DObjectBase {
public:
    // The surface is not owned.
    explicit C3DColorSurface(Objects::IConstCaptureSurface &surface);
    ~C3DColorSurface() override;

    void SetLowColor(const Graphics::CRGBColor &color);
    void SetHighColor(const Graphics::CRGBColor &color);
    void SetDrawStyle(int style);
    int GetDrawStyle() const { return m_drawStyle; }
    Controls::CSurfaceViewer &GetViewer() { return m_viewer; }

protected:
    void DrawContent() override;

private:
    Controls::CSurfaceViewer m_viewer;
    Graphics::CRGBColor m_low{0, 0, 0};
    Graphics::CRGBColor m_high{255, 255, 255};
    int m_drawStyle = 2;
    Controls::CHSVColorGradient m_gradient;
    // One column's z positions and colours, kept between paints.
    std::vector<double> m_columnZ;
    std::vector<double> m_columnColors;
};

} // namespace Wexel::DataModel::GUIWidgets
