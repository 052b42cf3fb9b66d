/*
 * Makes a group of sub-filters look like one filter. Declaration calls act on the most recently
 * added sub-filter, so a sub-filter is added first and its inputs, outputs and switch are exposed
 * before the next one is added. At run time each item translates the aggregate's input values into
 * its sub-filter's own value set through index maps, and the output maps bring the sub-filters'
 * results and change flags back. Information lists hold pairs of a source collection and an index,
 * so copying an aggregate needs a separate pass that points them at the cloned sub-filters.
 */
#include "Wexel/Audio/DSP/AggregateFilter.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/Objects/EnumToText.h"

#include <algorithm>

namespace Wexel::Audio::DSP {

using namespace DataModel::Objects;

namespace {

// Writes the flag in both directions, because the target set is reused: a flag left over from the
// sub-filter mapped before would otherwise pass for a change.
void SetFlag(Core::IDirty &flag, bool dirty) {
    if (dirty)
        flag.SetDirty();
    else
        flag.ClearDirty();
}

// Entry j of target shares item j of the sub-filter's defaults, flagged when everything is sent.
template <class Item>
void ShareDefaults(const Containers::IConstValueVector<Item *> &defaults, Containers::IValueVector<Item *> &target,
                   Containers::IVector<Core::IDirty> &flags, bool sendAll) {
    // The length comes from the target, so the target must already be sized for the sub-filter and
    // the defaults must have been taken from that same sub-filter.
    const int count = target.GetCount();
    for (int j = 0; j < count; ++j) {
        target.SetValue(j, defaults.GetValue(j));
        SetFlag(flags.GetAt(j), sendAll);
    }
}

// Takes over the change flag of a sub-filter output: the sub-filter's flag is cleared once the
// aggregate's is set.
void TransferFlag(Core::IDirty &source, Core::IDirty &target) {
    // A clean source leaves the target as it is, so a change the aggregate has already recorded
    // stays pending when the sub-filter has nothing new to report.
    if (source.IsDirty()) {
        target.SetDirty();
        source.ClearDirty();
    }
}

// prefix + name + suffix; a null prefix or suffix counts as empty.
Core::CString Rename(const char *prefix, const char *name, const char *suffix) {
    // For example, the prefix "Low ", the name "Gain" and a null suffix give "Low Gain"; no
    // separator is added, so the caller includes any space it wants.
    Core::CString text;
    text = prefix;
    text.Append(name);
    text.Append(suffix);
    return text;
}

// A null configuration counts as zero channels, which lets callers use the result without a check
// of their own.
int32_t InputsOf(const IIOConfiguration *configuration) {
    return configuration ? configuration->GetInputs().GetCount() : 0;
}

int32_t OutputsOf(const IIOConfiguration *configuration) {
    return configuration ? configuration->GetOutputs().GetCount() : 0;
}

} // namespace

// Items

CAggregateFilter::CFilterItem::CFilterItem(const CFilterItem &other)
    : bypassParam(other.bypassParam), paramMap(other.paramMap), customPropertyMap(other.customPropertyMap),
      sendAll(other.sendAll), bypassedByParam(other.bypassedByParam), isActive(other.isActive),
      silentWithInput(other.silentWithInput), m_defaults(other.m_defaults) {
    // The copy owns its clone even when the source item only borrowed its sub-filter, since nobody
    // else knows about the clone.
    if (other.m_filter)
        m_filter.Set(other.m_filter->Clone(), 1);
    // The manager is copied after the sub-filter has been cloned, because the copied manager is
    // then attached to that clone.
    if (other.bypassManager) {
        bypassManager.Set(new CFilterBypassManager(*other.bypassManager), 1);
        // The copied manager must never reach the source's sub-filter.
        bypassManager->SetFilter(m_filter.Get());
    }
}

// The bypass manager refers to the sub-filter, so it is released first; the other order would
// leave it for a moment with a pointer to a destroyed object.
CAggregateFilter::CFilterItem::~CFilterItem() {
    bypassManager.Set(nullptr, 1);
    m_filter.Set(nullptr, 1);
}

// Attaches a sub-filter and starts its maps afresh: every input is unmapped and falls back to the
// sub-filter's default. Mappings made earlier are lost, so this has to come before anything is
// exposed. A null filter empties the maps.
void CAggregateFilter::CFilterItem::SetFilter(IFilter *filter, bool owned) {
    m_filter.Set(filter, owned ? 1 : 0);
    if (bypassManager)
        bypassManager->SetFilter(filter);
    if (!filter) {
        paramMap.SetSize(0, false);
        customPropertyMap.SetSize(0, false);
        return;
    }
    const CParamInfos &params = filter->GetInputParamInfos();
    // One mapper for each input parameter. Index -1 means that no aggregate parameter feeds it,
    // and the stored value is sent instead.
    paramMap.SetSize(params.GetCount(), false);
    for (int j = 0; j < params.GetCount(); ++j)
        paramMap[j] = CFilterParamMapper{-1, params.GetAt(j).GetDefault()};
    const int customProperties = filter->GetInputCustomPropertyInfos().GetCount();
    customPropertyMap.SetSize(customProperties, false);
    for (int j = 0; j < customProperties; ++j)
        customPropertyMap[j] = -1;
    // These defaults later feed the strings, curves and surfaces, which have no map, and the
    // custom properties that are not exposed.
    m_defaults.InitFromFilter(*filter);
}

// Fills target with the complete input set of this sub-filter, taking exposed entries from the
// aggregate's values and the rest from constants and defaults. It also works the bypass switch, so
// calling it has an effect beyond target. The caller then hands target to the sub-filter.
void CAggregateFilter::CFilterItem::MapInputValues(const IConstFilterProperties &values, CFilterProperties &target,
                                                   bool bypassed) {
    IFilter *filter = m_filter.Get();
    if (!filter)
        return;
    const Containers::IConstValueVector<double> &sourceParams = values.GetParamsValues();
    const Containers::IConstVector<Core::IDirty> &sourceParamFlags = values.GetDirtyStates(kParamValues);
    const int sourceParamsCount = sourceParams.GetCount();

    // When the value set is too short to hold the switch parameter, the switch keeps its last
    // state instead of reading past the end.
    if (bypassParam >= 0 && bypassManager && bypassParam < sourceParamsCount) {
        // Without a test of its own the switch is on from 0.5 upwards: 1.0 leaves the sub-filter
        // active, while 0.0 or 0.4 bypasses it. A custom test replaces that threshold altogether.
        const double v = sourceParams.GetValue(bypassParam);
        // Not "v < 0.5": a value that is not a number disables the sub-filter.
        bypassedByParam = isActive ? !isActive(v) : !(v >= 0.5);
        // The switch's own state is stored apart from the bypass of the whole aggregate, so that
        // SetBypassed can combine the two again later without seeing the parameter.
        bypassManager->SetBypass(bypassedByParam || bypassed);
    }

    // The target may still have the sizes of another sub-filter, so it is resized before any entry
    // or flag is written.
    target.SetCounts(*filter);

    Containers::IValueVector<double> &params = target.GetParamsValues();
    Containers::IVector<Core::IDirty> &paramFlags = target.GetDirtyStates(kParamValues);
    const int paramsCount = paramMap.GetCount();
    for (int j = 0; j < paramsCount; ++j) {
        const CFilterParamMapper &mapper = paramMap[j];
        // An index beyond the given values is treated like an unmapped parameter. With index 5 and
        // only 4 values, the stored constant is sent. Constants do not change from call to call,
        // so they are flagged only when everything has to be sent.
        if (mapper.index < 0 || mapper.index >= sourceParamsCount) {
            params.SetValue(j, mapper.value);
            SetFlag(paramFlags.GetAt(j), sendAll);
        } else {
            // An exposed parameter takes over the caller's flag along with the value, so the
            // sub-filter sees a change exactly when the aggregate's parameter was marked as
            // changed.
            params.SetValue(j, sourceParams.GetValue(mapper.index));
            SetFlag(paramFlags.GetAt(j), sourceParamFlags.GetAt(mapper.index).IsDirty());
        }
    }

    // Strings, curves and surfaces cannot be routed from the aggregate's inputs here; the
    // sub-filter receives the defaults recorded when it was attached.
    ShareDefaults(m_defaults.GetStringsValues(), target.GetStringsValues(), target.GetDirtyStates(kStringValues),
                  sendAll);
    ShareDefaults(m_defaults.GetCurvesValues(), target.GetCurvesValues(), target.GetDirtyStates(kCurveValues), sendAll);
    ShareDefaults(m_defaults.GetSurfacesValues(), target.GetSurfacesValues(), target.GetDirtyStates(kSurfaceValues),
                  sendAll);

    // Custom properties follow the same rule as parameters, except that an unmapped one takes its
    // value from the recorded defaults, as its map entry holds nothing but an index.
    const auto &sourceCustom = values.GetCustomPropertiesValues();
    const Containers::IConstVector<Core::IDirty> &sourceCustomFlags = values.GetDirtyStates(kCustomPropertyValues);
    auto &custom = target.GetCustomPropertiesValues();
    Containers::IVector<Core::IDirty> &customFlags = target.GetDirtyStates(kCustomPropertyValues);
    const auto &defaultCustom = m_defaults.GetCustomPropertiesValues();
    const int customCount = customPropertyMap.GetCount();
    for (int j = 0; j < customCount; ++j) {
        const int index = customPropertyMap[j];
        if (index < 0 || index >= sourceCustom.GetCount()) {
            custom.SetValue(j, defaultCustom.GetValue(j));
            SetFlag(customFlags.GetAt(j), sendAll);
        } else {
            custom.SetValue(j, sourceCustom.GetValue(index));
            SetFlag(customFlags.GetAt(j), sourceCustomFlags.GetAt(index).IsDirty());
        }
    }

    // The full send is used up by one mapping. Later calls flag only real changes, until
    // Initialize asks for a full send again.
    sendAll = false;
}

// Translates the changes of one block: the values at its start and end, and the parameter
// variation vectors between them, all re-indexed from the aggregate's parameters to the
// sub-filter's.
void CAggregateFilter::CFilterItem::MapInputVariations(const IConstFilterPropertiesVariations &changes,
                                                       CFilterPropertiesVariations &target, bool bypassed) {
    if (!m_filter)
        return;
    // The order matters. The first call uses up a pending full send, so constants are flagged in
    // the start values and not again in the end values. The second call has the last word on the
    // bypass switch: on at the start and off at the end leaves the sub-filter bypassed.
    MapInputValues(changes.GetStartProperties(), target.GetStart(), bypassed);
    MapInputValues(changes.GetEndProperties(), target.GetEnd(), bypassed);

    const Containers::IConstVector<Containers::IConstValueVector<double>> &source = changes.GetVariations(kParamValues);
    CVariationList &list = target.GetVariationList(kParamValues);
    const int vectors = source.GetCount();
    const int paramsCount = paramMap.GetCount();
    list.SetSize(vectors, false);
    // Each vector is rebuilt in the sub-filter's parameter order. With map indices 3 and -1, and a
    // source vector holding 0.5 at entry 3, the result is 0.5 and 0.0.
    for (int k = 0; k < vectors; ++k) {
        const Containers::IConstValueVector<double> &from = source.GetAt(k);
        const int fromCount = from.GetCount();
        CDynamicParamsValues &to = list[k];
        to.GetValues().SetSize(paramsCount, false);
        double *entries = to.GetData();
        for (int j = 0; j < paramsCount; ++j) {
            const int index = paramMap[j].index;
            // A parameter fed by a constant does not vary during the block, so its entry in every
            // vector is zero.
            entries[j] = index >= 0 && index < fromCount ? from.GetValue(index) : 0.0;
        }
    }
    TrimVariations(list);
    // Only parameters are given variation vectors. The other lists are emptied because the target
    // is reused, and the loop relies on these kinds being numbered consecutively.
    for (int kind = kStringValues; kind <= kCustomPropertyValues; ++kind)
        target.GetVariationList(kind).SetSize(0, false);
}

// An item with a bypass manager is processed through it and not directly, since the manager holds
// the switch state and its fade. The manager already knows the sub-filter from SetFilter.
void CAggregateFilter::CFilterItem::Process(const CProcessContext &context) {
    if (!m_filter)
        return;
    if (bypassManager)
        bypassManager->Process(context);
    else
        m_filter->Process(context);
}

// The answer comes from whichever object would also process the block, so a switched sub-filter
// reports through its manager; an item with no sub-filter answers false.
bool CAggregateFilter::CFilterItem::ProcessSilence(const CProcessContext &context) {
    if (!m_filter)
        return false;
    if (bypassManager)
        return bypassManager->ProcessSilence(context);
    return m_filter->ProcessSilence(context);
}

// Construction and copying

CAggregateFilter::CAggregateFilter(int itemsCount)
    : m_productInfo(nullptr, nullptr, nullptr, nullptr, nullptr, CFilterProductInfo::UnspecifiedCategory, nullptr) {
    // This only makes room. Items come into being in AddFilter, so the list stays empty until
    // then.
    m_items.Reserve(itemsCount);
}

CAggregateFilter::CAggregateFilter(const CAggregateFilter &other)
    : IFilter(), m_items(other.m_items), m_scratchValues(other.m_scratchValues), m_stageChanges(other.m_stageChanges),
      m_bypassed(other.m_bypassed), m_ownParamInfos(other.m_ownParamInfos), m_ownStringInfos(other.m_ownStringInfos),
      m_ownCurveInfos(other.m_ownCurveInfos), m_ownSurfaceInfos(other.m_ownSurfaceInfos),
      m_ownCustomPropertyInfos(other.m_ownCustomPropertyInfos), m_processInfo(other.m_processInfo),
      m_automaticProcessInfo(other.m_automaticProcessInfo), m_currentIOConfiguration(other.m_currentIOConfiguration),
      m_productInfo(other.m_productInfo), m_bypassFadeTime(other.m_bypassFadeTime),
      m_inputParamInfos(other.m_inputParamInfos), m_inputStringInfos(other.m_inputStringInfos),
      m_inputCurveInfos(other.m_inputCurveInfos), m_inputSurfaceInfos(other.m_inputSurfaceInfos),
      m_inputCustomPropertyInfos(other.m_inputCustomPropertyInfos), m_outputParamInfos(other.m_outputParamInfos),
      m_outputParamMap(other.m_outputParamMap), m_secondaryOutputParamInfos(other.m_secondaryOutputParamInfos),
      m_secondaryOutputParamMap(other.m_secondaryOutputParamMap), m_outputStringInfos(other.m_outputStringInfos),
      m_outputStringMap(other.m_outputStringMap), m_outputCurveInfos(other.m_outputCurveInfos),
      m_outputCurveMap(other.m_outputCurveMap), m_outputSurfaceInfos(other.m_outputSurfaceInfos),
      m_outputSurfaceMap(other.m_outputSurfaceMap), m_outputCustomPropertyInfos(other.m_outputCustomPropertyInfos),
      m_outputCustomPropertyMap(other.m_outputCustomPropertyMap),
      m_secondaryOutputParamValues(other.m_secondaryOutputParamValues), m_outputParamValues(other.m_outputParamValues),
      m_outputStringDirtyStates(other.m_outputStringDirtyStates),
      m_outputCurveDirtyStates(other.m_outputCurveDirtyStates),
      m_outputSurfaceDirtyStates(other.m_outputSurfaceDirtyStates),
      m_outputCustomPropertyDirtyStates(other.m_outputCustomPropertyDirtyStates),
      m_inputChannelsCount(other.m_inputChannelsCount), m_outputChannelsCount(other.m_outputChannelsCount) {
    // The output strings, curves, surfaces and custom properties are left out of the initializer
    // list because the source's entries refer to its own sub-filters. They are only sized here,
    // one entry for each map entry, and filled in below.
    m_outputStringValues.SetCount(m_outputStringMap.GetCount(), false);
    m_outputCurveValues.SetCount(m_outputCurveMap.GetCount());
    m_outputSurfaceValues.SetCount(m_outputSurfaceMap.GetCount());
    m_outputCustomPropertyValues.SetCount(m_outputCustomPropertyMap.GetCount());
    // The information lists must be re-pointed before the output pointers are fetched: a curve of
    // the aggregate alone finds its default through m_outputCurveInfos, which would otherwise
    // still lead to the source.
    RepointInfoLists(other);
    FetchOutputPointers();
}

// The body runs before any member is destroyed, so the sub-filters go first, whatever the order in
// which the members are declared.
CAggregateFilter::~CAggregateFilter() {
    m_items.Clear();
}

namespace {

// Re-points every entry of a copied information list that reads the source aggregate's own
// collection or a list of one of its sub-filters to the copy's counterpart.
template <class I, class Items, class Getter>
void Repoint(Containers::TConstVectorMapper<I> &list, const Containers::IConstVector<I> &sourceOwn,
             const Containers::IConstVector<I> &own, const Items &sourceItems, const Items &items, Getter get) {
    // Each entry is a collection and an index, and only the collection changes. Entry 4 of
    // sub-filter 1's list becomes entry 4 of the list of the copy's sub-filter 1.
    for (int k = 0; k < list.GetCount(); ++k) {
        const auto &entry = list.GetEntry(k);
        if (entry.source == &sourceOwn) {
            list.Set(k, &own, entry.index);
            continue;
        }
        // Sub-filters are matched by position and lists by address. This needs item i of the copy
        // to be the clone of item i of the source, and the getter to return the same list object
        // on every call.
        for (int i = 0; i < sourceItems.GetCount(); ++i) {
            const IFilter *sourceFilter = sourceItems[i].GetFilter();
            const IFilter *filter = items[i].GetFilter();
            if (sourceFilter && filter && entry.source == &get(*sourceFilter)) {
                list.Set(k, &get(*filter), entry.index);
                break;
            }
        }
    }
}

} // namespace

// Each list is paired with the getter that its entries came from. A new list, or a new source for
// an existing one, needs a matching call here; without it a copied aggregate would go on reading
// the source's sub-filters. Inputs, outputs and secondary outputs share one collection of own
// parameter information.
void CAggregateFilter::RepointInfoLists(const CAggregateFilter &other) {
    const auto &from = other.m_items;
    const auto &to = m_items;
    Repoint(m_inputParamInfos, other.m_ownParamInfos, m_ownParamInfos, from, to,
            [](const IFilter &f) -> const CParamInfos & { return f.GetInputParamInfos(); });
    Repoint(m_inputStringInfos, other.m_ownStringInfos, m_ownStringInfos, from, to,
            [](const IFilter &f) -> const CStringInfos & { return f.GetInputStringInfos(); });
    Repoint(m_inputCurveInfos, other.m_ownCurveInfos, m_ownCurveInfos, from, to,
            [](const IFilter &f) -> const CCurveInfos & { return f.GetInputCurveInfos(); });
    Repoint(m_inputSurfaceInfos, other.m_ownSurfaceInfos, m_ownSurfaceInfos, from, to,
            [](const IFilter &f) -> const CSurfaceInfos & { return f.GetInputSurfaceInfos(); });
    Repoint(m_inputCustomPropertyInfos, other.m_ownCustomPropertyInfos, m_ownCustomPropertyInfos, from, to,
            [](const IFilter &f) -> const CCustomPropertyInfos & { return f.GetInputCustomPropertyInfos(); });
    Repoint(m_outputParamInfos, other.m_ownParamInfos, m_ownParamInfos, from, to,
            [](const IFilter &f) -> const CParamInfos & { return f.GetOutputParamInfos(); });
    Repoint(m_secondaryOutputParamInfos, other.m_ownParamInfos, m_ownParamInfos, from, to,
            [](const IFilter &f) -> const CParamInfos & { return f.GetSecondaryOutputParamInfos(); });
    Repoint(m_outputStringInfos, other.m_ownStringInfos, m_ownStringInfos, from, to,
            [](const IFilter &f) -> const CStringInfos & { return f.GetOutputStringInfos(); });
    Repoint(m_outputCurveInfos, other.m_ownCurveInfos, m_ownCurveInfos, from, to,
            [](const IFilter &f) -> const CCurveInfos & { return f.GetOutputCurveInfos(); });
    Repoint(m_outputSurfaceInfos, other.m_ownSurfaceInfos, m_ownSurfaceInfos, from, to,
            [](const IFilter &f) -> const CSurfaceInfos & { return f.GetOutputSurfaceInfos(); });
    Repoint(m_outputCustomPropertyInfos, other.m_ownCustomPropertyInfos, m_ownCustomPropertyInfos, from, to,
            [](const IFilter &f) -> const CCustomPropertyInfos & { return f.GetOutputCustomPropertyInfos(); });
}

// The output texts and objects of a copy are read from its own sub-filters; an output curve of
// the aggregate alone shows the default curve of the copy's own information.
void CAggregateFilter::FetchOutputPointers() {
    // A negative filter index marks an output that belongs to no sub-filter. Any other index leads
    // to an existing sub-filter, because AddFilter refuses null.
    for (int i = 0; i < m_outputStringMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputStringMap[i];
        if (m.filter >= 0)
            m_outputStringValues.SetValue(i, m_items[m.filter].GetFilter()->GetOutputStringsValues().GetValue(m.index));
    }
    for (int i = 0; i < m_outputCurveMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputCurveMap[i];
        if (m.filter >= 0)
            m_outputCurveValues.SetValue(i, m_items[m.filter].GetFilter()->GetOutputCurves().GetValue(m.index));
        else
            m_outputCurveValues.SetPointer(i, &m_outputCurveInfos.GetAt(i).GetDefaultValue());
    }
    for (int i = 0; i < m_outputSurfaceMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputSurfaceMap[i];
        if (m.filter >= 0)
            m_outputSurfaceValues.SetValue(i, m_items[m.filter].GetFilter()->GetOutputSurfaces().GetValue(m.index));
    }
    for (int i = 0; i < m_outputCustomPropertyMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputCustomPropertyMap[i];
        if (m.filter >= 0)
            m_outputCustomPropertyValues.SetValue(
                i, m_items[m.filter].GetFilter()->GetOutputCustomPropertiesValues().GetValue(m.index));
    }
}

// IFilter

void CAggregateFilter::Initialize(double sampleRate, const CFilterSetup &setup) {
    // Stored first, since looking up the current configuration on the next line depends on it.
    m_currentIOConfiguration = setup.ioConfigurationIndex;
    const IIOConfiguration *current = GetCurrentIOConfiguration();
    // A negative channel count means that the configuration decides. With -1 and a configuration
    // of two inputs the result is 2, while an explicit 6 or 0 is kept.
    m_inputChannelsCount = setup.inputChannels >= 0 ? setup.inputChannels : InputsOf(current);
    m_outputChannelsCount = setup.outputChannels >= 0 ? setup.outputChannels : OutputsOf(current);

    // A negative order counts as zero, so the sizes below are never negative.
    const int32_t order = std::max(setup.maxChangeOrder, 0);
    for (int i = 0; i < m_items.GetCount(); ++i) {
        CFilterItem &item = m_items[i];
        IFilter &filter = *item.GetFilter();
        // The sub-filter is about to be set up anew, so the next mapping must flag its constants
        // and defaults too, not just the parameters that change.
        item.sendAll = true;
        // Each sub-filter works on its own copy of the setup. The aggregate's configuration index
        // means nothing in a sub-filter's own list, so it is cleared before GetSubFilterSetup
        // selects a fitting one.
        CFilterSetup subSetup = setup;
        subSetup.ioConfigurationIndex = -1;
        GetSubFilterSetup(subSetup, i);
        filter.Initialize(sampleRate, subSetup);
        // The manager is initialized with a sub-filter that is itself already initialized. The
        // fade time is passed on here as well, which also covers managers created after
        // SetBypassFadeTime was called.
        if (item.bypassManager) {
            item.bypassManager->Initialize(filter, sampleRate, setup.maxBlockSize);
            item.bypassManager->SetFadeTime(m_bypassFadeTime);
        }
        // Grows the block's value sets and variation vectors to this sub-filter's counts, so
        // that mapping a block's changes never allocates.
        m_stageChanges.SetCounts(filter, order);
        m_scratchValues.SetCounts(filter);
    }
    // Set once after the loop, when the counts of all sub-filters have been taken into account.
    m_stageChanges.SetVariationsCount(order);

    // The aggregate's own defaults take the normal input route, so switches and exposed parameters
    // end up consistent. This has to wait until all sub-filters are initialized, and it uses up
    // the full send requested above.
    if (setup.resetInputValues) {
        CFilterProperties defaults;
        defaults.InitFromFilter(*this);
        SetInputValues(defaults);
    }
}

void CAggregateFilter::Suspend() {
    for (int i = 0; i < m_items.GetCount(); ++i)
        m_items[i].GetFilter()->Suspend();
}

// Outside processing: an enable switch takes effect at once, with no fade left for the next
// stream to play (a limiter switched on before the start limits from its first sample).
void CAggregateFilter::SetInputValues(const IConstFilterProperties &values) {
    for (int i = 0; i < m_items.GetCount(); ++i) {
        CFilterItem &item = m_items[i];
        IFilter *filter = item.GetFilter();
        if (!filter)
            continue;
        // All items share one scratch set, so each sub-filter must be given its values before the
        // next turn of the loop overwrites them.
        item.MapInputValues(values, m_scratchValues, m_bypassed);
        // This must follow the mapping, because the mapping is what moves the switch and may start
        // a fade.
        if (item.bypassManager)
            item.bypassManager->ResetFade();
        filter->SetInputValues(m_scratchValues);
        // The shared items are let go only after the sub-filter has been handed its values.
        m_scratchValues.ReleaseItems();
    }
}

// The result is the address of a reference and therefore not null. It depends on the process
// information and on the index stored by Initialize, so it can change when either of them does.
const IIOConfiguration *CAggregateFilter::GetCurrentIOConfiguration() const {
    return &CProcessInfo::GetIOConfigurationOrDefault(m_processInfo, m_currentIOConfiguration);
}

void CAggregateFilter::Reset() {
    for (int i = 0; i < m_items.GetCount(); ++i) {
        CFilterItem &item = m_items[i];
        // The sub-filter is reset first and then the fade of its switch, so a fade begun before
        // the reset does not carry on after it.
        item.GetFilter()->Reset();
        if (item.bypassManager)
            item.bypassManager->ResetFade();
    }
}

// The aggregate is told it is bypassed only while none of it is heard, and active before it is
// heard again, so the sub-filters' switches follow a change at once, without fades of their own: a
// fade of the whole aggregate then plays every sub-filter as its switch sets it (a limiter switched
// on limits throughout). Told the same again, as its owner does every block, it leaves the
// switches' own fades running. A sub-filter with a switch hears of it from its bypass manager.
void CAggregateFilter::SetBypassed(bool bypassed) {
    // Compared before the member is overwritten; afterwards a repeated call could not be told from
    // a change.
    const bool changed = bypassed != m_bypassed;
    m_bypassed = bypassed;
    for (int i = 0; i < m_items.GetCount(); ++i) {
        CFilterItem &item = m_items[i];
        // A sub-filter without a switch parameter is told on every call, changed or not. One with
        // a switch is touched only on a change, as resetting its fade each block would cut the
        // fade short.
        if (!item.bypassManager || item.bypassParam < 0) {
            item.GetFilter()->SetBypassed(bypassed);
        } else if (changed) {
            // Either reason is enough to bypass. When the aggregate becomes active again, a
            // sub-filter whose own switch is off stays bypassed.
            item.bypassManager->SetBypass(item.bypassedByParam || bypassed);
            item.bypassManager->ResetFade();
        }
    }
}

void CAggregateFilter::UpdateOutputParams() {
    // All sub-filters refresh their values before any is read. Copying in the same pass would also
    // work for one source, but the maps may name the sub-filters in any order.
    for (int i = 0; i < m_items.GetCount(); ++i)
        m_items[i].GetFilter()->UpdateOutputParams();
    for (int i = 0; i < m_outputParamMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputParamMap[i];
        if (m.filter < 0)
            continue;
        const IFilter &filter = *m_items[m.filter].GetFilter();
        // A primary output of the aggregate may show a secondary output of a sub-filter, as set up
        // by ExposeSecondaryOutputParamAsOutput; the map entry says which of the two lists the
        // index belongs to.
        const Containers::IConstValueVector<double> &values =
            m.secondary ? filter.GetSecondaryOutputParamsValues() : filter.GetOutputParamsValues();
        m_outputParamValues.SetValue(i, values.GetValue(m.index));
    }
    for (int i = 0; i < m_secondaryOutputParamMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_secondaryOutputParamMap[i];
        if (m.filter >= 0)
            m_secondaryOutputParamValues.SetValue(
                i, m_items[m.filter].GetFilter()->GetSecondaryOutputParamsValues().GetValue(m.index));
    }
}

void CAggregateFilter::UpdateOutputData() {
    // As with the parameters, every sub-filter updates first, and only then are values and change
    // flags collected through the maps.
    for (int i = 0; i < m_items.GetCount(); ++i)
        m_items[i].GetFilter()->UpdateOutputData();
    for (int i = 0; i < m_outputStringMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputStringMap[i];
        if (m.filter < 0)
            continue;
        IFilter &filter = *m_items[m.filter].GetFilter();
        // The value is fetched again on each update and not just when flagged. The change flag
        // then moves to the aggregate, so a reader has to look at the aggregate's flags, as the
        // sub-filter's has been cleared.
        m_outputStringValues.SetValue(i, filter.GetOutputStringsValues().GetValue(m.index));
        TransferFlag(filter.GetOutputStringsDirtyStates().GetAt(m.index), m_outputStringDirtyStates.GetAt(i));
    }
    for (int i = 0; i < m_outputCurveMap.GetCount(); ++i) {
        // Curves added with AddOutputCurve have a negative filter index and are skipped, so they
        // keep the value and flag they were given.
        const MappedFilterItem &m = m_outputCurveMap[i];
        if (m.filter < 0)
            continue;
        IFilter &filter = *m_items[m.filter].GetFilter();
        m_outputCurveValues.SetValue(i, filter.GetOutputCurves().GetValue(m.index));
        TransferFlag(filter.GetOutputCurvesDirtyStates().GetAt(m.index), m_outputCurveDirtyStates.GetAt(i));
    }
    for (int i = 0; i < m_outputSurfaceMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputSurfaceMap[i];
        if (m.filter < 0)
            continue;
        IFilter &filter = *m_items[m.filter].GetFilter();
        m_outputSurfaceValues.SetValue(i, filter.GetOutputSurfaces().GetValue(m.index));
        TransferFlag(filter.GetOutputSurfacesDirtyStates().GetAt(m.index), m_outputSurfaceDirtyStates.GetAt(i));
    }
    for (int i = 0; i < m_outputCustomPropertyMap.GetCount(); ++i) {
        const MappedFilterItem &m = m_outputCustomPropertyMap[i];
        if (m.filter < 0)
            continue;
        IFilter &filter = *m_items[m.filter].GetFilter();
        m_outputCustomPropertyValues.SetValue(i, filter.GetOutputCustomPropertiesValues().GetValue(m.index));
        TransferFlag(filter.GetOutputCustomPropertiesDirtyStates().GetAt(m.index),
                     m_outputCustomPropertyDirtyStates.GetAt(i));
    }
}

const ILegacyPresets &CAggregateFilter::GetLegacyPresets() const {
    // One empty list serves all aggregates. It is built on the first call and lives until the
    // program ends, so the returned reference does not depend on this object.
    static const CLegacyPresets none(0, nullptr);
    return none;
}

void CAggregateFilter::SetProductInfo(const IConstFilterProductInfo &info) {
    m_productInfo.CopyFrom(info);
}

void CAggregateFilter::SetProcessInfo(const IProcessInfo &info) {
    m_processInfo = CProcessInfo(info);
    // An explicit description is final: sub-filters added from now on no longer enlarge the input
    // and output lists.
    m_automaticProcessInfo = false;
}

// Completes a setup for one sub-filter. Only negative channel counts are filled in, so counts
// given by the caller win. An item index out of range leaves the setup untouched.
void CAggregateFilter::GetSubFilterSetup(CFilterSetup &setup, int32_t item) const {
    if (item < 0 || item >= m_items.GetCount())
        return;
    const IFilter *filter = m_items[item].GetFilter();
    if (!filter)
        return;
    const IIOConfiguration *current = GetCurrentIOConfiguration();
    if (setup.inputChannels < 0)
        setup.inputChannels = InputsOf(current);
    if (setup.outputChannels < 0)
        setup.outputChannels = OutputsOf(current);
    // A sub-filter that offers no process information keeps the configuration index it was given,
    // which is -1 when the call comes from Initialize.
    if (const IProcessInfo *info = filter->GetProcessInfo())
        CProcessInfo::SelectIOConfiguration(*info, setup);
}

// Declarations

CAggregateFilter::CFilterItem *CAggregateFilter::LastItem() {
    // The declaration methods find their sub-filter through this item, which is why everything
    // about one sub-filter has to be declared before the next is added. Null while nothing has
    // been added.
    const int count = m_items.GetCount();
    return count > 0 ? &m_items[count - 1] : nullptr;
}

IFilter *CAggregateFilter::LastFilter() {
    CFilterItem *item = LastItem();
    return item ? item->GetFilter() : nullptr;
}

// Appends a sub-filter and makes it the subject of the declaration calls that follow. Null is
// ignored, so no empty item is created, and other methods rely on that when they use the
// sub-filter without a check. The owned flag decides whether the item takes ownership.
void CAggregateFilter::AddFilter(IFilter *filter, bool owned) {
    if (!filter)
        return;
    CFilterItem *item = new CFilterItem();
    m_items.Add(item);
    item->SetFilter(filter, owned);
    m_scratchValues.SetCounts(*filter);
    // Until a description is set explicitly, the lists grow to the largest sub-filter. Sub-filters
    // with 1, 2 and 1 inputs give 2 inputs; the lists do not shrink.
    if (m_automaticProcessInfo) {
        if (const IProcessInfo *info = filter->GetProcessInfo()) {
            const int inputs = info->GetInputs().GetCount();
            const int outputs = info->GetOutputs().GetCount();
            if (m_processInfo.GetInputList().GetCount() < inputs)
                m_processInfo.GetInputList().SetSize(inputs, false);
            if (m_processInfo.GetOutputList().GetCount() < outputs)
                m_processInfo.GetOutputList().SetSize(outputs, false);
        }
    }
}

// Marks the sub-filter added last, so it belongs between its AddFilter and the next one. Without
// any sub-filter it does nothing.
void CAggregateFilter::SetSilentWithInput() {
    if (CFilterItem *item = LastItem())
        item->silentWithInput = true;
}

int32_t CAggregateFilter::AddBypassParam(const char *name, bool onByDefault) {
    CFilterItem *item = LastItem();
    // A sub-filter can have one switch. A second attempt returns -1 and leaves the first in place.
    if (!item || item->bypassParam != -1)
        return -1;
    // New entries go to the end, so the present count is the index the parameter will have. It is
    // an index into the aggregate's parameters, which is how MapInputValues reads the switch.
    const int32_t r = m_inputParamInfos.GetCount();
    item->bypassParam = r;
    if (!item->bypassManager) {
        item->bypassManager.Set(new CFilterBypassManager(), 1);
        item->bypassManager->SetFilter(item->GetFilter());
    }
    // The two values 0.0 and 1.0 lie on either side of the 0.5 threshold that decides the switch
    // when no custom test is set.
    CParamInfo *info =
        new CParamInfo(0, 0.0, 1.0, onByDefault ? 1.0 : 0.0, name, nullptr, nullptr, new CEnumToText("Off;On", 0));
    // The own collection takes the new information, and the public list refers to it by collection
    // and index. The two indices differ as soon as some entry comes from a sub-filter's list.
    m_inputParamInfos.Add(&m_ownParamInfos, m_ownParamInfos.Add(info));
    return r;
}

// Uses an aggregate parameter as the switch without creating one, so several sub-filters can
// follow the same parameter, each with its own test. A null test means the 0.5 threshold. The
// index is not checked here; while it lies outside the supplied values, the switch is simply not
// updated.
void CAggregateFilter::SetBypassParam(int32_t param, ActiveTest isActive) {
    CFilterItem *item = LastItem();
    if (!item || item->bypassParam != -1)
        return;
    item->bypassParam = param;
    item->isActive = isActive;
    if (!item->bypassManager) {
        item->bypassManager.Set(new CFilterBypassManager(), 1);
        item->bypassManager->SetFilter(item->GetFilter());
    }
}

void CAggregateFilter::SetBypassFadeTime(double ms) {
    if (ms == m_bypassFadeTime)
        return;
    // Kept as well as passed on, because Initialize hands it to the managers once more.
    m_bypassFadeTime = ms;
    for (int i = 0; i < m_items.GetCount(); ++i) {
        if (m_items[i].bypassManager)
            m_items[i].bypassManager->SetFadeTime(ms);
    }
}

// Creates an aggregate parameter that feeds parameter j of the last sub-filter and returns its
// index, or -1 if there is no such parameter. With info the aggregate stores a copy; without it
// the list refers to the sub-filter's own information.
int32_t CAggregateFilter::ExposeParam(int32_t j, const IConstParamInfo *info) {
    CFilterItem *item = LastItem();
    IFilter *filter = item ? item->GetFilter() : nullptr;
    if (!filter || j < 0 || j >= item->paramMap.GetCount())
        return -1;
    const int32_t r = m_inputParamInfos.GetCount();
    if (info)
        m_inputParamInfos.Add(&m_ownParamInfos, m_ownParamInfos.Add(new CParamInfo(*info)));
    else
        m_inputParamInfos.Add(&filter->GetInputParamInfos(), j);
    // This link is what MapInputValues follows. If four parameters exist and j is 2, the new index
    // is 4, and the sub-filter's parameter 2 then reads the aggregate's value 4. Exposing j again
    // moves the link to the newer parameter.
    item->paramMap[j].index = r;
    return r;
}

int32_t CAggregateFilter::ExposeInputParam(int32_t j, const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetInputParamInfos().GetCount())
        return -1;
    // With no change of name the sub-filter's information can be referred to directly; a new name
    // needs a copy, as the sub-filter's own entry must stay as it is.
    if (!prefix && !suffix)
        return ExposeParam(j, nullptr);
    CParamInfo renamed(filter->GetInputParamInfos().GetAt(j));
    renamed.SetName(Rename(prefix, renamed.GetName(), suffix).GetCString());
    return ExposeParam(j, &renamed);
}

