/*
 * Builds the per-kind collections of capture-object factories that stand between a plug-in's DSP
 * and its other users. Both templates work the same way: the constructor sizes the collection from
 * the DSP's information records, then fills factory i from record i, so an index means the same
 * object in the records and in the collection. They differ in where the value comes from: an input
 * factory is given its record's default, while an output factory is pointed at an object the DSP
 * owns. TFactoryKind supplies the steps that depend on the kind, and one lock pointer is handed to
 * every factory of a collection.
 */
#pragma once

#include "Wexel/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Wexel/Audio/Plugin/MTRefCountCaptureObjectFactory.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/ValueVector.h"

namespace Wexel::Audio::Plugin {

// The plug-in's input factories of one kind, one per input object the DSP describes, built once
// from the DSP's information records and never resized; each starts at its record's default and
// is guarded by the given lock (the internals' input-objects lock). Writers see them as
// TICaptureObjectFactory. The storage is sized once from empty and never copies a factory.
template <class T, class IConstInfo, class CInfo>
class TMTRefCountCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<
          TMTRefCountCaptureObjectFactory<T, IConstInfo, CInfo>, DataModel::TICaptureObjectFactory<T, IConstInfo>,
          Containers::IVector<DataModel::TICaptureObjectFactory<T, IConstInfo>>,
          Core::TNCDynamicVector<TMTRefCountCaptureObjectFactory<T, IConstInfo, CInfo>>> {
public:
    using Factory = TMTRefCountCaptureObjectFactory<T, IConstInfo, CInfo>;

    // The lock is held as a plain pointer that each factory receives, so it has to outlive the
    // collection.
    TMTRefCountCaptureObjectFactories(const Containers::IConstVector<IConstInfo> &infos, Core::ILock *lock) {
        const int count = infos.GetCount();
        // All factories exist before the first is filled, which lets the loop set them up in
        // place. With three records the loop fills indices 0 to 2; with none the collection stays
        // empty and the loop does not run.
        this->SetSize(count, false);
        for (int i = 0; i < count; ++i) {
            Factory &factory = (*this)[i];
            // The record comes before the value because a custom property's record carries the
            // named objects that its values connect to.
            Factory::Kind::CopyInfo(factory.GetInfoRecord(), infos.GetAt(i));
            // The default is read from the DSP's record, not from the copy made on the line above.
            factory.SetValue(Factory::Kind::GetDefault(infos.GetAt(i)));
            // The default is stored before the factory has its lock. That is enough here because
            // no other thread can reach a collection still under construction.
            factory.SetLock(lock);
        }
    }
    TMTRefCountCaptureObjectFactories(const TMTRefCountCaptureObjectFactories &) = delete;
    TMTRefCountCaptureObjectFactories &operator=(const TMTRefCountCaptureObjectFactories &) = delete;
};

// The DSP's output factories of one kind, one per output object, each borrowing the DSP's object
// as its value and guarded by the given lock (the internals' output-objects lock). Readers see
// them as TIConstCaptureObjectFactory.
template <class IConstInfo, class CInfo>
class TConstMTCaptureObjectFactories
    : public CoreUtilities::TDynamicCollection<
          TMTCaptureObjectFactory<IConstInfo, CInfo>,
          DataModel::TIConstCaptureObjectFactory<typename TFactoryKind<IConstInfo>::Value, IConstInfo>,
          Containers::IVector<
              DataModel::TIConstCaptureObjectFactory<typename TFactoryKind<IConstInfo>::Value, IConstInfo>>,
          Core::TNCDynamicVector<TMTCaptureObjectFactory<IConstInfo, CInfo>>> {
public:
    using Factory = TMTCaptureObjectFactory<IConstInfo, CInfo>;
    using T = typename Factory::T;

    // values: the DSP's current output objects, index for index with infos.
    TConstMTCaptureObjectFactories(const Containers::IConstVector<IConstInfo> &infos,
                                   const Containers::IConstValueVector<T> &values, Core::ILock *lock) {
        // Only the count of infos bounds the loop, so values must hold at least as many entries.
        const int count = infos.GetCount();
        this->SetSize(count, false);
        for (int i = 0; i < count; ++i) {
            Factory &factory = (*this)[i];
            Factory::Kind::CopyInfo(factory.GetInfoRecord(), infos.GetAt(i));
            // The factory gets a pointer to the DSP's own object instead of a value of its own.
            // For strings AddressOf returns the character pointer unchanged, so a null text stays
            // null; for the other kinds it takes the address of the referenced object. That object
            // must stay alive for as long as the factory refers to it.
            factory.SetReferenceValue(Factory::Kind::AddressOf(values.GetValue(i)));
            // The output lock is shared by the whole collection, so holding it covers all of these
            // factories at once.
            factory.SetLock(lock);
        }
    }
    TConstMTCaptureObjectFactories(const TConstMTCaptureObjectFactories &) = delete;
    TConstMTCaptureObjectFactories &operator=(const TConstMTCaptureObjectFactories &) = delete;
};

using CInputStringFactories = TMTRefCountCaptureObjectFactories<const char *, DataModel::Objects::IConstStringInfo,
                                                                DataModel::Objects::CStringInfo>;
using CInputCurveFactories =
    TMTRefCountCaptureObjectFactories<const Math::IFunction &, DataModel::Objects::IConstCurveInfo,
                                      DataModel::Objects::CCurveInfo>;
using CInputSurfaceFactories =
    TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction &, DataModel::Objects::IConstSurfaceInfo,
                                      DataModel::Objects::CSurfaceInfo>;
using CInputCustomPropertyFactories =
    TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue &,
                                      DataModel::Objects::IConstCustomPropertyInfo,
                                      DataModel::Objects::CCustomPropertyInfo>;

using COutputStringFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using COutputCurveFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstCurveInfo, DataModel::Objects::CCurveInfo>;
using COutputSurfaceFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo>;
using COutputCustomPropertyFactories = TConstMTCaptureObjectFactories<DataModel::Objects::IConstCustomPropertyInfo,
                                                                      DataModel::Objects::CCustomPropertyInfo>;

// Files that include this header rely on the instantiations in CaptureObjectFactories.cpp instead
// of each producing their own. The arguments must match those there exactly, including the const
// and reference parts of the value type.
extern template class TMTRefCountCaptureObjectFactories<const char *, DataModel::Objects::IConstStringInfo,
                                                        DataModel::Objects::CStringInfo>;
extern template class TMTRefCountCaptureObjectFactories<const Math::IFunction &, DataModel::Objects::IConstCurveInfo,
                                                        DataModel::Objects::CCurveInfo>;
extern template class TMTRefCountCaptureObjectFactories<
    const Math::IBinaryFunction &, DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo>;
extern template class TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue &,
                                                        DataModel::Objects::IConstCustomPropertyInfo,
                                                        DataModel::Objects::CCustomPropertyInfo>;
// The output collections name no value type here; they take it from the factory's T, so a change
// to a kind's Value in TFactoryKind reaches them without an edit to these lines.
extern template class TConstMTCaptureObjectFactories<DataModel::Objects::IConstStringInfo,
                                                     DataModel::Objects::CStringInfo>;
extern template class TConstMTCaptureObjectFactories<DataModel::Objects::IConstCurveInfo,
                                                     DataModel::Objects::CCurveInfo>;
extern template class TConstMTCaptureObjectFactories<DataModel::Objects::IConstSurfaceInfo,
                                                     DataModel::Objects::CSurfaceInfo>;
extern template class TConstMTCaptureObjectFactories<DataModel::Objects::IConstCustomPropertyInfo,
                                                     DataModel::Objects::CCustomPropertyInfo>;

} // namespace Wexel::Audio::Plugin
