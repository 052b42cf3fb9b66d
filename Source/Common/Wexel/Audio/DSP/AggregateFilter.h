#pragma once

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/FilterBypassManager.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Containers/PointersValueVector.h"
#include "Wexel/Core/Containers/VectorMapper.h"
#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

// A filter made of an ordered list of sub-filters. Towards its user it is one filter with one
// list of inputs and outputs of each kind; inside, every aggregate input drives one input of one
// sub-filter (or belongs to the aggregate, such as an enable switch), every sub-filter input that
// no aggregate input drives is held at a fixed value, and every aggregate output reads one output
// of one sub-filter. A sub-filter with an enable switch runs through its own bypass manager.
// How audio flows between the sub-filters is left to a derived class (the serial chain); a
// derived class declares its sub-filters and mappings in its constructor. Items are held one
// allocation each, so adding sub-filters never moves, copies or clones one that is already there.
class CAggregateFilter : public virtual IFilter {
public:
    // Tells from an enable parameter's value whether the sub-filter is active.
    using ActiveTest = bool (*)(double value);

    // Where a sub-filter input parameter gets its value: aggregate parameter `index`, or the
    // fixed `value` while `index` is -1.
    struct CFilterParamMapper {
        int32_t index = -1;
        double value = 0.0;
    };

    // The sub-filter output that an aggregate output reads; -1 and -1 for an output of the
    // aggregate itself. An output parameter may read a secondary output of the sub-filter.
    struct MappedFilterItem {
        int32_t filter = -1;
        int32_t index = -1;
        bool secondary = false;
    };

    // One sub-filter with its enable switch, its bypass manager and its input mappings.
    class CFilterItem {
    public:
        CFilterItem() = default;
        // A copy runs a clone of the sub-filter, owned, and a copy of the bypass manager.
        CFilterItem(const CFilterItem &other);
        CFilterItem &operator=(const CFilterItem &) = delete;
        ~CFilterItem();

        // Holds the sub-filter (deleting an owned previous one) and maps every input to its
        // default; the sub-filter must already describe its inputs.
        void SetFilter(IFilter *filter, bool owned);
        IFilter *GetFilter() const { return m_filter.Get(); }
        const IConstFilterProperties &GetDefaults() const { return m_defaults; }

        // Fills target with what the sub-filter gets from the aggregate's values and sets its
        // bypass from the enable switch (ORed with the aggregate's own bypass).
        void MapInputValues(const IConstFilterProperties &values, CFilterProperties &target, bool bypassed);
        // Maps a block's start and end values and its parameter variations; vectors in which no
        // driven parameter moves are dropped from the end.
        void MapInputVariations(const IConstFilterPropertiesVariations &changes, CFilterPropertiesVariations &target,
                                bool bypassed);
        // Through the bypass manager when the item has an enable switch.
        void Process(const CProcessContext &context);
        bool ProcessSilence(const CProcessContext &context);

        int32_t bypassParam = -1;
        Core::TOwnership<CFilterBypassManager> bypassManager;
        Core::TDynamicVector<CFilterParamMapper, Core::CStepGrowthStrategy, Core::TMemoryCopier> paramMap;
        Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TMemoryCopier> customPropertyMap;
        bool sendAll = true;
        bool bypassedByParam = false;
        ActiveTest isActive = nullptr;
        // The sub-filter's audio falls silent with its input (a meter, an analyser, a gain taken
        // from the input): its tail is the time its own state takes to settle, not audio.
        bool silentWithInput = false;

    private:
        CFilterProperties m_defaults;
        Core::TOwnership<IFilter> m_filter;
    };

    // Reserves room for itemsCount sub-filters; adding more only grows a table of pointers.
    explicit CAggregateFilter(int itemsCount = 0);
    // An independent copy: every sub-filter is cloned and owned by the copy.
    CAggregateFilter(const CAggregateFilter &other);
    CAggregateFilter &operator=(const CAggregateFilter &) = delete;
    ~CAggregateFilter() override;

    const IConstFilterProductInfo &GetProductInfo() const override { return m_productInfo; }
    void Initialize(double sampleRate, const CFilterSetup &setup) override;
    void Suspend() override;

