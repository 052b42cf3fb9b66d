#pragma once

#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::Containers {
class IConstNamedAttributes;
}
namespace Wexel::DataModel::Controls {
class CCurveViewer;
class CSurfaceViewer;
} // namespace Wexel::DataModel::Controls

namespace Wexel::DataModel::GUIWidgets {

class CGridGraphics;
class CGUIColorScaleViewer;
class CGUICurveGridViewer;
class CGUICurveOverTimeColorMap;
class CGUICurveRuler;
class CGUICurveViewer;
class CGUIGrid;
class CGUIRuler;
class CGUISurfaceColorMap;
class CXYCurvesViewer;

// What the skin elements of the graphs, grids, rulers and scales set from their attributes, in the
// order of their tables: the axis settings (each curve binding's "x_" and "y_" viewer settings
// and "orientation"), then the drawing settings. Colours absent from the element take the
// element's current text colour. The bindings by identifier, the value format of labels, the
// fonts, sizes and exposures are the skin's.

// "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, anything else or nothing 0 (solid).
int ReadPenStyle(const Containers::IConstNamedAttributes &attributes, const char *name);
// The element's "width" or "height": -1 (absent) is 0, which the layout sizes automatically.
int ReadElementExtent(const Containers::IConstNamedAttributes &attributes, const char *name);

// The curve binding's "x_" and "y_" viewer settings behind the prefix, and "orientation"
// ("vertical" turns the curve).
void ApplyCurveViewerAttributes(Controls::CCurveViewer &viewer, const Containers::IConstNamedAttributes &attributes,
                                const char *prefix);

// The surface binding's "x_", "y_" and "z_" viewer settings behind the prefix.
void ApplySurfaceViewerAttributes(Controls::CSurfaceViewer &viewer, const Containers::IConstNamedAttributes &attributes,
                                  const char *prefix);

void ApplyCurveGraphElement(CGUICurveViewer &graph, const Containers::IConstNamedAttributes &attributes,
                            const Graphics::CRGBColor &textColor);
void ApplyXYCurvesGraphElement(CXYCurvesViewer &graph, const Containers::IConstNamedAttributes &attributes,
                               const Graphics::CRGBColor &textColor);
void ApplySurfaceColorMapElement(CGUISurfaceColorMap &map, const Containers::IConstNamedAttributes &attributes);
void ApplyCurveOverTimeColorMapElement(CGUICurveOverTimeColorMap &map,
                                       const Containers::IConstNamedAttributes &attributes);
// The grid's lines and counts ("GRID" and "CURVE_GRID" alike).
void ApplyGridAttributes(CGridGraphics &grid, const Containers::IConstNamedAttributes &attributes,
                         const Graphics::CRGBColor &textColor);
void ApplyCurveGridElement(CGUICurveGridViewer &grid, const Containers::IConstNamedAttributes &attributes,
                           const Graphics::CRGBColor &textColor);
// The ruler's axis settings, "color", orientation (with the labels' alignment across the axis when
// the element leaves it), margins and centring; the font and the fit are the skin's.
void ApplyRulerElement(CGUIRuler &ruler, const Containers::IConstNamedAttributes &attributes,
                       const Graphics::CRGBColor &textColor);
void ApplyCurveRulerElement(CGUICurveRuler &ruler, const Containers::IConstNamedAttributes &attributes,
                            const Graphics::CRGBColor &textColor);
void ApplyColorScaleElement(CGUIColorScaleViewer &scale, const Containers::IConstNamedAttributes &attributes);

} // namespace Wexel::DataModel::GUIWidgets
