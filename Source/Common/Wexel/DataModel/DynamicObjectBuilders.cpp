/*
 * Builds dynamic objects by registering one data-model object under each interface it should
 * answer for. The MakeDynamicObject overloads choose by the pointer's type, and the helpers do the
 * registering for captures and groups. Each new CDynamicObject is given the number of
 * registrations made here plus extra. Since the registrations share one object, a single one
 * receives the caller's ownership value and the others receive 0.
 */
#include "Wexel/DataModel/DynamicObjectBuilders.h"

#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/ObjectsGroup.h"

namespace Wexel::Runtime {

namespace {

// Used by the read-only and the writable builder, so both make these two registrations in the same
// way, with the first as the possible owner.
template <class T, class IInfo>
void AddReadOnlyCapture(CDynamicObject &dynamic, DataModel::TIConstCaptureObject<T, IInfo> *object, int ownership) {
    dynamic.AddInterface<DataModel::TIConstCaptureObject<T, IInfo>>(object, ownership);
    // The event provider is registered under an explicit ID, unlike the other interfaces here.
    dynamic.AddInterface<Core::IValueChangedEventProvider>(object, 0, kValueChangedEventProviderID);
}

template <class T, class IInfo>
CDynamicObject *MakeReadOnlyCapture(DataModel::TIConstCaptureObject<T, IInfo> *object, int ownership, int extra) {
    // Two for the registrations in AddReadOnlyCapture; with an extra of 1 the object is created
    // for three. A change to that helper must be matched here and in MakeCapture.
    CDynamicObject *dynamic = new CDynamicObject(2 + extra);
    AddReadOnlyCapture(*dynamic, object, ownership);
    return dynamic;
}

template <class T, class IInfo>
CDynamicObject *MakeCapture(DataModel::TICaptureObject<T, IInfo> *object, int ownership, int extra) {
    CDynamicObject *dynamic = new CDynamicObject(3 + extra);
    // The pointer converts to its read-only base, whose registration takes the ownership value;
    // the writable registration below must therefore pass 0.
    AddReadOnlyCapture<T, IInfo>(*dynamic, object, ownership);
    dynamic->AddInterface<DataModel::TICaptureObject<T, IInfo>>(object, 0);
    return dynamic;
}

// The group counterpart of AddReadOnlyCapture, with the same rule that the event provider borrows.
void AddReadOnlyGroup(CDynamicObject &dynamic, DataModel::IConstObjectsGroup *object, int ownership) {
    dynamic.AddInterface<DataModel::IConstObjectsGroup>(object, ownership);
    dynamic.AddInterface<Core::IValueChangedEventProvider>(object, 0, kValueChangedEventProviderID);
}

} // namespace

// The template deduces its value and info types from the capture interface, so these overloads
// only forward.
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureParam *object, int ownership, int extra) {
    return MakeReadOnlyCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureString *object, int ownership, int extra) {
    return MakeReadOnlyCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureCurve *object, int ownership, int extra) {
    return MakeReadOnlyCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureSurface *object, int ownership, int extra) {
    return MakeReadOnlyCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstCaptureCustomProperty *object, int ownership, int extra) {
    return MakeReadOnlyCapture(object, ownership, extra);
}

// The static type of the pointer decides: a capture passed as its writable interface gets three
// registrations, but the same capture passed as its read-only interface gets two and does not
// answer for writing.
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureParam *object, int ownership, int extra) {
    return MakeCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureString *object, int ownership, int extra) {
    return MakeCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureCurve *object, int ownership, int extra) {
    return MakeCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureSurface *object, int ownership, int extra) {
    return MakeCapture(object, ownership, extra);
}
CDynamicObject *MakeDynamicObject(DataModel::Objects::ICaptureCustomProperty *object, int ownership, int extra) {
    return MakeCapture(object, ownership, extra);
}

CDynamicObject *MakeDynamicObject(DataModel::IConstObjectsGroup *object, int ownership, int extra) {
    CDynamicObject *dynamic = new CDynamicObject(2 + extra);
    AddReadOnlyGroup(*dynamic, object, ownership);
    return dynamic;
}

// Three registrations: two from the helper, which include the owner, and the writable interface,
// which borrows.
CDynamicObject *MakeDynamicObject(DataModel::IObjectsGroup *object, int ownership, int extra) {
    CDynamicObject *dynamic = new CDynamicObject(3 + extra);
    AddReadOnlyGroup(*dynamic, object, ownership);
    dynamic->AddInterface<DataModel::IObjectsGroup>(object, 0);
    return dynamic;
}

// Collections get no event provider registration, hence a count of 1 where a read-only group has
// 2.
CDynamicObject *MakeDynamicObject(DataModel::IConstCollection *object, int ownership, int extra) {
    CDynamicObject *dynamic = new CDynamicObject(1 + extra);
    dynamic->AddInterface<DataModel::IConstCollection>(object, ownership);
    return dynamic;
}

// Here the owner is the second registration, the reverse of the writable group. Keep the value in
// just one of the two calls, or the object would have two owners.
CDynamicObject *MakeDynamicObject(DataModel::ICollection *object, int ownership, int extra) {
    CDynamicObject *dynamic = new CDynamicObject(2 + extra);
    dynamic->AddInterface<DataModel::IConstCollection>(object, 0);
    dynamic->AddInterface<DataModel::ICollection>(object, ownership);
    return dynamic;
}

// Actions are registered under the read-only interface alone.
CDynamicObject *MakeDynamicObject(DataModel::Objects::IConstAction *object, int ownership, int extra) {
    CDynamicObject *dynamic = new CDynamicObject(1 + extra);
    dynamic->AddInterface<DataModel::Objects::IConstAction>(object, ownership);
    return dynamic;
}

} // namespace Wexel::Runtime
