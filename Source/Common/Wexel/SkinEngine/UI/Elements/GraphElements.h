#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;
class CSkinUIExtension;

// The skin elements of the graphs, grids, rulers and scales: each builds its widget over the
// skin's placeholder curve or surface (a grid, ruler or scale over a parameter information record
// of its own until bound), binds the object named by "curve_id", "surface_id" or
// "param_info_id" once the model is built, applies the element's attributes, publishes its
// exposures ("<id>.x_extra_pixels" and the like) and adds the widget to the current container as
// a passive widget, sized by "width" and "height" or by the layout. The result is false when a step
// failed (the later steps still run).
bool BeginCurveGraph(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginXYCurvesGraph(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginSurfaceColorMap2DPlot(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginCurveOverTimeColorMap(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginGrid(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginCurveGrid(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginRuler(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginCurveXScale(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginCurveYScale(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);
bool BeginColorScale(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);

// CURVE_GRAPH, XY_CURVES_GRAPH, SURFACE_COLORMAP_2DPLOT, CURVE_OVER_TIME_COLOR_MAP, GRID,
// CURVE_GRID, RULER, CURVE_XSCALE, CURVE_YSCALE and COLOR_SCALE, for the skin widgets that should
// show them.
void AddGraphElements(CSkinUIExtension &extension);

} // namespace Wexel::AppEngine
