#pragma once

namespace Wexel::Containers {
class IConstNamedAttributes;
}
namespace Wexel::GUI::OpenGL {
class I3DObject;
}

namespace Wexel::AppEngine {

class CSkinModelFactory;

// The attributes every 3-D object element shares: "visible" (hidden only for "false"), "opacity"
// (a share, "50%" or "0.5") and "x_position", "y_position", "z_position"; with an "id", the
// object's "<id>.visible", "<id>.opacity" and the three coordinates "<id>.x_position"... when the
// skin refers to them. False when an exposure was refused.
bool Apply3DObjectAttributes(CSkinModelFactory &factory, GUI::OpenGL::I3DObject &object,
                             const Containers::IConstNamedAttributes &attributes);

} // namespace Wexel::AppEngine
