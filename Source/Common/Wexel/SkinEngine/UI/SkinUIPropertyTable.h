#pragma once

#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include <functional>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

// How the record of a widget property reads: its name (null: the full exposed name), type
// (0 boolean, 1 integer, 2 real), range, value texts (a ';' list) or a whole-number format, and
// where its default comes from. A range may be read from the element's attributes.
struct CPropertyRecord {
    const char *name;
    int type;
    double minimum;
    double maximum;
    const char *valueTexts = nullptr;
    bool numberFormat = false;
    // The record's default is 0 instead of the property's value at creation.
    bool zeroDefault = false;
    const char *minimumAttribute = nullptr;
    const char *maximumAttribute = nullptr;
};

// One property of a kind of owner that a skin reaches as "<id>.<suffix>": its record, and how the
// capture object over an owner is made. A table of rows per kind of owner replaces a class per
// property; the rows' getters and setters are small callables over the owner's interface.
template <class Owner> struct TPropertyRow {
    using Wrapper = ModelForms::ConstParamWrapper;
    const char *suffix;
    CPropertyRecord record;
    bool writable;
    // The property now, as the record's default.
    std::function<double(Owner &)> current;
    // A new capture object over the owner, its record a copy of the prepared one.
    std::function<Wrapper *(Owner &, const DataModel::Objects::CParamInfo &)> make;
};

// The callables of a row are given as lambdas: kept out of template argument deduction.
template <class F> struct TPropertyCallable { using Type = F; };

// A writable property: T is what the getter returns, TSet what the setter takes (an enumeration
// read as itself is written as int); the owner's value-changed event may be null, and so may its
// capture and release events (a gesture of the owner's own, such as a drag in a view, that the
// property's listeners see as theirs).
template <class Owner, class T, class TSet = T>
TPropertyRow<Owner> WritableProperty(const char *suffix, const CPropertyRecord &record,
                                     typename TPropertyCallable<std::function<T(Owner &)>>::Type get,
                                     typename TPropertyCallable<std::function<void(Owner &, TSet)>>::Type set,
                                     Core::IEventProvider *(*changed)(Owner &) = nullptr,
                                     Core::IEventProvider *(*captured)(Owner &) = nullptr,
                                     Core::IEventProvider *(*released)(Owner &) = nullptr) {
    using Object = DataModel::TCaptureParamWrapper<Owner, T, TSet>;
    return {suffix, record, true,
            [get](Owner &owner) { return DataModel::CaptureValueConversion::ToWrappedValue<double>(get(owner)); },
            [get, set, changed, captured, released](Owner &owner, const DataModel::Objects::CParamInfo &info) {
                return static_cast<ModelForms::ConstParamWrapper *>(DataModel::CreateCaptureValueWrapper<Object>(
                    info, &owner, get, set, typename Object::Gesture(), typename Object::Gesture(),
                    changed ? changed(owner) : nullptr, captured ? captured(owner) : nullptr,
                    released ? released(owner) : nullptr));
            }};
}

template <class Owner, class T>
TPropertyRow<Owner> ReadOnlyProperty(const char *suffix, const CPropertyRecord &record,
                                     typename TPropertyCallable<std::function<T(Owner &)>>::Type get,
                                     Core::IEventProvider *(*changed)(Owner &) = nullptr) {
    using Object = DataModel::TConstCaptureParamWrapper<Owner, T>;
    return {suffix, record, false,
            [get](Owner &owner) { return DataModel::CaptureValueConversion::ToWrappedValue<double>(get(owner)); },
            [get, changed](Owner &owner, const DataModel::Objects::CParamInfo &info) {
                return static_cast<ModelForms::ConstParamWrapper *>(DataModel::CreateCaptureValueWrapper<Object>(
                    info, &owner, get, changed ? changed(owner) : nullptr, nullptr, nullptr));
            }};
}

// The name "<id>.<suffix>" when the element has an id and the skin refers to that name; empty
// otherwise (nothing is to be made, which is no failure).
std::string ExposedName(const CSkinModelFactory &factory, const Containers::IConstNamedAttributes &attributes,
                        const char *suffix);
// The record of a property: range from the attributes where the record says so.
DataModel::Objects::CParamInfo MakePropertyInfo(const CPropertyRecord &record, const std::string &fullName,
                                                double defaultValue, const CSkinAttributeReader &reader);
// Hands the object to the skin model, which owns it whatever the answer; a refused one is still
// disconnected from its owner before the owner goes.
bool RegisterProperty(CSkinModelFactory &factory, const std::string &name, ModelForms::ConstParamWrapper *object,
                      bool writable);

// Makes the capture objects of the rows that the skin refers to, in the table's order. With
// stopAtFailure, a refused registration ends the walk; otherwise every row is tried. True when
// every registration made was accepted.
template <class Owner>
bool ExposeProperties(CSkinModelFactory &factory, Owner &owner, const Containers::IConstNamedAttributes &attributes,
                      const std::vector<TPropertyRow<Owner>> &rows, bool stopAtFailure) {
    const CSkinAttributeReader reader(attributes);
    bool result = true;
    for (const TPropertyRow<Owner> &row : rows) {
        const std::string name = ExposedName(factory, attributes, row.suffix);
        if (name.empty())
            continue;
        const double defaultValue = row.record.zeroDefault ? 0.0 : row.current(owner);
        const DataModel::Objects::CParamInfo info = MakePropertyInfo(row.record, name, defaultValue, reader);
        result = RegisterProperty(factory, name, row.make(owner, info), row.writable) && result;
        if (!result && stopAtFailure)
            return false;
    }
    return result;
}

} // namespace Wexel::AppEngine
