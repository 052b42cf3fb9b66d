#pragma once

#include "Wexel/DataModel/CaptureObjectTimerProxy.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"

namespace Wexel::DataModel::Objects {

// The timer proxies of the curve, surface, string and custom-property kinds, compiled once in this
// library; the parameter kind is CConstCaptureParamTimerProxy and CCaptureParamTimerProxy.
using CConstCaptureCurveTimerProxy = TConstCaptureObjectTimerProxy<IConstCurveInfo>;
using CCaptureCurveTimerProxy = TCaptureObjectTimerProxy<IConstCurveInfo>;
using CConstCaptureSurfaceTimerProxy = TConstCaptureObjectTimerProxy<IConstSurfaceInfo>;
using CCaptureSurfaceTimerProxy = TCaptureObjectTimerProxy<IConstSurfaceInfo>;
using CConstCaptureStringTimerProxy = TConstCaptureObjectTimerProxy<IConstStringInfo>;
using CCaptureStringTimerProxy = TCaptureObjectTimerProxy<IConstStringInfo>;
using CConstCaptureCustomPropertyTimerProxy = TConstCaptureObjectTimerProxy<IConstCustomPropertyInfo>;
using CCaptureCustomPropertyTimerProxy = TCaptureObjectTimerProxy<IConstCustomPropertyInfo>;

} // namespace Wexel::DataModel::Objects

#define WEXEL_TIMER_PROXY_KINDS(Mode)                                                                                  \
    Mode template class Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstCurveInfo>;   \
    Mode template class Wexel::DataModel::TCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstCurveInfo>;        \
    Mode template class Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstSurfaceInfo>; \
    Mode template class Wexel::DataModel::TCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstSurfaceInfo>;      \
    Mode template class Wexel::DataModel::TConstCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstStringInfo>;  \
    Mode template class Wexel::DataModel::TCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstStringInfo>;       \
    Mode template class Wexel::DataModel::TConstCaptureObjectTimerProxy<                                               \
        Wexel::DataModel::Objects::IConstCustomPropertyInfo>;                                                          \
    Mode template class Wexel::DataModel::TCaptureObjectTimerProxy<Wexel::DataModel::Objects::IConstCustomPropertyInfo>;

WEXEL_TIMER_PROXY_KINDS(extern)
