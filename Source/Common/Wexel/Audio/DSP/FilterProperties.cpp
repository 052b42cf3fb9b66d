/*
 * Stores a filter's input values as five lists, one per kind, each paired with a list of dirty
 * flags of the same length, so that one index finds both a value and its flag. SetCounts sizes the
 * lists from the filter's input infos, and InitFromFilter builds on it to fill in the defaults.
 * Non-numeric values are reference-counted items, which copying shares and ReleaseItems lets go.
 * Setting a flag is a separate step from storing a value, so code that writes here has to handle
 * both.
 */
#include "Wexel/Audio/DSP/FilterProperties.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Core/Containers/CharString.h"
#include "Wexel/Core/Ownership/OwnedPtr.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Audio::DSP {

using DataModel::Objects::IDynamicPropertyValue;

// Stops at the first flag set; a kind without inputs has no flags and answers false.
bool IConstFilterProperties::IsDirty(int kind) const {
    const Containers::IConstVector<Core::IDirty> &flags = GetDirtyStates(kind);
    const int count = flags.GetCount();
    for (int i = 0; i < count; ++i) {
        if (flags.GetAt(i).IsDirty())
            return true;
    }
    return false;
}

bool IConstFilterProperties::IsAnyDirty() const {
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        if (IsDirty(kind))
            return true;
    }
    return false;
}

// A number outside the five kinds counts as having no inputs, whereas the members that index the
// flags by kind need 0 to 4.
int GetInputsCount(const IFilter &filter, int kind) {
    switch (kind) {
    case kParamValues:
        return filter.GetInputParamInfos().GetCount();
    case kStringValues:
        return filter.GetInputStringInfos().GetCount();
    case kCurveValues:
        return filter.GetInputCurveInfos().GetCount();
    case kSurfaceValues:
        return filter.GetInputSurfaceInfos().GetCount();
    case kCustomPropertyValues:
        return filter.GetInputCustomPropertyInfos().GetCount();
    default:
        return 0;
    }
}

namespace {

// Stores a new item as the entry's only holder: the vector takes its reference, the creator's
// first one is given back.
template <class Item, class Items> void StoreNewItem(Items &items, int index, Item *item) {
    items.SetValue(index, item);
    // The item's count goes 1, 2, 1. Releasing before the store would take it to 0 and destroy the
    // item the vector is about to hold.
    item->Release();
}

} // namespace

// The flag lists are named one by one because an array member's initialiser cannot loop. A sixth
// kind would need its own entry here: without it the code still compiles, but the copy starts with
// no flags for that kind.
CFilterProperties::CFilterProperties(const CFilterProperties &other)
    : IConstFilterProperties(), IFilterProperties(), m_params(other.m_params), m_strings(other.m_strings),
      m_curves(other.m_curves), m_surfaces(other.m_surfaces),
      m_customProperties(other.m_customProperties), m_dirty{other.m_dirty[0], other.m_dirty[1], other.m_dirty[2],
                                                            other.m_dirty[3], other.m_dirty[4]} {}

CFilterProperties &CFilterProperties::operator=(const CFilterProperties &other) {
    if (this == &other)
        return *this;
    m_params = other.m_params;
    m_strings = other.m_strings;
    m_curves = other.m_curves;
    m_surfaces = other.m_surfaces;
    m_customProperties = other.m_customProperties;
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        m_dirty[kind] = other.m_dirty[kind];
    return *this;
}

namespace {

// Sizes first, since SetValue writes to an entry that must already exist. Passing false keeps the
// storage when the source is smaller, so refilling the set with as many items or fewer needs no
// allocation. An empty source entry is carried over as empty.
template <class Items, class Source> void ShareItems(Items &items, const Source &source) {
    const int count = source.GetCount();
    items.SetCount(count, false);
    for (int i = 0; i < count; ++i)
        items.SetValue(i, source.GetValue(i));
}

} // namespace

void CFilterProperties::CopyFrom(const IConstFilterProperties &source) {
    if (&source == this)
        return;
    m_params = source.GetParamsValues();
    ShareItems(m_strings, source.GetStringsValues());
    ShareItems(m_curves, source.GetCurvesValues());
    ShareItems(m_surfaces, source.GetSurfacesValues());
    ShareItems(m_customProperties, source.GetCustomPropertiesValues());
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        const Containers::IConstVector<Core::IDirty> &flags = source.GetDirtyStates(kind);
        const int count = flags.GetCount();
        m_dirty[kind].SetSize(count, false);
        // The flag interface is read and written as a state, so each flag is set or cleared to
        // match. Both branches are needed: an entry kept from before, or taken from spare
        // capacity, may still hold an older state.
        for (int i = 0; i < count; ++i) {
            if (flags.GetAt(i).IsDirty())
                m_dirty[kind][i].SetDirty();
            else
                m_dirty[kind][i].ClearDirty();
        }
    }
}