    const CParamInfos &GetInputParamInfos() const override { return m_inputParamInfos; }
    const CStringInfos &GetInputStringInfos() const override { return m_inputStringInfos; }
    const CCurveInfos &GetInputCurveInfos() const override { return m_inputCurveInfos; }
    const CSurfaceInfos &GetInputSurfaceInfos() const override { return m_inputSurfaceInfos; }
    const CCustomPropertyInfos &GetInputCustomPropertyInfos() const override { return m_inputCustomPropertyInfos; }
    void SetInputValues(const IConstFilterProperties &values) override;

    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    const IIOConfiguration *GetCurrentIOConfiguration() const override;

    void Reset() override;
    bool HandlesBypass(const CProcessContext &) const override { return false; }
    void SetBypassed(bool bypassed) override;
    const void *NeedsProcessingLock() const override { return nullptr; }
    IOutputDataSync *GetOutputsRefreshClock() override { return nullptr; }
    void UpdateOutputParams() override;
    void UpdateOutputData() override;

    const CParamInfos &GetOutputParamInfos() const override { return m_outputParamInfos; }
    const Containers::IConstValueVector<double> &GetOutputParamsValues() const override { return m_outputParamValues; }
    const CParamInfos &GetSecondaryOutputParamInfos() const override { return m_secondaryOutputParamInfos; }
    const Containers::IConstValueVector<double> &GetSecondaryOutputParamsValues() const override {
        return m_secondaryOutputParamValues;
    }
    const CStringInfos &GetOutputStringInfos() const override { return m_outputStringInfos; }
    const CConstStringValues &GetOutputStringsValues() const override { return m_outputStringValues; }
    Containers::IVector<Core::IDirty> &GetOutputStringsDirtyStates() override { return m_outputStringDirtyStates; }
    const CCurveInfos &GetOutputCurveInfos() const override { return m_outputCurveInfos; }
    const CConstCurveValues &GetOutputCurves() const override { return m_outputCurveValues; }
    Containers::IVector<Core::IDirty> &GetOutputCurvesDirtyStates() override { return m_outputCurveDirtyStates; }
    const CSurfaceInfos &GetOutputSurfaceInfos() const override { return m_outputSurfaceInfos; }
    const CConstSurfaceValues &GetOutputSurfaces() const override { return m_outputSurfaceValues; }
    Containers::IVector<Core::IDirty> &GetOutputSurfacesDirtyStates() override { return m_outputSurfaceDirtyStates; }
    const CCustomPropertyInfos &GetOutputCustomPropertyInfos() const override { return m_outputCustomPropertyInfos; }
    const CConstCustomPropertyValues &GetOutputCustomPropertiesValues() const override {
        return m_outputCustomPropertyValues;
    }
    Containers::IVector<Core::IDirty> &GetOutputCustomPropertiesDirtyStates() override {
        return m_outputCustomPropertyDirtyStates;
    }

    const ILegacyPresets &GetLegacyPresets() const override;
    int GetSpareValue() const override { return 0; }
    int32_t GetSpareIndex() const override { return -1; }

    virtual void SetProductInfo(const IConstFilterProductInfo &info);
    // The aggregate's I/O description no longer follows its sub-filters.
    virtual void SetProcessInfo(const IProcessInfo &info);
    // Completes the set-up record a sub-filter is initialised with: channel counts below 0 take
    // the aggregate's current layout, then the sub-filter's best matching layout is chosen.
    virtual void GetSubFilterSetup(CFilterSetup &setup, int32_t item) const;

    int32_t GetItemsCount() const { return m_items.GetCount(); }
    const CFilterItem &GetItem(int32_t index) const { return m_items[index]; }
    CFilterItem &GetItem(int32_t index) { return m_items[index]; }
    double GetBypassFadeTime() const { return m_bypassFadeTime; }

protected:
    // Declarations, meant for the derived class's constructor. Except AddFilter, AddInputParam,
    // AddOutputCurve and SetBypassFadeTime they apply to the last added sub-filter and return -1,
    // changing nothing, when there is none. Aggregate indices are handed out in declaration order.

