#pragma once

#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/Graphics/OpenGL/3DObject.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::DataModel::GUIWidgets {

// A space curve of two curves of the data model in an OpenGL view: both swept over their x axes
// together, the first curve's output gives x, the second's y, and the mean of the two sweep
// positions z; a translucent ribbon (half the opacity) joins it to the line parallel to z through
// the two curves' default outputs.
class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase {
public:
    // The curves are not owned.
    C3DXYZCurves(Objects::IConstCaptureCurve &first, Objects::IConstCaptureCurve &second);
    ~C3DXYZCurves() override;

    void SetColor(const Graphics::CRGBColor &color);
    // Fewer than 2 draw nothing.
    void SetPointsCount(int count);
    int GetPointsCount() const { return m_pointsCount; }
    Controls::CCurveViewer &GetFirstViewer() { return m_first; }
    Controls::CCurveViewer &GetSecondViewer() { return m_second; }

protected:
    void DrawContent() override;

private:
    Controls::CCurveViewer m_first;
    Controls::CCurveViewer m_second;
    Graphics::CRGBColor m_color{0, 0, 0};
    int m_pointsCount = 1024;
};

} // namespace Wexel::DataModel::GUIWidgets