int32_t CAggregateFilter::ExposeInputParams(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    // The indices created are consecutive, so the first follows from the last. With 5 parameters
    // present and 3 exposed, they are 5, 6 and 7, and 7 is returned. A sub-filter without
    // parameters gives -1.
    int32_t last = -1;
    const int count = filter->GetInputParamInfos().GetCount();
    for (int j = 0; j < count; ++j)
        last = ExposeInputParam(j, prefix, suffix);
    return last;
}

// Fixes the value of a parameter that is not exposed, in place of the sub-filter's default. Call
// it before Initialize, whose full send flags the constant as changed. The result is the position
// of the sub-filter, not a parameter index.
int32_t CAggregateFilter::SetFilterParamValue(int32_t j, double value) {
    CFilterItem *item = LastItem();
    if (!item || j < 0 || j >= item->paramMap.GetCount())
        return -1;
    item->paramMap[j].value = value;
    return m_items.GetCount() - 1;
}

// The new parameter feeds no sub-filter by itself. Its index can be given to SetBypassParam to
// make it a switch.
int32_t CAggregateFilter::AddInputParam(const IConstParamInfo &info) {
    const int32_t r = m_inputParamInfos.GetCount();
    m_inputParamInfos.Add(&m_ownParamInfos, m_ownParamInfos.Add(new CParamInfo(info)));
    return r;
}

