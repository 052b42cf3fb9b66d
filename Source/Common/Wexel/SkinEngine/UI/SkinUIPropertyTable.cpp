/*
 * Holds the parts of property exposure that do not depend on the owner's type. For a table row,
 * ExposeProperties asks ExposedName whether the property is wanted, has MakePropertyInfo build its
 * record, and passes the finished capture object to RegisterProperty. Menu and sub-skin elements
 * use ExposedName too, for actions, events and strings.
 */
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include "Wexel/Core/Containers/NamedAttributes.h"

namespace Wexel::AppEngine {

std::string ExposedName(const CSkinModelFactory &factory, const Containers::IConstNamedAttributes &attributes,
                        const char *suffix) {
    const char *id = attributes.GetValue("id");
    if (!id || !*id)
        return {};
    // An id of "box" with the suffix "loaded" gives "box.loaded". Without a set of used names the
    // result is empty, so nothing gets made.
    std::string name = std::string(id) + "." + suffix;
    const ISkinModelExposure *used = factory.GetUsedNames();
    return used && used->IsExposed(name.c_str()) ? name : std::string();
}

DataModel::Objects::CParamInfo MakePropertyInfo(const CPropertyRecord &record, const std::string &fullName,
                                                double defaultValue, const CSkinAttributeReader &reader) {
    const double minimum =
        record.minimumAttribute ? reader.Double(record.minimumAttribute, record.minimum) : record.minimum;
    const double maximum =
        record.maximumAttribute ? reader.Double(record.maximumAttribute, record.maximum) : record.maximum;
    DataModel::Objects::IParamValueToText *valueToText = nullptr;
    // Value texts win over the number format; with neither, the record gets a null converter.
    if (record.valueTexts)
        valueToText = new DataModel::Objects::CEnumToText(record.valueTexts, 0);
    else if (record.numberFormat)
        valueToText = new DataModel::Objects::CParamValueToText("%.0f", false, "{value}");
    return DataModel::Objects::CParamInfo(record.type, minimum, maximum, defaultValue,
                                          record.name ? record.name : fullName.c_str(), "", "", valueToText);
}

bool RegisterProperty(CSkinModelFactory &factory, const std::string &name, ModelForms::ConstParamWrapper *object,
                      bool writable) {
    ISkinModel &model = factory.GetOwnModel();
    // The flag must match the object: for one that is not a ParamWrapper, dynamic_cast would hand
    // the model a null pointer.
    const bool accepted = writable
                              ? model.AddParamWrapper(name.c_str(), dynamic_cast<ModelForms::ParamWrapper *>(object),
                                                      factory.GetUsedNames(), 1)
                              : model.AddConstParamWrapper(name.c_str(), object, factory.GetUsedNames(), 1);
    if (!accepted)
        model.AddDisconnect(*object, false);
    return accepted;
}

} // namespace Wexel::AppEngine
