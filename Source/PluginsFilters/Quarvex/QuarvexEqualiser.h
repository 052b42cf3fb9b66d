#pragma once

#include "Wexel/Audio/DSP/FilterChain.h"
#include "Wexel/Audio/DSP/Filters/ButterworthFilter.h"
#include "Wexel/Audio/DSP/Filters/CombFilter.h"
#include "Wexel/Audio/DSP/Filters/Gain.h"
#include "Wexel/Audio/DSP/Filters/PeakFilter.h"
#include "Wexel/Audio/DSP/Filters/PeakMeter.h"
#include "Wexel/Audio/DSP/Filters/ShelfFilter.h"
#include "Wexel/Audio/DSP/Filters/SpectrumAnalyzer.h"

namespace PluginsFilters {

// One equaliser of the effect, placed before and after the distortion core: low cut, low shelf,
// three peaks, high shelf, high cut and comb, each switched in only while it shapes the sound,
// then a gain, a spectrum analyser switched by "Analysis" and a level meter. Its sub-filters are
// members; a copy rebuilds the chain, its mappings and bypass switches around copies of them.
class CQuarvexEqualiser : public Wexel::Audio::DSP::CFilterChain {
public:
    // The stages whose gain responses multiply into the equaliser's total response.
    static constexpr int ShapingStagesCount = 9;

    explicit CQuarvexEqualiser(int channelsCount);
    CQuarvexEqualiser(const CQuarvexEqualiser &other);
    CQuarvexEqualiser &operator=(const CQuarvexEqualiser &) = delete;
    ~CQuarvexEqualiser() override;

    IFilter *Clone() const override { return new CQuarvexEqualiser(*this); }

    // Shaping stage i: the gain, low cut, low shelf, peaks 1 to 3, high shelf, high cut, comb.
    IFilter &GetShapingStage(int i);
    // Whether a display reads the level meter and the spectrum (true from construction): see
    // CPeakMeter and CSpectrumAnalyzer.
    void SetDisplayConnected(bool connected) {
        m_meter.SetReaderConnected(connected);
        m_analyzer.SetReaderConnected(connected);
    }

private:
    void Setup();

    Wexel::Audio::DSP::Filters::CGain m_gain;
    Wexel::Audio::DSP::Filters::CButterworthHighPassFilter m_lowCut;
    Wexel::Audio::DSP::Filters::CLowShelfFilter m_lowShelf;
    Wexel::Audio::DSP::Filters::CPeakFilter m_peak1;
    Wexel::Audio::DSP::Filters::CPeakFilter m_peak2;
    Wexel::Audio::DSP::Filters::CPeakFilter m_peak3;
    Wexel::Audio::DSP::Filters::CHighShelfFilter m_highShelf;
    Wexel::Audio::DSP::Filters::CButterworthLowPassFilter m_highCut;
    Wexel::Audio::DSP::Filters::CCombFilter m_comb;
    Wexel::Audio::DSP::Filters::CSpectrumAnalyzer m_analyzer;
    Wexel::Audio::DSP::Filters::CPeakMeter m_meter;
};

} // namespace PluginsFilters
