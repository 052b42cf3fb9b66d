#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Graphics {

// A point or direction of the OpenGL views' 3-D space.
struct C3DVector {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The geometry of the mouse gestures of the OpenGL views: turning with a virtual trackball and
// panning on the plane of the scene's translation.

// The point of the virtual trackball under a window position: the sphere of radius 1 over the
// client area (width x height) centred at the centre's window position; a unit vector, or the zero
// vector when it is too short to have a direction.
C3DVector GetTrackballVector(const Core::C2DPoint &position, double centreX, double centreY, int width, int height);

// The turn that carries the trackball vector "from" onto "to": the angle in degrees and the axis,
// normalised. False, and nothing set, when the axis is too short to have a direction (no turn).
bool GetTrackballTurn(const C3DVector &from, const C3DVector &to, double &angle, C3DVector &axis);

// Where the line from "front" to "back" (two points of one window position, unprojected at the depths
// 0 and 1) meets the plane z = depth: its x and y; (0, 0) when the line runs parallel to the plane.
C3DVector GetPointOnDepthPlane(const C3DVector &front, const C3DVector &back, double depth);

} // namespace Wexel::Graphics
