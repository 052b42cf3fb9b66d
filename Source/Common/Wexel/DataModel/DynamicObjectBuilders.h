#pragma once

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::DataModel {
class IConstCollection;
class ICollection;
class IConstObjectsGroup;
class IObjectsGroup;
namespace Objects {
class IConstAction;
}
} // namespace Wexel::DataModel

namespace Wexel::Runtime {

// Wrap a data-model object in a dynamic object that answers for every interface of its kind, as
// the skin engine addresses it. ownership (1 owned, 0 borrowed) goes to one holder, the one of the
// read-only capture, group or collection interface (of ICollection for a writable collection);
// every other holder borrows. extra is the number of interfaces the caller will add afterwards.
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureParam *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureString *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureCurve *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureSurface *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureCustomProperty *object, int ownership,
                                  int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureParam *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureString *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureCurve *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureSurface *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureCustomProperty *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::IConstObjectsGroup *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::IObjectsGroup *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::IConstCollection *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::ICollection *object, int ownership, int extra = 0);
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstAction *object, int ownership, int extra = 0);

template <class T> IDynamicObject *MakeIDynamicObject(T *object, int ownership, int extra = 0) {
    return MakeDynamicObject(object, ownership, extra);
}

} // namespace Wexel::Runtime