// Works like ExposeParam for custom properties, with the same choice between a stored copy and a
// reference to the sub-filter's information.
int32_t CAggregateFilter::ExposeCustomProperty(int32_t j, const IConstCustomPropertyInfo *info) {
    CFilterItem *item = LastItem();
    IFilter *filter = item ? item->GetFilter() : nullptr;
    if (!filter || j < 0 || j >= item->customPropertyMap.GetCount())
        return -1;
    const int32_t r = m_inputCustomPropertyInfos.GetCount();
    if (info)
        m_inputCustomPropertyInfos.Add(&m_ownCustomPropertyInfos,
                                       m_ownCustomPropertyInfos.Add(new CCustomPropertyInfo(*info)));
    else
        m_inputCustomPropertyInfos.Add(&filter->GetInputCustomPropertyInfos(), j);
    item->customPropertyMap[j] = r;
    return r;
}

namespace {

// Calls expose(j, info) for every entry of a sub-filter's list, with a renamed copy of the
// entry's information when a prefix or a suffix is given; returns the last index created.
template <class C, class I, class Expose>
int32_t ExposeAll(const Containers::IConstVector<I> &list, const char *prefix, const char *suffix, Expose expose) {
    // Stays -1 when the list is empty, which callers cannot tell from a failed call.
    int32_t last = -1;
    for (int j = 0; j < list.GetCount(); ++j) {
        if (!prefix && !suffix) {
            last = expose(j, nullptr);
            continue;
        }
        // The renamed entry lives only for this turn of the loop, so expose must copy what it is
        // given and not keep the pointer.
        C renamed(list.GetAt(j));
        renamed.SetName(Rename(prefix, renamed.GetName(), suffix).GetCString());
        last = expose(j, &renamed);
    }
    return last;
}

} // namespace