    void AddFilter(IFilter *filter, bool owned);
    // An "Off;On" switch owned by the aggregate; -1 when the sub-filter already has one.
    int32_t AddBypassParam(const char *name, bool onByDefault);
    // Makes an existing aggregate parameter the enable switch, read through isActive when given
    // (else active from 0.5 up); nothing when the sub-filter already has a switch.
    void SetBypassParam(int32_t param, ActiveTest isActive = nullptr);
    void SetBypassFadeTime(double ms);
    // Declares the sub-filter's audio silent as soon as its input is (a meter, an analyser, a
    // gain taken from the input), whatever tail it reports to keep its own state settling: the
    // aggregate's tail, the time its audio takes to decay, leaves that tail out.
    void SetSilentWithInput();

    // Shows sub-filter parameter j, under the given information (copied) or its own.
    int32_t ExposeParam(int32_t j, const DataModel::Objects::IConstParamInfo *info = nullptr);
    // Shows it renamed prefix + name + suffix; under its own information without either.
    int32_t ExposeInputParam(int32_t j, const char *prefix = nullptr, const char *suffix = nullptr);
    // Every parameter of the sub-filter; returns the last index created.
    int32_t ExposeInputParams(const char *prefix = nullptr, const char *suffix = nullptr);
    // The value a parameter that no aggregate parameter drives receives; returns the item index.
    int32_t SetFilterParamValue(int32_t j, double value);
    // A parameter of the aggregate alone (a shared switch or a selector).
    int32_t AddInputParam(const DataModel::Objects::IConstParamInfo &info);
    int32_t ExposeCustomProperty(int32_t j, const DataModel::Objects::IConstCustomPropertyInfo *info = nullptr);
    int32_t ExposeCustomProperties(const char *prefix = nullptr, const char *suffix = nullptr);

    int32_t ExposeOutputParam(int32_t j, const DataModel::Objects::IConstParamInfo *info = nullptr);
    int32_t ExposeOutputParams(const char *prefix = nullptr, const char *suffix = nullptr);
    int32_t ExposeSecondaryOutputParam(int32_t j, const DataModel::Objects::IConstParamInfo *info = nullptr);
    int32_t ExposeSecondaryOutputParams(const char *prefix = nullptr, const char *suffix = nullptr);
    // Publishes secondary output j of the sub-filter as an output parameter of the aggregate (one
    // the host sees), under a copy of the given information or of its own.
    int32_t ExposeSecondaryOutputParamAsOutput(int32_t j, const DataModel::Objects::IConstParamInfo *info = nullptr);
    int32_t ExposeSecondaryOutputParamsAsOutputs(const char *prefix = nullptr, const char *suffix = nullptr);
    int32_t ExposeOutputString(int32_t j, const DataModel::Objects::IConstStringInfo *info = nullptr);
    int32_t ExposeOutputStrings(const char *prefix = nullptr, const char *suffix = nullptr);
    int32_t ExposeOutputCurve(int32_t j, const DataModel::Objects::IConstCurveInfo *info = nullptr);
    int32_t ExposeOutputCurves(const char *prefix = nullptr, const char *suffix = nullptr);
    int32_t ExposeOutputSurface(int32_t j, const DataModel::Objects::IConstSurfaceInfo *info = nullptr);
    int32_t ExposeOutputSurfaces(const char *prefix = nullptr, const char *suffix = nullptr);
    int32_t ExposeOutputCustomProperty(int32_t j, const DataModel::Objects::IConstCustomPropertyInfo *info = nullptr);
    int32_t ExposeOutputCustomProperties(const char *prefix = nullptr, const char *suffix = nullptr);
    // An output curve of the aggregate alone. Its value starts as the default curve of the
    // aggregate's own copy of the information; the derived class points it at its own curve
    // (GetOutputCurveValues) and sets its flag when the curve changes.
    int32_t AddOutputCurve(const DataModel::Objects::IConstCurveInfo &info);

