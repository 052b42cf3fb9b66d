#pragma once

#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/Graphics/OpenGL/3DObject.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::DataModel::GUIWidgets {

// Grid lines of three parameters in an OpenGL view: along each axis, a line at each of the axis's
// positions (11 for a continuous one), anchored at the parameter's current value and moving with it,
// in the two planes through the other two parameters' current values. Nothing is drawn while an axis
// has a single position.
class C3DGrid : public GUI::OpenGL::C3DObjectBase {
public:
    // The parameters are not owned.
    C3DGrid(Objects::IConstCaptureParam &x, Objects::IConstCaptureParam &y, Objects::IConstCaptureParam &z);
    ~C3DGrid() override;

    void SetColor(const Graphics::CRGBColor &color);
    Controls::CParamViewer &GetXViewer() { return m_x; }
    Controls::CParamViewer &GetYViewer() { return m_y; }
    Controls::CParamViewer &GetZViewer() { return m_z; }

protected:
    void DrawContent() override;

private:
    Controls::CParamViewer m_x;
    Controls::CParamViewer m_y;
    Controls::CParamViewer m_z;
    Graphics::CRGBColor m_color{225, 225, 225};
};

} // namespace Wexel::DataModel::GUIWidgets
