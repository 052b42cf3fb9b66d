#pragma once

#include "Wexel/Core/Containers/ValueVector.h"
#include "Wexel/Core/Containers/Vector.h"

#include <cstdint>

namespace Wexel::Core {
class IDirty;
}
namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math
namespace Wexel::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Wexel::DataModel::Objects

namespace Wexel::Audio::DSP {

class IConstFilterProductInfo;
class IConstFilterProperties;
class IProcessInfo;
class IIOConfiguration;
class IOutputDataSync;
class ILegacyPresets;
struct CFilterSetup;
struct CProcessContext;

using CParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;
using CStringInfos = Containers::IConstVector<DataModel::Objects::IConstStringInfo>;
using CCurveInfos = Containers::IConstVector<DataModel::Objects::IConstCurveInfo>;
using CSurfaceInfos = Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>;
using CCustomPropertyInfos = Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>;
using CConstParamValues = Containers::IConstValueVector<double>;
using CConstStringValues = Containers::IConstValueVector<const char *>;
using CConstCurveValues = Containers::IConstValueVector<const Math::IFunction &>;
using CConstSurfaceValues = Containers::IConstValueVector<const Math::IBinaryFunction &>;
using CConstCustomPropertyValues = Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue &>;
using CDirtyStates = Containers::IVector<Core::IDirty>;

// A DSP unit: every framework filter, the effect's core, every aggregate and chain. It describes
// itself, takes input values, processes blocks and publishes output values. Callers serialise
// every call; processing, output updates and Reset come only after Initialize. Everything an
// operation returns stays the filter's and is valid until its next Initialize. Implementations
// inherit it as a virtual base, so one object holds one IFilter part.
class IFilter {
public:
    // A new filter of the same class, configuration and values, owned by the caller.
    virtual IFilter *Clone() const = 0;
    virtual const IConstFilterProductInfo &GetProductInfo() const = 0;
    // Prepares for the rate and the set-up's layout and channel counts; may be repeated outside
    // processing, and clears the processing state.
    virtual void Initialize(double sampleRate, const CFilterSetup &setup) = 0;
    // Processing stops until the next Initialize.
    virtual void Suspend() = 0;

    virtual const CParamInfos &GetInputParamInfos() const = 0;
    virtual const CStringInfos &GetInputStringInfos() const = 0;
    virtual const CCurveInfos &GetInputCurveInfos() const = 0;
    virtual const CSurfaceInfos &GetInputSurfaceInfos() const = 0;
    virtual const CCustomPropertyInfos &GetInputCustomPropertyInfos() const = 0;
    // A complete set of input values; the filter takes over those flagged dirty.
    virtual void SetInputValues(const IConstFilterProperties &values) = 0;

    virtual const IProcessInfo *GetProcessInfo() const = 0;
    // The layout chosen by the last Initialize; null without process information.
    virtual const IIOConfiguration *GetCurrentIOConfiguration() const = 0;
    // Samples of output after the input fell silent; -1 = endless.
    virtual int32_t GetTailLength() const = 0;
    // May change after Initialize or input changes; callers re-read it every block.
    virtual int32_t GetLatency() const = 0;

    // One block with real input; inputs and outputs are set.
    virtual void Process(const CProcessContext &context) = 0;
    // One block of silent or absent input. True when the outputs hold the filter's tail, false
    // when the block was skipped and the outputs hold silence.
    virtual bool ProcessSilence(const CProcessContext &context) = 0;
    // Clears delay lines, envelopes and counters, keeping configuration and values.
    virtual void Reset() = 0;
    // True when the filter bypasses itself; a bypass manager then passes every block through.
    virtual bool HandlesBypass(const CProcessContext &context) const = 0;
    virtual void SetBypassed(bool bypassed) = 0;
    // Non-null asks the caller for a critical section of its own around every call.
    virtual const void *NeedsProcessingLock() const = 0;
    // A clock the filter advances itself, or null for the caller's.
    virtual IOutputDataSync *GetOutputsRefreshClock() = 0;

    // On each due tick of the refresh clock: output parameters, then the other outputs, which
    // flag what changed.
    virtual void UpdateOutputParams() = 0;
    virtual void UpdateOutputData() = 0;

    virtual const CParamInfos &GetOutputParamInfos() const = 0;
    virtual const CConstParamValues &GetOutputParamsValues() const = 0;
    // Output parameters for the editor only (levels, gain reduction).
    virtual const CParamInfos &GetSecondaryOutputParamInfos() const = 0;
    virtual const CConstParamValues &GetSecondaryOutputParamsValues() const = 0;
    virtual const CStringInfos &GetOutputStringInfos() const = 0;
    virtual const CConstStringValues &GetOutputStringsValues() const = 0;
    virtual CDirtyStates &GetOutputStringsDirtyStates() = 0;
    virtual const CCurveInfos &GetOutputCurveInfos() const = 0;
    virtual const CConstCurveValues &GetOutputCurves() const = 0;
    virtual CDirtyStates &GetOutputCurvesDirtyStates() = 0;
    virtual const CSurfaceInfos &GetOutputSurfaceInfos() const = 0;
    virtual const CConstSurfaceValues &GetOutputSurfaces() const = 0;
    virtual CDirtyStates &GetOutputSurfacesDirtyStates() = 0;
    virtual const CCustomPropertyInfos &GetOutputCustomPropertyInfos() const = 0;
    virtual const CConstCustomPropertyValues &GetOutputCustomPropertiesValues() const = 0;
    virtual CDirtyStates &GetOutputCustomPropertiesDirtyStates() = 0;

    // Built-in presets of an earlier product generation; empty for every framework filter.
    virtual const ILegacyPresets &GetLegacyPresets() const = 0;
    // Reserved: 0 and -1 in every filter.
    virtual int GetSpareValue() const = 0;
    virtual int32_t GetSpareIndex() const = 0;

    virtual ~IFilter() = default;
};

} // namespace Wexel::Audio::DSP
