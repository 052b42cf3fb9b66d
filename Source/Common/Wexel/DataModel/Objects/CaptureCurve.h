#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::DataModel {

template <> struct TCaptureKind<Objects::IConstCurveInfo> {
    using Value = const Math::IFunction &;
    // Only the very object held is equal (or both absent): any other object is a change, even one
    // that computes the same function.
    struct Equals {
        bool operator()(const Math::IFunction *held, const Math::IFunction *candidate) const {
            return held == candidate;
        }
    };
    static Objects::CCurveInfo MakeInfo() { return Objects::CCurveInfo(nullptr, nullptr); }
    static const Math::IFunction &GetDefault(const Objects::IConstCurveInfo &info) { return info.GetDefaultValue(); }
};

namespace Objects {

using MathFunctionEquals = TCaptureKind<IConstCurveInfo>::Equals;

// The curve capture object: holds an owned clone of each curve written to it.
class CCaptureCurve : public virtual TCaptureObject<IConstCurveInfo, CCurveInfo> {
public:
    // A given function becomes the value itself, owned or borrowed (the caller then keeps it alive
    // while it is the value); without one the value is a clone of the identity.
    explicit CCaptureCurve(Math::IFunction *function = nullptr, bool owned = true);
    CCaptureCurve(const CCaptureCurve &other);
};

} // namespace Objects
} // namespace Wexel::DataModel
