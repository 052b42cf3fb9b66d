/*
 * Routes a main bus and an auxiliary bus of equal width to outputs of the same layout. The "Side
 * Chain" switch decides whether the inputs are copied straight through or the main channels are
 * written to both output buses. The constructor describes the buses and the narrower layouts,
 * OnInputParamsChanged keeps the switch, and ProcessCore reads it once per block.
 */
#include "Wexel/Audio/DSP/Filters/SideChainSelector.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Audio::DSP::Filters {

namespace {

constexpr int kBooleanParam = 0;

const DataModel::Objects::CParamInfo &GetSideChainParamInfo() {
    static const DataModel::Objects::CParamInfo info(kBooleanParam, 0.0, 1.0, 0.0, "Side Chain", nullptr, "");
    return info;
}

// "Main" and "Aux" of k channels each, on both sides.
CIOConfiguration MakeLayout(int k, const char *name) {
    const CBusInfo buses[] = {CBusInfo(k, "Main"), CBusInfo(k, "Aux")};
    return CIOConfiguration(2 * k, 2 * k, name, nullptr, nullptr, 2, 2, buses, buses);
}

} // namespace

CSideChainSelector::CSideChainSelector(const CSideChainSelectorSetup &setup) {
    // A negative count becomes 0, which leaves both buses empty instead of passing a negative size
    // on.
    const int n = setup.channelsCount > 0 ? setup.channelsCount : 0;
    const CBusInfo buses[] = {CBusInfo(n, "Main"), CBusInfo(n, "Aux")};
    m_processInfo = CProcessInfo(2 * n, 2 * n, nullptr, nullptr, 2, 2, buses, buses);
    // Offers a layout for each width from 1 to n, entry k - 1 having 2k channels per side. With n
    // = 4 the totals are 2, 4, 6 and 8.
    if (n > 1) {
        CProcessInfo::CIOConfigurations &layouts = m_processInfo.GetIOConfigurationList();
        layouts.SetSize(n, false);
        for (int k = 1; k <= n; ++k)
            layouts[k - 1] = MakeLayout(k, "");
    }
    m_inputParamInfos.Add(GetSideChainParamInfo());
}

CSideChainSelector::CSideChainSelector(const CSideChainSelector &other)
    : IFilter(), CBaseCoreDSPFilter(other), m_sideChainOn(other.m_sideChainOn), m_processInfo(other.m_processInfo) {}

CSideChainSelector::~CSideChainSelector() = default;

IFilter *CSideChainSelector::Clone() const {
    return new CSideChainSelector(*this);
}

const IConstFilterProductInfo &CSideChainSelector::GetProductInfo() const {
    static const CFilterProductInfo info("Vorlin Audio", "Side Chain selector", "1.0", "Copyright (c) Vorlin Audio", "",
                                         CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

void CSideChainSelector::OnInputParamsChanged(const CConstParamValues &values) {
    // An empty value list keeps the previous state. Exactly 0.5 counts as off.
    if (values.GetCount() > 0)
        m_sideChainOn = values.GetValue(0) > 0.5;
}

void CSideChainSelector::ProcessCore(const CProcessContext &context) {
    // The start values are applied before the routing and the end values after it, so one block is
    // routed by a single state and a switch made within it is heard from the next block on.
    if (context.changes != nullptr)
        SetInputValues(context.changes->GetStartProperties());
    if (context.inputs != nullptr && context.outputs != nullptr) {
        const CConstStreams &inputs = *context.inputs;
        CStreams &outputs = *context.outputs;
        const int32_t n = context.samplesCount;
        if (m_sideChainOn) {
            CopyStreams(inputs, outputs, n);
        } else {
            const IIOConfiguration *layout = GetCurrentIOConfiguration();
            // Half of the current layout's inputs are main channels; without a layout m is 0 and
            // nothing is copied. With m = 2, input 0 goes to outputs 0 and 2, and input 1 to
            // outputs 1 and 3. The auxiliary inputs are not read in this branch.
            const int m = layout != nullptr ? layout->GetInputs().GetCount() / 2 : 0;
            // A context with fewer streams than the layout gets what it has room for.
            for (int i = 0; i < m && i < inputs.GetCount(); ++i) {
                if (i < outputs.GetCount())
                    CopyStream(inputs.GetAt(i), outputs.GetAt(i), n);
                if (m + i < outputs.GetCount())
                    CopyStream(inputs.GetAt(i), outputs.GetAt(m + i), n);
            }
        }
    }
    if (context.changes != nullptr)
        SetInputValues(context.changes->GetEndProperties());
}

} // namespace Wexel::Audio::DSP::Filters