    Containers::TPointersValueVector<const Math::IFunction> &GetOutputCurveValues() { return m_outputCurveValues; }
    CFilterPropertiesVariations &GetStageChanges() { return m_stageChanges; }
    bool IsBypassed() const { return m_bypassed; }
    int32_t GetInputChannelsCount() const { return m_inputChannelsCount; }
    int32_t GetOutputChannelsCount() const { return m_outputChannelsCount; }

private:
    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;
    template <class I> using CInfoList = Containers::TConstVectorMapper<I>;
    using COutputMap = Core::TDynamicVector<MappedFilterItem, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CFilterItem *LastItem();
    IFilter *LastFilter();
    template <class C, class I>
    int32_t AddOutput(int32_t j, const I *info, CoreUtilities::TOwnedCollection<C, I> &own, CInfoList<I> &list,
                      COutputMap &map, const Containers::IConstVector<I> &source);
    void RepointInfoLists(const CAggregateFilter &other);
    void FetchOutputPointers();

    CoreUtilities::TOwnedCollection<CFilterItem, CFilterItem> m_items;
    CFilterProperties m_scratchValues;
    CFilterPropertiesVariations m_stageChanges;
    bool m_bypassed = false;
    CoreUtilities::TOwnedCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
        m_ownParamInfos;
    CoreUtilities::TOwnedCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>
        m_ownStringInfos;
    CoreUtilities::TOwnedCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
        m_ownCurveInfos;
    CoreUtilities::TOwnedCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>
        m_ownSurfaceInfos;
    CoreUtilities::TOwnedCollection<DataModel::Objects::CCustomPropertyInfo,
                                    DataModel::Objects::IConstCustomPropertyInfo>
        m_ownCustomPropertyInfos;
    CProcessInfo m_processInfo;
    bool m_automaticProcessInfo = true;
    int32_t m_currentIOConfiguration = -1;
    CFilterProductInfo m_productInfo;
    double m_bypassFadeTime = 20.0;

    CInfoList<DataModel::Objects::IConstParamInfo> m_inputParamInfos;
    CInfoList<DataModel::Objects::IConstStringInfo> m_inputStringInfos;
    CInfoList<DataModel::Objects::IConstCurveInfo> m_inputCurveInfos;
    CInfoList<DataModel::Objects::IConstSurfaceInfo> m_inputSurfaceInfos;
    CInfoList<DataModel::Objects::IConstCustomPropertyInfo> m_inputCustomPropertyInfos;
    CInfoList<DataModel::Objects::IConstParamInfo> m_outputParamInfos;
    COutputMap m_outputParamMap;
    CInfoList<DataModel::Objects::IConstParamInfo> m_secondaryOutputParamInfos;
    COutputMap m_secondaryOutputParamMap;
    CInfoList<DataModel::Objects::IConstStringInfo> m_outputStringInfos;
    COutputMap m_outputStringMap;
    CInfoList<DataModel::Objects::IConstCurveInfo> m_outputCurveInfos;
    COutputMap m_outputCurveMap;
    CInfoList<DataModel::Objects::IConstSurfaceInfo> m_outputSurfaceInfos;
    COutputMap m_outputSurfaceMap;
    CInfoList<DataModel::Objects::IConstCustomPropertyInfo> m_outputCustomPropertyInfos;
    COutputMap m_outputCustomPropertyMap;

    CDynamicParamsValues m_secondaryOutputParamValues;
    CDynamicParamsValues m_outputParamValues;
    Containers::ValueVector<const char *> m_outputStringValues;
    Containers::TPointersValueVector<const Math::IFunction> m_outputCurveValues;
    Containers::TPointersValueVector<const Math::IBinaryFunction> m_outputSurfaceValues;
    Containers::TPointersValueVector<const DataModel::Objects::IDynamicPropertyValue> m_outputCustomPropertyValues;
    CDirtyFlags m_outputStringDirtyStates;
    CDirtyFlags m_outputCurveDirtyStates;
    CDirtyFlags m_outputSurfaceDirtyStates;
    CDirtyFlags m_outputCustomPropertyDirtyStates;
    int32_t m_inputChannelsCount = 0;
    int32_t m_outputChannelsCount = 0;
};

} // namespace Wexel::Audio::DSP
