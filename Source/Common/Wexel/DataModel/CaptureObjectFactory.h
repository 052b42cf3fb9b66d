#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/ValueFactory.h"

namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math

namespace Wexel::DataModel::Objects {
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Wexel::DataModel::Objects

namespace Wexel::DataModel {

// A value read as copies that users hold during an edit gesture. Through these the editor, its
// proxies and the state reach objects that another thread owns and changes.
template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValueFactory : public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::TIValueFactory<T>,
                              public virtual Core::ICapture {};

// A capture value factory described by an information record that never changes once set.
template <class T, class IConstInfo> class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
public:
    virtual const IConstInfo &GetInfo() const = 0;
};

template <class T, class IConstInfo>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, IConstInfo>,
                               public virtual TICaptureValueFactory<T> {};

namespace Objects {

using IConstCaptureStringFactory = TIConstCaptureObjectFactory<const char *, IConstStringInfo>;
using IConstCaptureCurveFactory = TIConstCaptureObjectFactory<const Math::IFunction &, IConstCurveInfo>;
using IConstCaptureSurfaceFactory = TIConstCaptureObjectFactory<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using IConstCaptureCustomPropertyFactory =
    TIConstCaptureObjectFactory<const IDynamicPropertyValue &, IConstCustomPropertyInfo>;

using ICaptureStringFactory = TICaptureObjectFactory<const char *, IConstStringInfo>;
using ICaptureCurveFactory = TICaptureObjectFactory<const Math::IFunction &, IConstCurveInfo>;
using ICaptureSurfaceFactory = TICaptureObjectFactory<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using ICaptureCustomPropertyFactory = TICaptureObjectFactory<const IDynamicPropertyValue &, IConstCustomPropertyInfo>;

} // namespace Objects
} // namespace Wexel::DataModel