int32_t CAggregateFilter::ExposeCustomProperties(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CCustomPropertyInfo>(
        filter->GetInputCustomPropertyInfos(), prefix, suffix,
        [this](int j, const IConstCustomPropertyInfo *info) { return ExposeCustomProperty(j, info); });
}

// Appends one output to the information list and to its map together, so that entry r of both
// describes the same output. The caller must then extend the matching values, and flags where
// there are any, to r + 1 entries. The source has to be a list that RepointInfoLists knows how to
// match, or a copied aggregate would keep referring to the original sub-filter.
template <class C, class I>
int32_t CAggregateFilter::AddOutput(int32_t j, const I *info, CoreUtilities::TOwnedCollection<C, I> &own,
                                    CInfoList<I> &list, COutputMap &map, const Containers::IConstVector<I> &source) {
    const int32_t r = list.GetCount();
    if (info)
        list.Add(&own, own.Add(new C(*info)));
    else
        list.Add(&source, j);
    map.Add(MappedFilterItem{m_items.GetCount() - 1, j});
    return r;
}

int32_t CAggregateFilter::ExposeOutputParam(int32_t j, const IConstParamInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetOutputParamInfos().GetCount())
        return -1;
    const int32_t r =
        AddOutput(j, info, m_ownParamInfos, m_outputParamInfos, m_outputParamMap, filter->GetOutputParamInfos());
    // The value list grows in step with the map, and the output reads 0.0 until the first
    // UpdateOutputParams. Parameters have no change flags to extend.
    m_outputParamValues.GetValues().SetSize(r + 1, false);
    m_outputParamValues.SetValue(r, 0.0);
    return r;
}

