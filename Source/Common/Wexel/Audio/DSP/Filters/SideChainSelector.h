#pragma once

#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

namespace Wexel::Audio::DSP::Filters {

// How a side-chain selector is built.
struct CSideChainSelectorSetup {
    // Main channels, and as many auxiliary ones.
    int channelsCount = 1;
};

// Decides what the auxiliary (side-chain) channels carry from here on: with "Side Chain" on the
// external side-chain input passes through, otherwise the auxiliary outputs take a copy of the
// main signal. A detector later in the chain keys from whatever the selectors put there; the
// effect chain enables one selector per tap point. Channels 0 to n - 1 are the main ones, n to
// 2n - 1 the auxiliary ones, on both sides. A change takes effect at the next block.
class CSideChainSelector : public CBaseCoreDSPFilter {
public:
    explicit CSideChainSelector(const CSideChainSelectorSetup &setup = CSideChainSelectorSetup());
    CSideChainSelector(const CSideChainSelector &other);
    CSideChainSelector &operator=(const CSideChainSelector &other) = delete;
    ~CSideChainSelector() override;

    IFilter *Clone() const override;
    const IConstFilterProductInfo &GetProductInfo() const override;
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void ProcessCore(const CProcessContext &context) override;

private:
    bool m_sideChainOn = false;
    CProcessInfo m_processInfo;
};

} // namespace Wexel::Audio::DSP::Filters
