/*
 * Instantiates the capture-object factories and their collections for four kinds of object:
 * strings, curves, surfaces and custom properties. Each kind appears four times, as a single input
 * factory, a single output factory and the collection of each.
 */
#include "Wexel/Audio/Plugin/CaptureObjectFactories.h"

namespace Wexel::Audio::Plugin {

using namespace DataModel::Objects;

template class TMTRefCountCaptureObjectFactory<const char *, IConstStringInfo, CStringInfo>;
template class TMTRefCountCaptureObjectFactory<const Math::IFunction &, IConstCurveInfo, CCurveInfo>;
template class TMTRefCountCaptureObjectFactory<const Math::IBinaryFunction &, IConstSurfaceInfo, CSurfaceInfo>;
template class TMTRefCountCaptureObjectFactory<const IDynamicPropertyValue &, IConstCustomPropertyInfo,
                                               CCustomPropertyInfo>;
// No value type is passed for the output side: the information interface alone fixes it, through
// TFactoryKind.
template class TMTCaptureObjectFactory<IConstStringInfo, CStringInfo>;
template class TMTCaptureObjectFactory<IConstCurveInfo, CCurveInfo>;
template class TMTCaptureObjectFactory<IConstSurfaceInfo, CSurfaceInfo>;
template class TMTCaptureObjectFactory<IConstCustomPropertyInfo, CCustomPropertyInfo>;

// The eight collection instantiations from here on pair with the extern templates in the header,
// argument for argument. A kind declared there but not instantiated here can leave its users with
// unresolved symbols at link time.
template class TMTRefCountCaptureObjectFactories<const char *, IConstStringInfo, CStringInfo>;
template class TMTRefCountCaptureObjectFactories<const Math::IFunction &, IConstCurveInfo, CCurveInfo>;
template class TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction &, IConstSurfaceInfo, CSurfaceInfo>;
template class TMTRefCountCaptureObjectFactories<const IDynamicPropertyValue &, IConstCustomPropertyInfo,
                                                 CCustomPropertyInfo>;
template class TConstMTCaptureObjectFactories<IConstStringInfo, CStringInfo>;
template class TConstMTCaptureObjectFactories<IConstCurveInfo, CCurveInfo>;
template class TConstMTCaptureObjectFactories<IConstSurfaceInfo, CSurfaceInfo>;
template class TConstMTCaptureObjectFactories<IConstCustomPropertyInfo, CCustomPropertyInfo>;

} // namespace Wexel::Audio::Plugin
