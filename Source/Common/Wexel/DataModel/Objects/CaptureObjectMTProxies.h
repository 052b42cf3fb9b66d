#pragma once

#include "Wexel/DataModel/CaptureObjectMTProxy.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"

namespace Wexel::DataModel::Objects {

// The multi-thread proxies of the five kinds, compiled once in this library.
using CConstCaptureParamMTProxy = TConstCaptureObjectMTProxy<IConstParamInfo, CParamInfo>;
using CCaptureParamMTProxy = TCaptureObjectMTProxy<IConstParamInfo, CParamInfo>;
using CConstCaptureStringMTProxy = TConstCaptureObjectMTProxy<IConstStringInfo, CStringInfo>;
using CCaptureStringMTProxy = TCaptureObjectMTProxy<IConstStringInfo, CStringInfo>;
using CConstCaptureCurveMTProxy = TConstCaptureObjectMTProxy<IConstCurveInfo, CCurveInfo>;
using CCaptureCurveMTProxy = TCaptureObjectMTProxy<IConstCurveInfo, CCurveInfo>;
using CConstCaptureSurfaceMTProxy = TConstCaptureObjectMTProxy<IConstSurfaceInfo, CSurfaceInfo>;
using CCaptureSurfaceMTProxy = TCaptureObjectMTProxy<IConstSurfaceInfo, CSurfaceInfo>;
using CConstCaptureCustomPropertyMTProxy = TConstCaptureObjectMTProxy<IConstCustomPropertyInfo, CCustomPropertyInfo>;
using CCaptureCustomPropertyMTProxy = TCaptureObjectMTProxy<IConstCustomPropertyInfo, CCustomPropertyInfo>;

} // namespace Wexel::DataModel::Objects

#define WEXEL_MT_PROXY_KINDS(Mode)                                                                                     \
    Mode template class Wexel::DataModel::MTProxy::TCore<Wexel::DataModel::Objects::IConstParamInfo,                   \
                                                         Wexel::DataModel::Objects::CParamInfo>;                       \
    Mode template class Wexel::DataModel::MTProxy::TCore<Wexel::DataModel::Objects::IConstStringInfo,                  \
                                                         Wexel::DataModel::Objects::CStringInfo>;                      \
    Mode template class Wexel::DataModel::MTProxy::TCore<Wexel::DataModel::Objects::IConstCurveInfo,                   \
                                                         Wexel::DataModel::Objects::CCurveInfo>;                       \
    Mode template class Wexel::DataModel::MTProxy::TCore<Wexel::DataModel::Objects::IConstSurfaceInfo,                 \
                                                         Wexel::DataModel::Objects::CSurfaceInfo>;                     \
    Mode template class Wexel::DataModel::MTProxy::TCore<Wexel::DataModel::Objects::IConstCustomPropertyInfo,          \
                                                         Wexel::DataModel::Objects::CCustomPropertyInfo>;

WEXEL_MT_PROXY_KINDS(extern)
