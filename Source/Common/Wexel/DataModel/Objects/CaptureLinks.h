#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectLink.h"

namespace Wexel::DataModel::Objects {

// The copying links of the data model's kinds other than parameters (the parameter link maps its
// values through a law): a curve, surface, text or custom property that follows another.

class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
public:
    explicit CCaptureCurveLink(IConstCaptureCurve *source = nullptr, ICaptureCurve *target = nullptr)
        : TCaptureObjectLink(source, target) {}
};

class CCaptureSurfaceLink : public TCaptureObjectLink<IConstCaptureSurface, ICaptureSurface> {
public:
    explicit CCaptureSurfaceLink(IConstCaptureSurface *source = nullptr, ICaptureSurface *target = nullptr)
        : TCaptureObjectLink(source, target) {}
};

class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString> {
public:
    explicit CCaptureStringLink(IConstCaptureString *source = nullptr, ICaptureString *target = nullptr)
        : TCaptureObjectLink(source, target) {}
};

class CCaptureCustomPropertyLink : public TCaptureObjectLink<IConstCaptureCustomProperty, ICaptureCustomProperty> {
public:
    explicit CCaptureCustomPropertyLink(IConstCaptureCustomProperty *source = nullptr,
                                        ICaptureCustomProperty *target = nullptr)
        : TCaptureObjectLink(source, target) {}
};

} // namespace Wexel::DataModel::Objects
