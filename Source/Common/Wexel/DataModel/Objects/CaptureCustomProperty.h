#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

namespace Wexel::DataModel {

template <> struct TCaptureKind<Objects::IConstCustomPropertyInfo> {
    using Value = const Objects::IDynamicPropertyValue &;
    // What the held value's IsEqual answers; with nothing held, equal only to nothing.
    struct Equals {
        bool operator()(const Objects::IDynamicPropertyValue *held,
                        const Objects::IDynamicPropertyValue *candidate) const {
            if (!held || !candidate)
                return held == candidate;
            return held->IsEqual(*candidate);
        }
    };
    static Objects::CCustomPropertyInfo MakeInfo() { return Objects::CCustomPropertyInfo(nullptr, nullptr, nullptr); }
    static const Objects::IDynamicPropertyValue &GetDefault(const Objects::IConstCustomPropertyInfo &info) {
        return info.GetDefaultValue();
    }
};

namespace Objects {

using DynamicPropertyValueEquals = TCaptureKind<IConstCustomPropertyInfo>::Equals;

// The custom-property capture object: holds an owned clone of each value written to it that its
// held value does not call equal.
class CCaptureCustomProperty : public virtual TCaptureObject<IConstCustomPropertyInfo, CCustomPropertyInfo> {
public:
    CCaptureCustomProperty() = default;
    CCaptureCustomProperty(const CCaptureCustomProperty &other);
};

} // namespace Objects
} // namespace Wexel::DataModel
