#pragma once

#include "Wexel/Audio/DSP/Algorithm/PeakEnvelopeProc.h"
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Wexel/Audio/DSP/ParamsValues.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <cstdint>
#include <vector>

namespace Wexel::Audio::DSP::Filters {

struct CPeakMeterSetup {
    int channelsCount = 1;
    // Floor of every level output and their default.
    double minDb = -60.0;
    // Top of "Peak" and "Peak Hold".
    double maxDb = 0.0;
    // Top of "Peak Max".
    double maxPeakMaxDb = 0.0;
    // Levels published as secondary output parameters (for the editor only) instead of outputs.
    bool secondaryOutputs = false;
};

// A level meter: per input channel, the peak level (attack, hold, release), a held peak that
// falls slowly, the largest level since the last "Max Peak Reset" and a clip indicator since the
// last "Clip Reset", published in decibels. It has no outputs, so a chain passes its signal by.
class CPeakMeter : public CBaseCoreDSPFilter {
public:
    enum EInputParam {
        kAttack,
        kHold,
        kRelease,
        kMeterHold,
        kHoldResetSpeed,
        kClipReset,
        kMaxPeakReset,
        kInputParamsCount
    };
    // Output value 4c + k of channel c.
    enum EOutputParam { kPeak, kPeakHold, kPeakMax, kClipped, kOutputsPerChannel };

    explicit CPeakMeter(const CPeakMeterSetup &setup);
    CPeakMeter(const CPeakMeter &other) = default;
    CPeakMeter &operator=(const CPeakMeter &) = delete;

    IFilter *Clone() const override { return new CPeakMeter(*this); }
    const IConstFilterProductInfo &GetProductInfo() const override;
    const IProcessInfo *GetProcessInfo() const override { return &m_processInfo; }
    int32_t GetTailLength() const override;
    const CConstParamValues &GetOutputParamsValues() const override;
    const CConstParamValues &GetSecondaryOutputParamsValues() const override;

    // Whether anything reads the levels (true from construction). While nothing does, blocks pass
    // without being metered; when a reader connects again, every level starts from rest.
    void SetReaderConnected(bool connected);
    bool IsReaderConnected() const { return m_readerConnected; }

    // The level below which a silent channel is left alone: FromdB(minDb) approximated from the
    // exponent bits, a little below the exact value.
    static double SilenceThreshold(double minDb);

protected:
    void OnInputParamsChanged(const CConstParamValues &values) override;
    void UpdateOutputParamsValues() override;
    void OnReset() override;
    void ProcessCore(const CProcessContext &context) override;

private:
    double ToDb(double level, double maxDb) const;
    // The followers of two channels with samples over n samples, side by side; one channel when
    // first equals second.
    void RunChannels(const CProcessContext &context, int first, int second, int32_t n);
    // Channel c's held peak cannot reach the end of its hold within n samples.
    bool HoldStaysHeld(int c, int32_t n) const;
    template <class MainStepper>
    void RunPair(const CProcessContext &context, int first, int second, int32_t n, bool holding);
    template <class MainStepper, class HoldStepper>
    void RunPair(const CProcessContext &context, int first, int second, int32_t n);

    CProcessInfo m_processInfo;
    Algorithm::PeakEnvelopeProc m_main;
    // Follows the main envelope: the held peak.
    Algorithm::PeakEnvelopeProc m_hold;
    std::vector<double> m_maxEnvelopes;
    bool m_clipReset = false;
    bool m_maxPeakReset = false;
    bool m_readerConnected = true;
    double m_minDb;
    double m_maxDb;
    double m_maxPeakMaxDb;
    CParamsValues m_outputValues;
};

} // namespace Wexel::Audio::DSP::Filters
