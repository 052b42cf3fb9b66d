/*
 * Builds an equaliser as a chain around filters that are members of the class, and chooses which
 * of their parameters, curves and levels the chain presents as its own. Both constructors create
 * the sub-filters first and then run Setup, which adds them one by one in processing order. The
 * expose and bypass calls name no filter, so each has to follow the AddFilter of the stage it is
 * meant for. The small helpers ahead of the class supply the settings and parameter ranges that
 * Setup and the constructors use.
 */
#include "PluginsFilters/Quarvex/QuarvexEqualiser.h"

#include "Wexel/Audio/DSP/Filters/EqualiserParamTexts.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace PluginsFilters {

namespace {

using Wexel::DataModel::Objects::CLogPositionMapper;
using Wexel::DataModel::Objects::CParamInfo;
namespace Filters = Wexel::Audio::DSP::Filters;

namespace ParamType = Wexel::DataModel::Objects::ParamType;
// One for each filter Setup adds: low cut, five bands, high cut, comb, gain, analyser and meter.
// It has to change together with Setup.
constexpr int kEqualiserStages = 11;

Filters::CGainSetup EqualiserGainSetup(int n) {
    Filters::CGainSetup setup;
    setup.channelsCount = n;
    setup.minGainDb = -40.0;
    setup.maxGainDb = 40.0;
    setup.valueFormat = "%+.1f";
    return setup;
}

Filters::CButterworthFilterSetup CutSetup(int n) {
    Filters::CButterworthFilterSetup setup;
    setup.channelsCount = n;
    setup.maxOrder = 20;
    return setup;
}

Filters::CSpectrumAnalyzer::Settings AnalyzerSettings(int n) {
    Filters::CSpectrumAnalyzer::Settings settings;
    settings.channelsCount = n;
    settings.minFrequency = 20.0;
    settings.maxFrequency = 22000.0;
    settings.minGain = -120.0;
    settings.linkChannels = true;
    settings.startOffset = -1.0;
    return settings;
}

// The equalisers show every frequency over the audible range on a logarithmic scale.
CParamInfo FrequencyInfo(const char *name, double defaultValue) {
    // The range is given twice, to the parameter and to its position mapper, and the two must
    // agree. On this scale the middle position is the geometric mean, about 663 Hz, not 11010 Hz.
    return CParamInfo(ParamType::Real, 20.0, 22000.0, defaultValue, name, "Hz", "", Filters::NewFrequencyText(),
                      new CLogPositionMapper(ParamType::Real, 20.0, 22000.0));
}

// Wider than the peak filter's own range.
CParamInfo BandwidthInfo(const char *name) {
    // Three decades on a logarithmic scale, so the default of one octave sits two thirds of the
    // way up.
    return CParamInfo(ParamType::Real, 0.01, 10.0, 1.0, name, "Oct", "", Filters::NewFrequencyText(),
                      new CLogPositionMapper(ParamType::Real, 0.01, 10.0));
}

// The comparison is exact: a gain of 0.01 or -3 counts as active, and only 0 (of either sign) does
// not.
bool IsNotZero(double value) {
    return value != 0.0;
}

} // namespace

CQuarvexEqualiser::CQuarvexEqualiser(int channelsCount)
    : CFilterChain(kEqualiserStages), m_gain(EqualiserGainSetup(channelsCount)), m_lowCut(CutSetup(channelsCount)),
      m_lowShelf(channelsCount), m_peak1(channelsCount), m_peak2(channelsCount), m_peak3(channelsCount),
      m_highShelf(channelsCount), m_highCut(CutSetup(channelsCount)), m_comb(Filters::CCombFilterSetup{channelsCount}),
      m_analyzer(AnalyzerSettings(channelsCount)),
      m_meter(Filters::CPeakMeterSetup{channelsCount, -60.0, 0.0, 10.0, true}) {
    Setup();
}