int32_t CAggregateFilter::ExposeOutputParams(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CParamInfo>(filter->GetOutputParamInfos(), prefix, suffix,
                                 [this](int j, const IConstParamInfo *info) { return ExposeOutputParam(j, info); });
}

// Secondary outputs have an information list, map and values of their own, so the returned index
// counts separately from that of the primary outputs.
int32_t CAggregateFilter::ExposeSecondaryOutputParam(int32_t j, const IConstParamInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetSecondaryOutputParamInfos().GetCount())
        return -1;
    const int32_t r = AddOutput(j, info, m_ownParamInfos, m_secondaryOutputParamInfos, m_secondaryOutputParamMap,
                                filter->GetSecondaryOutputParamInfos());
    m_secondaryOutputParamValues.GetValues().SetSize(r + 1, false);
    m_secondaryOutputParamValues.SetValue(r, 0.0);
    return r;
}

int32_t CAggregateFilter::ExposeSecondaryOutputParams(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CParamInfo>(
        filter->GetSecondaryOutputParamInfos(), prefix, suffix,
        [this](int j, const IConstParamInfo *info) { return ExposeSecondaryOutputParam(j, info); });
}

int32_t CAggregateFilter::ExposeSecondaryOutputParamAsOutput(int32_t j, const IConstParamInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetSecondaryOutputParamInfos().GetCount())
        return -1;
    // Always a copy of the aggregate's own: a copied aggregate re-points only the lists it can
    // match against its sub-filters' output lists.
    const IConstParamInfo &source = info ? *info : filter->GetSecondaryOutputParamInfos().GetAt(j);
    const int32_t r = m_outputParamInfos.GetCount();
    m_outputParamInfos.Add(&m_ownParamInfos, m_ownParamInfos.Add(new CParamInfo(source)));
    // The third member marks index j as one in the sub-filter's secondary list; without it
    // UpdateOutputParams would read the primary output with the same number.
    m_outputParamMap.Add(MappedFilterItem{m_items.GetCount() - 1, j, true});
    m_outputParamValues.GetValues().SetSize(r + 1, false);
    m_outputParamValues.SetValue(r, 0.0);
    return r;
}

