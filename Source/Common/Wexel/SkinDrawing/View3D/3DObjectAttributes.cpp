/*
 * Applies and exposes what the 3-D object elements have in common. The attributes first set the
 * object's visibility, opacity and position, and the same properties are then offered through one
 * table of rows. A row receives its object at each call and stores none, which lets all objects
 * share the table.
 */
#include "Wexel/SkinDrawing/View3D/3DObjectAttributes.h"

#include "Wexel/Graphics/OpenGL/3DObject.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

namespace Wexel::AppEngine {

namespace {

using Object3D = GUI::OpenGL::I3DObject;

// The row of one coordinate of the object's position (0 x, 1 y, 2 z): writing it moves the object
// along that axis only.
TPropertyRow<Object3D> PositionRow(const char *suffix, int axis) {
    // The axis is captured by value because the row outlives this call.
    return WritableProperty<Object3D, float>(
        suffix, {nullptr, 2, -10, 10},
        [axis](Object3D &object) {
            float position[3];
            object.GetPosition(position[0], position[1], position[2]);
            return position[axis];
        },
        [axis](Object3D &object, float value) {
            // The object takes its position only as a whole here, so the two other coordinates are
            // read first and written back: 5 written to the y row of an object at (1, 2, 3) gives
            // (1, 5, 3).
            float position[3];
            object.GetPosition(position[0], position[1], position[2]);
            position[axis] = value;
            object.SetPosition(position[0], position[1], position[2]);
        });
}

const std::vector<TPropertyRow<Object3D>> &ObjectRows() {
    using Object = Object3D;
    static const std::vector<TPropertyRow<Object>> rows = {
        WritableProperty<Object, bool>(
            "visible", {nullptr, 0, 0, 1, "false;true"}, [](Object &object) { return object.IsVisible(); },
            [](Object &object, bool visible) { object.SetVisible(visible); }),
        WritableProperty<Object, float>(
            "opacity", {nullptr, 2, 0, 1}, [](Object &object) { return object.GetOpacity(); },
            [](Object &object, float opacity) { object.SetOpacity(opacity); }),
        PositionRow("x_position", 0),
        PositionRow("y_position", 1),
        PositionRow("z_position", 2),
    };
    return rows;
}

} // namespace

bool Apply3DObjectAttributes(CSkinModelFactory &factory, GUI::OpenGL::I3DObject &object,
                             const Containers::IConstNamedAttributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    object.SetVisible(reader.IsNotFalse("visible"));
    // Starts from the object's own opacity, which stays in force when the attribute gives no
    // share.
    double opacity = object.GetOpacity();
    if (reader.Fraction("opacity", opacity))
        object.SetOpacity(static_cast<float>(opacity));
    // Unlike the opacity, a missing coordinate does not keep the object's value: it becomes 0.
    object.SetPosition(reader.Float("x_position", 0), reader.Float("y_position", 0), reader.Float("z_position", 0));
    // Only a refused exposure makes the answer false; the values set above stay applied even then.
    return ExposeProperties(factory, object, attributes, ObjectRows(), false);
}

} // namespace Wexel::AppEngine