// The default branch serves custom properties, but the flags are then indexed by the same number,
// so kind must be 0 to 4. Values and flags are resized together to keep their counts equal.
void CFilterProperties::SetCount(int kind, int count, bool allowShrink) {
    switch (kind) {
    case kParamValues:
        m_params.GetValues().SetSize(count, allowShrink);
        break;
    case kStringValues:
        m_strings.SetCount(count, allowShrink);
        break;
    case kCurveValues:
        m_curves.SetCount(count, allowShrink);
        break;
    case kSurfaceValues:
        m_surfaces.SetCount(count, allowShrink);
        break;
    default:
        m_customProperties.SetCount(count, allowShrink);
        break;
    }
    // Flags beyond the count keep their state in spare capacity: new ones start clear.
    CDirtyFlags &flags = m_dirty[kind];
    // Read before the resize, as it marks where the new flags begin. With 5 flags cut to 2 and
    // then grown to 4, it is 2 on the second call, and flags 2 and 3 are cleared of what they held
    // earlier. When shrinking, the loop does not run.
    const int oldCount = flags.GetCount();
    flags.SetSize(count, allowShrink);
    for (int i = oldCount; i < count; ++i)
        flags[i].ClearDirty();
}

void CFilterProperties::SetCounts(const IFilter &filter) {
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        SetCount(kind, GetInputsCount(filter, kind), false);
}

void CFilterProperties::InitFromFilter(const IFilter &filter) {
    // Must come first: the stores below write by index into entries that this call makes.
    SetCounts(filter);
    const CParamInfos &params = filter.GetInputParamInfos();
    for (int i = 0; i < params.GetCount(); ++i)
        m_params.SetValue(i, params.GetAt(i).GetDefault());
    const CStringInfos &strings = filter.GetInputStringInfos();
    for (int i = 0; i < strings.GetCount(); ++i) {
        // An input without a default text still gets an item, holding an empty text, so no string
        // entry is left null here.
        const char *text = strings.GetAt(i).GetDefaultValue();
        StoreNewItem(m_strings, i, new Core::RefCountItem<const char *, Core::CCharString>(text ? text : ""));
    }
    // Each item owns a clone of the default, so the set does not depend on the filter's infos
    // staying alive. Storing it also drops this set's reference to whatever the entry held before.
    const CCurveInfos &curves = filter.GetInputCurveInfos();
    for (int i = 0; i < curves.GetCount(); ++i)
        StoreNewItem(m_curves, i,
                     new Core::RefCountItem<const Math::IFunction &, Core::OwnedPtr<const Math::IFunction>>(
                         curves.GetAt(i).GetDefaultValue()));
    const CSurfaceInfos &surfaces = filter.GetInputSurfaceInfos();
    for (int i = 0; i < surfaces.GetCount(); ++i)
        StoreNewItem(m_surfaces, i,
                     new Core::RefCountItem<const Math::IBinaryFunction &, Core::OwnedPtr<const Math::IBinaryFunction>>(
                         surfaces.GetAt(i).GetDefaultValue()));
    const CCustomPropertyInfos &properties = filter.GetInputCustomPropertyInfos();
    for (int i = 0; i < properties.GetCount(); ++i)
        StoreNewItem(m_customProperties, i,
                     new Core::RefCountItem<const IDynamicPropertyValue &, Core::OwnedPtr<const IDynamicPropertyValue>>(
                         properties.GetAt(i).GetDefaultValue()));
    // SetCounts leaves surviving flags as they were and new ones clear, so all are set here.
    // Whoever reads the set next then sees every default as a change to take up.
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        for (int i = 0; i < m_dirty[kind].GetCount(); ++i)
            m_dirty[kind][i].SetDirty();
    }
}

// Storing null gives back this set's reference only; an item shared with a copy lives on there.
// Parameters are plain numbers and hold nothing to release. Since the counts stay, entries can be
// refilled by index without resizing.
void CFilterProperties::ReleaseItems() {
    for (int i = 0; i < m_strings.GetCount(); ++i)
        m_strings.SetValue(i, nullptr);
    for (int i = 0; i < m_curves.GetCount(); ++i)
        m_curves.SetValue(i, nullptr);
    for (int i = 0; i < m_surfaces.GetCount(); ++i)
        m_surfaces.SetValue(i, nullptr);
    for (int i = 0; i < m_customProperties.GetCount(); ++i)
        m_customProperties.SetValue(i, nullptr);
}

// Call it once the changes have been taken up: a flag cleared earlier hides its write from later
// IsDirty checks, though the value itself stays.
void CFilterProperties::ClearDirtyStates() {
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        for (int i = 0; i < m_dirty[kind].GetCount(); ++i)
            m_dirty[kind][i].ClearDirty();
    }
}

} // namespace Wexel::Audio::DSP
