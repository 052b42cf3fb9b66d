#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/BinaryFunction.h"

namespace Wexel::DataModel {

template <> struct TCaptureKind<Objects::IConstSurfaceInfo> {
    using Value = const Math::IBinaryFunction &;
    // Only the very object held is equal (or both absent).
    struct Equals {
        bool operator()(const Math::IBinaryFunction *held, const Math::IBinaryFunction *candidate) const {
            return held == candidate;
        }
    };
    static Objects::CSurfaceInfo MakeInfo() { return Objects::CSurfaceInfo(nullptr, nullptr); }
    static const Math::IBinaryFunction &GetDefault(const Objects::IConstSurfaceInfo &info) {
        return info.GetDefaultValue();
    }
};

namespace Objects {

using MathBinaryFunctionEquals = TCaptureKind<IConstSurfaceInfo>::Equals;

// The surface capture object: holds an owned clone of each surface written to it.
class CCaptureSurface : public virtual TCaptureObject<IConstSurfaceInfo, CSurfaceInfo> {
public:
    // A given surface becomes the value itself, owned or borrowed; without one the value stays a
    // clone of the record's default surface.
    explicit CCaptureSurface(Math::IBinaryFunction *surface = nullptr, bool owned = true);
    CCaptureSurface(const CCaptureSurface &other);
};

} // namespace Objects
} // namespace Wexel::DataModel