int32_t CAggregateFilter::ExposeSecondaryOutputParamsAsOutputs(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CParamInfo>(
        filter->GetSecondaryOutputParamInfos(), prefix, suffix,
        [this](int j, const IConstParamInfo *info) { return ExposeSecondaryOutputParamAsOutput(j, info); });
}

int32_t CAggregateFilter::ExposeOutputString(int32_t j, const IConstStringInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetOutputStringInfos().GetCount())
        return -1;
    const int32_t r =
        AddOutput(j, info, m_ownStringInfos, m_outputStringInfos, m_outputStringMap, filter->GetOutputStringInfos());
    // The text stays null until UpdateOutputData fetches it, whereas curves, surfaces and custom
    // properties are read as soon as they are exposed.
    m_outputStringValues.SetCount(r + 1, false);
    m_outputStringValues.SetValue(r, nullptr);
    m_outputStringDirtyStates.SetSize(r + 1, false);
    return r;
}

int32_t CAggregateFilter::ExposeOutputStrings(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CStringInfo>(filter->GetOutputStringInfos(), prefix, suffix,
                                  [this](int j, const IConstStringInfo *info) { return ExposeOutputString(j, info); });
}

int32_t CAggregateFilter::ExposeOutputCurve(int32_t j, const IConstCurveInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetOutputCurveInfos().GetCount())
        return -1;
    const int32_t r =
        AddOutput(j, info, m_ownCurveInfos, m_outputCurveInfos, m_outputCurveMap, filter->GetOutputCurveInfos());
    m_outputCurveValues.SetCount(r + 1);
    m_outputCurveDirtyStates.SetSize(r + 1, false);
    // The curve is available at once, before any update. Taking over the flag as well means that a
    // change the sub-filter reported before it was exposed is not lost.
    m_outputCurveValues.SetValue(r, filter->GetOutputCurves().GetValue(j));
    TransferFlag(filter->GetOutputCurvesDirtyStates().GetAt(j), m_outputCurveDirtyStates.GetAt(r));
    return r;
}

