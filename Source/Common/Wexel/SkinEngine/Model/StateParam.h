#pragma once

#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <functional>

namespace Wexel::AppEngine {

// The record of a parameter that publishes a state of a model element's object ("<id>.enabled",
// "<id>.mode", "alive"...): named after its identifier, with value texts from a ';' list or none.
inline DataModel::Objects::CParamInfo StateParamInfo(const char *id, int type, double minimum, double maximum,
                                                     double defaultValue, const char *texts, const char *unit) {
    return DataModel::Objects::CParamInfo(type, minimum, maximum, defaultValue, id, unit, "",
                                          texts ? new DataModel::Objects::CEnumToText(texts, 0) : nullptr);
}

// A new writable parameter over a getter and a setter of the owner, described by a copy of info;
// changes are announced by the owner's event when it has one, by the parameter's writes otherwise.
template <class Owner, class T>
DataModel::TCaptureValueWrapper<Owner, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, T> *
CreateStateParam(Owner &owner, std::function<T(Owner &)> getter, std::function<void(Owner &, T)> setter,
                 Core::IEventProvider *changedEvent, const DataModel::Objects::CParamInfo &info) {
    using Wrapper =
        DataModel::TCaptureValueWrapper<Owner, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, T>;
    return DataModel::CreateCaptureValueWrapper<Wrapper>(info, &owner, std::move(getter), std::move(setter),
                                                         typename Wrapper::Gesture(), typename Wrapper::Gesture(),
                                                         changedEvent, nullptr, nullptr);
}

} // namespace Wexel::AppEngine
