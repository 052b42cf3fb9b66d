#pragma once

#include "Wexel/Core/Containers/CharString.h"
#include "Wexel/Core/Ownership/OwnedPtr.h"
#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"

#include <cstring>

namespace Wexel::Audio::Plugin {

// What the multi-thread factories need to know of a kind besides the data model's TCaptureKind
// (value type, equality, empty record, default): the object a value is held as (Object, compared
// through pointers by the kind's equality), the copy handed to readers, the reference-counted
// items that hold a value (cloning or adopting), and how a record takes a copy of the DSP's.
template <class IConstInfo> struct TFactoryKind;

// Texts: held as character arrays; a copy is a new array, null stays null.
template <> struct TFactoryKind<DataModel::Objects::IConstStringInfo> {
    using Base = DataModel::TCaptureKind<DataModel::Objects::IConstStringInfo>;
    using Value = const char *;
    using Object = const char;
    using Copy = char *;
    using Equals = Base::Equals;
    using Item = Core::IRefCountItem<Value>;
    using StringItem = Core::MTRefCountItem<Value, Core::CCharString>;

    static Object *AddressOf(Value value) { return value; }
    static Copy CopyOf(Object *text) {
        if (!text)
            return nullptr;
        const std::size_t size = std::strlen(text) + 1;
        char *copy = new char[size];
        std::memcpy(copy, text, size);
        return copy;
    }
    static void Delete(Object *text) { delete[] text; }
    static Item *MakeCloningItem(Value text) { return new StringItem(text); }
    static Item *MakeAdoptingItem(Copy text) { return new StringItem(text, true); }
    static Value GetDefault(const DataModel::Objects::IConstStringInfo &info) { return Base::GetDefault(info); }
    static void CopyInfo(DataModel::Objects::CStringInfo &target, const DataModel::Objects::IConstStringInfo &source) {
        target.CopyFrom(source);
    }
};

// Curves, surfaces and custom-property values: held as objects of interface I; a copy is a Clone.
template <class I, class IConstInfo> struct TObjectFactoryKind {
    using Base = DataModel::TCaptureKind<IConstInfo>;
    using Value = const I &;
    using Object = const I;
    using Copy = I *;
    using Equals = typename Base::Equals;
    using Item = Core::IRefCountItem<Value>;
    using CloningItem = Core::MTRefCountItem<Value, Core::OwnedPtr<I>>;
    using AdoptingItem = Core::MTRefCountItem<Value, Core::OwnedPtr<const I>>;

    static Object *AddressOf(Value value) { return &value; }
    static Copy CopyOf(Object *object) { return object ? object->Clone() : nullptr; }
    static void Delete(Object *object) { delete object; }
    static Item *MakeCloningItem(Value value) { return new CloningItem(value); }
    static Item *MakeAdoptingItem(Copy object) { return new AdoptingItem(static_cast<const I *>(object)); }
    static Value GetDefault(const IConstInfo &info) { return Base::GetDefault(info); }
};

template <>
struct TFactoryKind<DataModel::Objects::IConstCurveInfo>
    : TObjectFactoryKind<Math::IFunction, DataModel::Objects::IConstCurveInfo> {
    static void CopyInfo(DataModel::Objects::CCurveInfo &target, const DataModel::Objects::IConstCurveInfo &source) {
        target.CopyFrom(source);
    }
};

template <>
struct TFactoryKind<DataModel::Objects::IConstSurfaceInfo>
    : TObjectFactoryKind<Math::IBinaryFunction, DataModel::Objects::IConstSurfaceInfo> {
    static void CopyInfo(DataModel::Objects::CSurfaceInfo &target,
                         const DataModel::Objects::IConstSurfaceInfo &source) {
        target = DataModel::Objects::CSurfaceInfo(source);
    }
};

template <>
struct TFactoryKind<DataModel::Objects::IConstCustomPropertyInfo>
    : TObjectFactoryKind<DataModel::Objects::IDynamicPropertyValue, DataModel::Objects::IConstCustomPropertyInfo> {
    // With the record's named objects: they are the metadata its values connect to.
    static void CopyInfo(DataModel::Objects::CCustomPropertyInfo &target,
                         const DataModel::Objects::IConstCustomPropertyInfo &source) {
        target.CopyFrom(source);
    }
};

} // namespace Wexel::Audio::Plugin