int32_t CAggregateFilter::ExposeOutputCurves(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CCurveInfo>(filter->GetOutputCurveInfos(), prefix, suffix,
                                 [this](int j, const IConstCurveInfo *info) { return ExposeOutputCurve(j, info); });
}

int32_t CAggregateFilter::ExposeOutputSurface(int32_t j, const IConstSurfaceInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetOutputSurfaceInfos().GetCount())
        return -1;
    const int32_t r = AddOutput(j, info, m_ownSurfaceInfos, m_outputSurfaceInfos, m_outputSurfaceMap,
                                filter->GetOutputSurfaceInfos());
    m_outputSurfaceValues.SetCount(r + 1);
    m_outputSurfaceDirtyStates.SetSize(r + 1, false);
    // As for curves, the present surface and its pending change flag are taken over right away,
    // after both lists have been extended.
    m_outputSurfaceValues.SetValue(r, filter->GetOutputSurfaces().GetValue(j));
    TransferFlag(filter->GetOutputSurfacesDirtyStates().GetAt(j), m_outputSurfaceDirtyStates.GetAt(r));
    return r;
}

int32_t CAggregateFilter::ExposeOutputSurfaces(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CSurfaceInfo>(
        filter->GetOutputSurfaceInfos(), prefix, suffix,
        [this](int j, const IConstSurfaceInfo *info) { return ExposeOutputSurface(j, info); });
}

