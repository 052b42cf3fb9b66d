#include "Wexel/SkinDrawing/View3D/3DObjectAttributes.h"

#include "Wexel/Graphics/OpenGL/3DObject.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

namespace Wexel::AppEngine {

namespace {

const std::vector<TPropertyRow<GUI::OpenGL::I3DObject>> &ObjectRows() {
    using Object = GUI::OpenGL::I3DObject;
    static const std::vector<TPropertyRow<Object>> rows = {
        WritableProperty<Object, bool>(
            "visible", {nullptr, 0, 0, 1}, [](Object &object) { return object.IsVisible(); },
            [](Object &object, bool visible) { object.SetVisible(visible); }),
        WritableProperty<Object, float>(
            "opacity", {nullptr, 2, 0, 1}, [](Object &object) { return object.GetOpacity(); },
            [](Object &object, float opacity) { object.SetOpacity(opacity); }),
    };
    return rows;
}

} // namespace

bool Apply3DObjectAttributes(CSkinModelFactory &factory, GUI::OpenGL::I3DObject &object,
                             const Containers::IConstNamedAttributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    object.SetVisible(reader.IsNotFalse("visible"));
    double opacity = object.GetOpacity();
    if (reader.Fraction("opacity", opacity))
        object.SetOpacity(static_cast<float>(opacity));
    object.SetPosition(reader.Float("x_position", 0), reader.Float("y_position", 0), reader.Float("z_position", 0));
    return ExposeProperties(factory, object, attributes, ObjectRows(), false);
}

} // namespace Wexel::AppEngine
