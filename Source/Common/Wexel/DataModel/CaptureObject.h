#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Runtime/TypeInfo.h"

namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math

namespace Wexel::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Wexel::DataModel::Objects

namespace Wexel::DataModel {

// An observable value that users hold during an edit gesture.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {};

// A capture value described by an information record: the read side of a parameter, string,
// curve, surface or custom property of the data model.
template <class T, class IInfo> class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
    virtual const IInfo &GetInfo() const = 0;
};

// The writable side: SetValue copies what it is given (texts, and clones of curves, surfaces and
// custom-property values); the caller keeps its own object.
template <class T, class IInfo>
class TICaptureObject : public virtual TIConstCaptureObject<T, IInfo>, public virtual TICaptureValue<T> {};

namespace Objects {

using IConstCaptureParam = TIConstCaptureObject<double, IConstParamInfo>;
using IConstCaptureString = TIConstCaptureObject<const char *, IConstStringInfo>;
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction &, IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using IConstCaptureCustomProperty = TIConstCaptureObject<const IDynamicPropertyValue &, IConstCustomPropertyInfo>;

using ICaptureParam = TICaptureObject<double, IConstParamInfo>;
using ICaptureString = TICaptureObject<const char *, IConstStringInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction &, IConstCurveInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using ICaptureCustomProperty = TICaptureObject<const IDynamicPropertyValue &, IConstCustomPropertyInfo>;

} // namespace Objects
} // namespace Wexel::DataModel

#define WEXEL_CAPTURE_TYPE_INFO(Type, Name, ID)                                                                        \
    template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::Type>::GetTypeName() const {   \
        return Name;                                                                                                   \
    }                                                                                                                  \
    template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::Type>::GetTypeID() const {     \
        return ID;                                                                                                     \
    }

WEXEL_CAPTURE_TYPE_INFO(ICaptureParam, "ICaptureParam", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureCurve, "ICaptureCurve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureSurface, "ICaptureSurface", "{98B642F9-935C-4f63-94FD-66A23E6E11B2}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureString, "ICaptureString", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureCustomProperty, "ICaptureCustomProperty", "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureParam, "IConstCaptureParam", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureCurve, "IConstCaptureCurve", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureSurface, "IConstCaptureSurface", "{72BCFC64-1048-4321-BA13-3A56808BD2F3}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureString, "IConstCaptureString", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureCustomProperty, "IConstCaptureCustomProperty",
                        "{3DBC9638-F75F-40c4-866D-74377031ECC8}")

#undef WEXEL_CAPTURE_TYPE_INFO