// The chain base starts afresh instead of being copied from other, because Setup hands it the
// addresses of this object's own members. The settings of the sub-filters arrive through their
// copy constructors.
CQuarvexEqualiser::CQuarvexEqualiser(const CQuarvexEqualiser &other)
    : IFilter(), CFilterChain(kEqualiserStages), m_gain(other.m_gain), m_lowCut(other.m_lowCut),
      m_lowShelf(other.m_lowShelf), m_peak1(other.m_peak1), m_peak2(other.m_peak2), m_peak3(other.m_peak3),
      m_highShelf(other.m_highShelf), m_highCut(other.m_highCut), m_comb(other.m_comb), m_analyzer(other.m_analyzer),
      m_meter(other.m_meter) {
    Setup();
}

CQuarvexEqualiser::~CQuarvexEqualiser() = default;

// The index is not the processing order: the gain is 0 here, although Setup adds it after the
// comb. i must lie between 0 and ShapingStagesCount - 1, and the reference lasts as long as this
// equaliser.
Wexel::Audio::DSP::IFilter &CQuarvexEqualiser::GetShapingStage(int i) {
    IFilter *const stages[ShapingStagesCount] = {&m_gain,  &m_lowCut,    &m_lowShelf, &m_peak1, &m_peak2,
                                                 &m_peak3, &m_highShelf, &m_highCut,  &m_comb};
    return *stages[i];
}

void CQuarvexEqualiser::Setup() {
    const struct {
        IFilter *filter;
        const char *frequency;
        double defaultFrequency;
        const char *bandwidth;
        const char *prefix;
    } bands[] = {
        {&m_lowShelf, "LS Frequency", 125.0, nullptr, "LS "},
        {&m_peak1, "P1 Frequency", 250.0, "P1 Bandwidth", "P1 "},
        {&m_peak2, "P2 Frequency", 500.0, "P2 Bandwidth", "P2 "},
        {&m_peak3, "P3 Frequency", 1000.0, "P3 Bandwidth", "P3 "},
        {&m_highShelf, "HS Frequency", 2000.0, nullptr, "HS "},
    };

    AddFilter(&m_lowCut, false);
    SetBypassParam(ExposeInputParams("LC "), &IsNotZero);
    ExposeOutputCurve(1);

    for (const auto &band : bands) {
        AddFilter(band.filter, false);
        const CParamInfo frequency = FrequencyInfo(band.frequency, band.defaultFrequency);
        ExposeParam(0, &frequency);
        // A shelf has its gain at index 1, right after the frequency. A peak has its bandwidth
        // there, which moves the gain to 2.
        int32_t gain = 1;
        if (band.bandwidth) {
            const CParamInfo bandwidth = BandwidthInfo(band.bandwidth);
            ExposeParam(1, &bandwidth);
            gain = 2;
        }
        SetBypassParam(ExposeInputParam(gain, band.prefix), &IsNotZero);
        ExposeOutputCurve(1);
    }

    AddFilter(&m_highCut, false);
    SetBypassParam(ExposeInputParams("HC "), &IsNotZero);
    ExposeOutputCurve(1);

    AddFilter(&m_comb, false);
    const CParamInfo combFrequency = FrequencyInfo("Comb Frequency", 4000.0);
    ExposeParam(Filters::CCombFilter::kFreq, &combFrequency);
    SetBypassParam(ExposeInputParam(Filters::CCombFilter::kMix, "Comb "), &IsNotZero);
    ExposeOutputCurve(1);

    AddFilter(&m_gain, false);
    ExposeInputParams();

    // The analyser and the meter pass their input through; their tails are what they show.
    AddFilter(&m_analyzer, false);
    SetSilentWithInput();
    AddBypassParam("Analysis", false);
    ExposeOutputCurve(0);

    AddFilter(&m_meter, false);
    SetSilentWithInput();
    const int channels = m_meter.GetProcessInfo()->GetInputs().GetCount();
    for (int c = 0; c < channels; ++c) {
        // The meter's outputs lie in one block per channel, so channel c starts at
        // kOutputsPerChannel * c. Two channels give four exposed levels: peak and hold of the
        // first, then of the second.
        ExposeSecondaryOutputParam(Filters::CPeakMeter::kOutputsPerChannel * c + Filters::CPeakMeter::kPeak);
        ExposeSecondaryOutputParam(Filters::CPeakMeter::kOutputsPerChannel * c + Filters::CPeakMeter::kPeakHold);
    }
}

} // namespace PluginsFilters
