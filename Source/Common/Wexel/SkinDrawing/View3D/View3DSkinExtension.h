#pragma once

#include <memory>

namespace Wexel::AppEngine {

class CSkinUIExtension;

// The skin elements of 3-D views: VIEW_3D, an OpenGL view the user turns and moves with the mouse,
// which exposes its ratios, its viewpoint (persistent on request) and the OpenGL implementation's
// names; and inside it the 3-D objects COLOR_SURFACE_3D, XY_CURVES_3D, GRID_3D and GL_OBJECT_3D
// (drawn by a script through the "OpenGL" script namespace), each of which may hold further
// objects. The skin widget's owner hands the extension over before the load:
// skinWidget.AddExtension(MakeView3DSkinExtension()).
std::shared_ptr<CSkinUIExtension> MakeView3DSkinExtension();

} // namespace Wexel::AppEngine
