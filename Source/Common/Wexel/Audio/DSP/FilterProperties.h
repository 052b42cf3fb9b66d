#pragma once

#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/ValueVector.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"

namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math
namespace Wexel::DataModel::Objects {
class IDynamicPropertyValue;
}

namespace Wexel::Audio::DSP {

class IFilter;

// The kinds of input values, in the order every list, value set and loop over kinds follows.
enum EValueKind {
    kParamValues = 0,
    kStringValues = 1,
    kCurveValues = 2,
    kSurfaceValues = 3,
    kCustomPropertyValues = 4,
};
constexpr int kValueKindsCount = 5;

// Non-numeric values travel as shared reference-counted items; an entry may be empty (null).
using CStringItem = Core::IRefCountItem<const char *>;
using CCurveItem = Core::IRefCountItem<const Math::IFunction &>;
using CSurfaceItem = Core::IRefCountItem<const Math::IBinaryFunction &>;
using CCustomPropertyItem = Core::IRefCountItem<const DataModel::Objects::IDynamicPropertyValue &>;

// A filter's input values of the five kinds, index i of a kind being the filter's i-th input of
// that kind, each with a dirty flag that tells whether it was written since the flags were last
// cleared.
class IConstFilterProperties {
public:
    virtual const Containers::IConstValueVector<double> &GetParamsValues() const = 0;
    virtual const Containers::IConstValueVector<CStringItem *> &GetStringsValues() const = 0;
    virtual const Containers::IConstValueVector<CCurveItem *> &GetCurvesValues() const = 0;
    virtual const Containers::IConstValueVector<CSurfaceItem *> &GetSurfacesValues() const = 0;
    virtual const Containers::IConstValueVector<CCustomPropertyItem *> &GetCustomPropertiesValues() const = 0;
    // The flags of a kind (0 to 4, not tested), one per value.
    virtual const Containers::IConstVector<Core::IDirty> &GetDirtyStates(int kind) const = 0;
    virtual ~IConstFilterProperties() = default;

    // Whether any flag of the kind is set.
    bool IsDirty(int kind) const;
    bool IsAnyDirty() const;
};

// Writing a value never touches its flag: a writer that wants the change seen sets the flag too.
class IFilterProperties : public virtual IConstFilterProperties {
public:
    using IConstFilterProperties::GetCurvesValues;
    using IConstFilterProperties::GetCustomPropertiesValues;
    using IConstFilterProperties::GetDirtyStates;
    using IConstFilterProperties::GetParamsValues;
    using IConstFilterProperties::GetStringsValues;
    using IConstFilterProperties::GetSurfacesValues;

    virtual Containers::IValueVector<double> &GetParamsValues() = 0;
    virtual Containers::IValueVector<CStringItem *> &GetStringsValues() = 0;
    virtual Containers::IValueVector<CCurveItem *> &GetCurvesValues() = 0;
    virtual Containers::IValueVector<CSurfaceItem *> &GetSurfacesValues() = 0;
    virtual Containers::IValueVector<CCustomPropertyItem *> &GetCustomPropertiesValues() = 0;
    virtual Containers::IVector<Core::IDirty> &GetDirtyStates(int kind) = 0;
};

using CStringItems = Containers::ValueVector<CStringItem *, Core::RefCountItemPtr<const char *>>;
using CCurveItems = Containers::ValueVector<CCurveItem *, Core::RefCountItemPtr<const Math::IFunction &>>;
using CSurfaceItems = Containers::ValueVector<CSurfaceItem *, Core::RefCountItemPtr<const Math::IBinaryFunction &>>;
using CCustomPropertyItems =
    Containers::ValueVector<CCustomPropertyItem *,
                            Core::RefCountItemPtr<const DataModel::Objects::IDynamicPropertyValue &>>;
using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty, Containers::IVector<Core::IDirty>>;

// The value set itself. Copies share the items (one more reference each) and never clone a
// curve, surface or custom property. Resizing to an equal or smaller count allocates nothing.
// One thread at a time: the items' counts are plain integers.
class CFilterProperties : public IFilterProperties {
public:
    CFilterProperties() = default;
    CFilterProperties(const CFilterProperties &other);
    // Counts follow the source (storage may shrink); items are shared, flags copied.
    CFilterProperties &operator=(const CFilterProperties &other);
    // Takes the source's values, items and flags; counts follow the source, storage is kept.
    void CopyFrom(const IConstFilterProperties &source);

    // Sizes every kind to the filter's input infos. Surviving values and flags stay; new item
    // entries are empty, new flags clear, new parameter values undefined until written.
    void SetCounts(const IFilter &filter);
    // Sizes as SetCounts, then stores every input's default (new items of their own: a text
    // copy, clones of the default curves, surfaces and custom values) and flags it dirty.
    void InitFromFilter(const IFilter &filter);
    // Lets go of every item, leaving the entries empty; counts, numbers and flags stay.
    void ReleaseItems();
    void ClearDirtyStates();
    // Resizes the values and flags of one kind; entries added are empty (items) and clear.
    void SetCount(int kind, int count, bool allowShrink);

    const Containers::IConstValueVector<double> &GetParamsValues() const override { return m_params; }
    const Containers::IConstValueVector<CStringItem *> &GetStringsValues() const override { return m_strings; }
    const Containers::IConstValueVector<CCurveItem *> &GetCurvesValues() const override { return m_curves; }
    const Containers::IConstValueVector<CSurfaceItem *> &GetSurfacesValues() const override { return m_surfaces; }
    const Containers::IConstValueVector<CCustomPropertyItem *> &GetCustomPropertiesValues() const override {
        return m_customProperties;
    }
    const Containers::IConstVector<Core::IDirty> &GetDirtyStates(int kind) const override { return m_dirty[kind]; }

    Containers::IValueVector<double> &GetParamsValues() override { return m_params; }
    Containers::IValueVector<CStringItem *> &GetStringsValues() override { return m_strings; }
    Containers::IValueVector<CCurveItem *> &GetCurvesValues() override { return m_curves; }
    Containers::IValueVector<CSurfaceItem *> &GetSurfacesValues() override { return m_surfaces; }
    Containers::IValueVector<CCustomPropertyItem *> &GetCustomPropertiesValues() override { return m_customProperties; }
    Containers::IVector<Core::IDirty> &GetDirtyStates(int kind) override { return m_dirty[kind]; }

    // The members themselves, for owners that size or write them directly.
    CDynamicParamsValues &GetParams() { return m_params; }
    const CDynamicParamsValues &GetParams() const { return m_params; }
    CDirtyFlags &GetDirtyFlags(int kind) { return m_dirty[kind]; }
    int GetCount(int kind) const { return m_dirty[kind].GetCount(); }

private:
    CDynamicParamsValues m_params;
    CStringItems m_strings;
    CCurveItems m_curves;
    CSurfaceItems m_surfaces;
    CCustomPropertyItems m_customProperties;
    CDirtyFlags m_dirty[kValueKindsCount];
};

// The number of inputs of a kind that a filter describes.
int GetInputsCount(const IFilter &filter, int kind);

} // namespace Wexel::Audio::DSP