int32_t CAggregateFilter::ExposeOutputCustomProperty(int32_t j, const IConstCustomPropertyInfo *info) {
    IFilter *filter = LastFilter();
    if (!filter || j < 0 || j >= filter->GetOutputCustomPropertyInfos().GetCount())
        return -1;
    const int32_t r = AddOutput(j, info, m_ownCustomPropertyInfos, m_outputCustomPropertyInfos,
                                m_outputCustomPropertyMap, filter->GetOutputCustomPropertyInfos());
    // Values and flags are extended before entry r is written; the map already has that entry, and
    // the lists must stay equally long for UpdateOutputData.
    m_outputCustomPropertyValues.SetCount(r + 1);
    m_outputCustomPropertyDirtyStates.SetSize(r + 1, false);
    m_outputCustomPropertyValues.SetValue(r, filter->GetOutputCustomPropertiesValues().GetValue(j));
    TransferFlag(filter->GetOutputCustomPropertiesDirtyStates().GetAt(j), m_outputCustomPropertyDirtyStates.GetAt(r));
    return r;
}

int32_t CAggregateFilter::ExposeOutputCustomProperties(const char *prefix, const char *suffix) {
    IFilter *filter = LastFilter();
    if (!filter)
        return -1;
    return ExposeAll<CCustomPropertyInfo>(
        filter->GetOutputCustomPropertyInfos(), prefix, suffix,
        [this](int j, const IConstCustomPropertyInfo *info) { return ExposeOutputCustomProperty(j, info); });
}

// Adds an output curve that no sub-filter supplies. It shows the default curve of its information
// and is meant to be told apart by its map entry of -1.
int32_t CAggregateFilter::AddOutputCurve(const IConstCurveInfo &info) {
    const int32_t r = m_outputCurveInfos.GetCount();
    const int own = m_ownCurveInfos.Add(new CCurveInfo(info));
    m_outputCurveInfos.Add(&m_ownCurveInfos, own);
    m_outputCurveMap.Add(MappedFilterItem{-1, -1});
    m_outputCurveValues.SetCount(r + 1);
    // The pointer leads to the stored copy and not to the caller's info, which may be gone after
    // this call. When the aggregate is copied, FetchOutputPointers sets the pointer again for the
    // copy.
    m_outputCurveValues.SetPointer(r, &m_ownCurveInfos[own].GetDefaultValue());
    m_outputCurveDirtyStates.SetSize(r + 1, false);
    // No sub-filter will ever raise this flag, so it is set by hand to have the curve picked up as
    // new.
    m_outputCurveDirtyStates[r].SetDirty();
    return r;
}

} // namespace Wexel::Audio::DSP
