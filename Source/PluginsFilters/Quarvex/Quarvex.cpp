/*
 * Builds the effect as a chain of stages and guards the samples that enter and leave it. Both
 * constructors end in Setup, which adds the stages in signal order, publishes their parameters and
 * ties bypass switches to them. Initialize sizes the copy buffers once the layout is known.
 * Process then checks the block, runs the chain on the host's input or on a cleaned copy, and
 * examines the result before handing it back. The channel-count methods tell the base class how
 * wide a stage runs, so that side-chain channels can travel beside the main ones. UpdateOutputData
 * keeps the equalisers' total curves current for display.
 */
#include "PluginsFilters/Quarvex/Quarvex.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/SpectrumAnalyzer.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <algorithm>

namespace PluginsFilters {

namespace {

using Wexel::Audio::DSP::CBusInfo;
using Wexel::Audio::DSP::CFilterProductInfo;
using Wexel::Audio::DSP::CIOConfiguration;
using Wexel::Audio::DSP::CProcessInfo;
using Wexel::Audio::DSP::IIOConfiguration;
using Wexel::DataModel::Objects::CCurveInfo;
using Wexel::DataModel::Objects::CEnumToText;
using Wexel::DataModel::Objects::CParamInfo;
namespace Filters = Wexel::Audio::DSP::Filters;

namespace ParamType = Wexel::DataModel::Objects::ParamType;
constexpr int kStages = 24;

// Values of "Side Chain": where the core's follower taps the signal.
enum ESideChainSource { kTapInput, kTapGate, kTapComp, kTapPreamp, kTapExternal };

// The source is an integer parameter carried in a double, which holds small integers exactly, so
// == is reliable here. For the values 0 to 4 exactly one of the five tests holds: at 2 TapsComp
// returns true and the other four return false.
bool TapsExternal(double source) {
    return source == kTapExternal;
}
bool TapsInput(double source) {
    return source == kTapInput;
}
bool TapsGate(double source) {
    return source == kTapGate;
}
bool TapsComp(double source) {
    return source == kTapComp;
}
bool TapsPreamp(double source) {
    return source == kTapPreamp;
}
// Exactly 1.0 is the neutral ratio; a ratio of 1.01 already counts as a change.
bool ChangesLevel(double ratio) {
    return ratio != 1.0;
}

Filters::CGainSetup GainSetup(int n) {
    Filters::CGainSetup setup;
    setup.channelsCount = n;
    setup.minGainDb = -40.0;
    setup.maxGainDb = 40.0;
    setup.valueFormat = "%+.1f";
    return setup;
}

Filters::CPeakMeterSetup MeterSetup(int n) {
    return Filters::CPeakMeterSetup{n, -60.0, 0.0, 10.0, true};
}

// The static is built on the first call, once even if several threads arrive together, and it
// lives until the program ends, so the returned reference stays valid.
const CFilterProductInfo &ProductInfo() {
    static const CFilterProductInfo info("Vorlin Audio", "Quarvex", "1.0", "Copyright (c) Vorlin Audio",
                                         "Flexible Distortion", CFilterProductInfo::UnspecifiedCategory, "");
    return info;
}

// The main bus and the side-chain bus, k channels each, and k outputs.
CIOConfiguration SideChainLayout(int k) {
    const CBusInfo buses[] = {CBusInfo(k, ""), CBusInfo(k, "Side Chain", k)};
    return CIOConfiguration(2 * k, k, "", nullptr, nullptr, 2, 0, buses, nullptr);
}

// With a side-chain input by default; the stereo build also runs on fewer channels, with or
// without one.
CProcessInfo MakeProcessInfo(int n) {
    const CBusInfo buses[] = {CBusInfo(n, ""), CBusInfo(n, "Side Chain", n)};
    CProcessInfo info(2 * n, n, nullptr, nullptr, 2, 0, buses, nullptr);
    if (n > 1) {
        CProcessInfo::CIOConfigurations &layouts = info.GetIOConfigurationList();
        // Two layouts per channel count k, with and without the side chain. For n = 2 the list
        // holds, as inputs/outputs: 2/1, 1/1, 4/2 and 2/2.
        layouts.SetSize(2 * n, false);
        for (int k = 1; k <= n; ++k) {
            layouts[2 * k - 2] = SideChainLayout(k);
            layouts[2 * k - 1] = CIOConfiguration(k, k, "");
        }
    }
    return info;
}

CCurveInfo EqualiserCurveInfo() {
    const CParamInfo x(ParamType::Real, 20.0, 22000.0, 0.0, "Freq", "Hz", "");
    const CParamInfo y(ParamType::Real, -40.0, 40.0, 0.0, "Gain", "dB", "");
    return CCurveInfo("Input EQ", "", x, y, nullptr);
}

// The total response in dB: the product of the shaping stages' linear gains, through TodB.
void PointResponse(CQuarvexEqualiser &equaliser, Wexel::Math::CFunctionsProduct &product,
                   Wexel::Math::CFunctionsComposition &curve) {
    // The curves hold pointers into the equaliser's stages, so they must be pointed again for
    // another equaliser object. Function 0 of the composition is applied first: stages with gains
    // 2 and 0.5 multiply to 1, which the second function turns into 0 dB.
    product.SetCount(CQuarvexEqualiser::ShapingStagesCount);
    for (int i = 0; i < CQuarvexEqualiser::ShapingStagesCount; ++i)
        product.SetFunction(i, &equaliser.GetShapingStage(i).GetOutputCurves().GetValue(0));
    curve.SetCount(2);
    curve.SetFunction(0, &product);
    curve.SetFunction(1, Wexel::Math::GetSharedTodBFunction());
}

// Takes over the change flags of the shaping stages' gain responses.
bool TakeResponseFlags(CQuarvexEqualiser &equaliser) {
    bool changed = false;
    // The loop does not stop at the first dirty flag: a flag left set would report the same change
    // again on the next call.
    for (int i = 0; i < CQuarvexEqualiser::ShapingStagesCount; ++i) {
        Wexel::Core::IDirty &flag = equaliser.GetShapingStage(i).GetOutputCurvesDirtyStates().GetAt(0);
        if (flag.IsDirty()) {
            changed = true;
            flag.ClearDirty();
        }
    }
    return changed;
}

} // namespace

// The members are built before the body runs, and Setup relies on that: it registers their
// addresses with the chain and reads the channel count from the core.
CQuarvex::CQuarvex(int channelsCount)
    : CFilterChain(kStages), m_inputGain(GainSetup(channelsCount)), m_inputMeter(MeterSetup(channelsCount)),
      m_selector1(Filters::CSideChainSelectorSetup{channelsCount}),
      m_selector2(Filters::CSideChainSelectorSetup{channelsCount}),
      m_selector3(Filters::CSideChainSelectorSetup{channelsCount}),
      m_selector4(Filters::CSideChainSelectorSetup{channelsCount}),
      m_selector5(Filters::CSideChainSelectorSetup{channelsCount}),
      m_gate(Filters::CSimpleDynamicsSetup{channelsCount}), m_compressor(Filters::CSimpleDynamicsSetup{channelsCount}),
      m_makeupGain(GainSetup(channelsCount)), m_makeupMeter(MeterSetup(channelsCount)), m_preEqualiser(channelsCount),
      m_core(CQuarvexCoreSetup{channelsCount}), m_postCoreGain(GainSetup(channelsCount)),
      m_postCoreMeter(MeterSetup(channelsCount)), m_postEqualiser(channelsCount),
      m_outputGain(GainSetup(channelsCount)), m_limiter(Filters::CBrickwallLimiterSetup{channelsCount, true}),
      m_outputMeter(MeterSetup(channelsCount)) {
    Setup();
}

// The base chain starts empty instead of being copied, since the other chain refers to the other
// object's stages. The response products and curves are left out for the same reason, and Setup
// points them at the stages of this object. The cleaning buffers also start empty, until
// Initialize sizes them.
CQuarvex::CQuarvex(const CQuarvex &other)
    : IFilter(), CFilterChain(kStages), IDisplayOutputs(), m_inputGain(other.m_inputGain), m_inputMeter(other.m_inputMeter),
      m_selector1(other.m_selector1), m_selector2(other.m_selector2), m_selector3(other.m_selector3),
      m_selector4(other.m_selector4), m_selector5(other.m_selector5), m_gate(other.m_gate),
      m_compressor(other.m_compressor), m_makeupGain(other.m_makeupGain), m_makeupMeter(other.m_makeupMeter),
      m_preEqualiser(other.m_preEqualiser), m_core(other.m_core), m_postCoreGain(other.m_postCoreGain),
      m_postCoreMeter(other.m_postCoreMeter), m_postEqualiser(other.m_postEqualiser), m_outputGain(other.m_outputGain),
      m_limiter(other.m_limiter), m_outputMeter(other.m_outputMeter) {
    Setup();
}

CQuarvex::~CQuarvex() = default;

void CQuarvex::Setup() {
    SetProductInfo(ProductInfo());
    // Taken from the core, because the copy constructor has no channel count to pass in.
    const int n = m_core.GetProcessInfo()->GetOutputs().GetCount();
    SetProcessInfo(MakeProcessInfo(n));

    // Meters pass their input through: their tail is the fall of what they show.
    const auto exposeMeter = [this, n]() {
        SetSilentWithInput();
        for (int c = 0; c < n; ++c) {
            // A meter's outputs lie channel after channel, so the peak of channel c sits c whole
            // groups of kOutputsPerChannel further on.
            ExposeSecondaryOutputParam(Filters::CPeakMeter::kOutputsPerChannel * c + Filters::CPeakMeter::kPeak);
            ExposeSecondaryOutputParam(Filters::CPeakMeter::kOutputsPerChannel * c + Filters::CPeakMeter::kPeakHold);
        }
    };
    const auto addSelector = [this](Filters::CSideChainSelector &selector, bool external, int32_t source,
                                    ActiveTest taps) {
        // The five selectors hang on the same source parameter, each with its own test, so
        // changing that one value turns one selector on as it turns another off. The first
        // parameter tells the external tap from the taps inside the chain.
        AddFilter(&selector, false);
        SetFilterParamValue(0, external ? 1.0 : 0.0);
        SetBypassParam(source, taps);
    };
    // The gate and the compressor run only while their ratio changes the level. Their gain
    // applies to their input, so their audio ends with it: their tail is their release's.
    const auto exposeDynamics = [this](const char *prefix) {
        SetSilentWithInput();
        for (int32_t j = 0; j < Filters::CSimpleDynamics::kInputParamsCount; ++j) {
            // The ratio is published like the other parameters, and its index then doubles as the
            // stage's switch.
            const int32_t index = ExposeInputParam(j, prefix);
            if (j == Filters::CSimpleDynamics::kRatio)
                SetBypassParam(index, &ChangesLevel);
        }
    };

    // From here on the calls that expose parameters name no stage, so they must directly follow
    // the AddFilter they belong to. The order of the AddFilter calls is the order of the signal
    // path.
    AddFilter(&m_inputGain, false);
    ExposeInputParams("In ");
    AddFilter(&m_inputMeter, false);
    exposeMeter();

    // Added before the first selector, because all of them need its index. The names must stay in
    // the order of ESideChainSource, as the tests compare the value with that enum.
    const int32_t source = AddInputParam(CParamInfo(ParamType::Integer, 0.0, 4.0, 0.0, "Side Chain", nullptr, "",
                                                    new CEnumToText("Input;Gate;Comp;Preamp;External", 0)));
    addSelector(m_selector1, true, source, &TapsExternal);
    // The place in the chain makes the tap: this selector sits ahead of the gate, while those
    // further down see the signal after the gate, after the make-up gain and after the pre
    // equaliser. Moving one changes what the core's follower hears.
    addSelector(m_selector2, false, source, &TapsInput);

    AddFilter(&m_gate, false);
    exposeDynamics("G ");
    ExposeSecondaryOutputParams("G ");
    addSelector(m_selector3, false, source, &TapsGate);

    AddFilter(&m_compressor, false);
    exposeDynamics("C ");
    ExposeSecondaryOutputParams();
    AddFilter(&m_makeupGain, false);
    ExposeInputParams("Makeup ");
    AddFilter(&m_makeupMeter, false);
    exposeMeter();
    addSelector(m_selector4, false, source, &TapsComp);

    const CCurveInfo equaliserCurve = EqualiserCurveInfo();
    // AddEqualiser fills in the curve index that the end of Setup and UpdateOutputData use.
    AddEqualiser(m_preEqualiser, equaliserCurve, "Pre Enable", "Pre ", m_preEqCurveIndex);
    addSelector(m_selector5, false, source, &TapsPreamp);

    AddFilter(&m_core, false);
    // The index is kept because the gain and the meter behind the core are bound to the same
    // switch, so the three go on and off together.
    const int32_t ravage = AddBypassParam("Ravage", true);
    ExposeInputParams();
    // The core's levels are what the host reads back, so they are published as outputs.
    ExposeSecondaryOutputParamsAsOutputs();
    ExposeOutputCurves();
    AddFilter(&m_postCoreGain, false);
    SetBypassParam(ravage);
    ExposeInputParams();
    AddFilter(&m_postCoreMeter, false);
    SetBypassParam(ravage);
    exposeMeter();

    AddEqualiser(m_postEqualiser, equaliserCurve, "Post Enable", "Post ", m_postEqCurveIndex);

    AddFilter(&m_outputGain, false);
    ExposeInputParams("Out ");
    AddFilter(&m_limiter, false);
    SetSilentWithInput();
    AddBypassParam("Limiter", true);
    ExposeSecondaryOutputParams();
    AddFilter(&m_outputMeter, false);
    exposeMeter();

    // Has to come after both AddEqualiser calls, since the two indices are -1 until then.
    PointEqualiserCurves();
    GetOutputCurveValues().SetPointer(m_preEqCurveIndex, &m_preEqCurve);
    GetOutputCurveValues().SetPointer(m_postEqCurveIndex, &m_postEqCurve);
}

void CQuarvex::AddEqualiser(CQuarvexEqualiser &equaliser, const CCurveInfo &curveInfo, const char *switchName,
                            const char *prefix, int32_t &curveIndex) {
    // The total curve is added before the equaliser's own curves, and its index goes straight into
    // the caller's member through the reference.
    AddFilter(&equaliser, false);
    AddBypassParam(switchName, true);
    ExposeInputParams(prefix);
    ExposeSecondaryOutputParams(prefix);
    curveIndex = AddOutputCurve(curveInfo);
    ExposeOutputCurves(prefix);
}

void CQuarvex::PointEqualiserCurves() {
    PointResponse(m_preEqualiser, m_preEqProduct, m_preEqCurve);
    PointResponse(m_postEqualiser, m_postEqProduct, m_postEqCurve);
}

void CQuarvex::UpdateOutputData() {
    // The base call comes first so that the stages' responses are up to date. The totals are then
    // pointed at them again, and the flags are read last; reading them earlier would show a change
    // one update late.
    CFilterChain::UpdateOutputData();
    PointEqualiserCurves();
    if (TakeResponseFlags(m_preEqualiser))
        GetOutputCurvesDirtyStates().GetAt(m_preEqCurveIndex).SetDirty();
    if (TakeResponseFlags(m_postEqualiser))
        GetOutputCurvesDirtyStates().GetAt(m_postEqCurveIndex).SetDirty();
}

void CQuarvex::SetDisplayConnected(bool connected) {
    // The three calls must cover whatever computes display data: a meter added to the chain has to
    // be added to this list as well, or it would ignore the connection state.
    for (Filters::CPeakMeter *meter : {&m_inputMeter, &m_makeupMeter, &m_postCoreMeter, &m_outputMeter})
        meter->SetReaderConnected(connected);
    for (CQuarvexEqualiser *equaliser : {&m_preEqualiser, &m_postEqualiser})
        equaliser->SetDisplayConnected(connected);
    m_core.SetDisplayConnected(connected);
}

void CQuarvex::Initialize(double sampleRate, const Wexel::Audio::DSP::CFilterSetup &setup) {
    // The base call comes first because the layout and the stages' configurations are read below.
    CFilterChain::Initialize(sampleRate, setup);
    const IIOConfiguration *layout = GetCurrentIOConfiguration();
    const int inputs = layout ? layout->GetInputs().GetCount() : 0;
    m_finiteInputs.SetSize(inputs, true);
    // A negative maximum block size falls back to 256 samples. Process sets the actual length
    // again for a block it copies.
    const int32_t length = setup.maxBlockSize >= 0 ? setup.maxBlockSize : 256;
    for (int i = 0; i < inputs; ++i)
        m_finiteInputs[i].SetSamplesCount(length);
    const IIOConfiguration *inputGain = m_inputGain.GetCurrentIOConfiguration();
    // With two main and two side-chain channels this is at most 2: channels 0 and 1 are flushed,
    // while channels 2 and 3 are cleaned of infinities and NaNs but keep their denormals.
    m_flushedInputs = std::min(GetMainChannelCount(), inputGain ? inputGain->GetInputs().GetCount() : 0);
}

void CQuarvex::Process(const Wexel::Audio::DSP::CProcessContext &context) {
    const int32_t n = context.samplesCount;
    const int inputs = m_finiteInputs.GetCount();
    // Without inputs, or with fewer than the layout has, the copy loop below would read past the
    // list, so the block goes to the chain as it is.
    if (!context.inputs || context.inputs->GetCount() < inputs) {
        CFilterChain::Process(context);
    } else if (const Wexel::Audio::DSP::CSamplesCheck check =
                   Wexel::Audio::DSP::CheckSamples(*context.inputs, n, m_flushedInputs);
               !check.nonFinite && !check.unflushed) {
        CFilterChain::Process(context);
    } else {
        // One bad sample is enough to copy all inputs, because the chain takes a single list of
        // streams. The host's own buffers are not written.
        for (int i = 0; i < inputs; ++i) {
            m_finiteInputs[i].SetSamplesCount(n);
            Wexel::Audio::DSP::CopyFiniteStream(context.inputs->GetAt(i), m_finiteInputs[i], n, i < m_flushedInputs);
        }
        // The context is copied so that the caller's keeps its input pointer; the outputs are
        // still the host's.
        Wexel::Audio::DSP::CProcessContext finite = context;
        finite.inputs = &m_finiteInputs;
        CFilterChain::Process(finite);
    }
    // Runs whichever branch was taken, since a stage can overflow on finite input too.
    SilenceNonFiniteOutputs(context);
}

bool CQuarvex::ProcessSilence(const Wexel::Audio::DSP::CProcessContext &context) {
    // Stages may still ring out while the input is silent, so this output is checked as well. The
    // chain's answer is returned unchanged even if the block was cleared.
    const bool produced = CFilterChain::ProcessSilence(context);
    SilenceNonFiniteOutputs(context);
    return produced;
}

void CQuarvex::SilenceNonFiniteOutputs(const Wexel::Audio::DSP::CProcessContext &context) {
    if (!context.outputs || !Wexel::Audio::DSP::HaveNonFiniteSamples(*context.outputs, context.samplesCount))
        return;
    // Clearing the block alone would not be enough: a NaN held in a filter's feedback would come
    // back in the next block. One bad channel silences all of them.
    Reset();
    for (int k = 0; k < context.outputs->GetCount(); ++k)
        Wexel::Audio::DSP::ClearStream(context.outputs->GetAt(k), context.samplesCount);
}

// Compares addresses, not types, so a further selector has to be added here to be given the wide
// channel count.
bool CQuarvex::IsSelector(const IFilter *filter) const {
    return filter == &m_selector1 || filter == &m_selector2 || filter == &m_selector3 || filter == &m_selector4 ||
           filter == &m_selector5;
}

int32_t CQuarvex::GetWideChannelCount() const {
    // A 2-in, 2-out layout gives max(2, 4) = 4, so the side-chain channels exist inside the chain
    // even when the host supplies none. Layout 4/2 also gives 4.
    return std::max(GetInputChannelsCount(), 2 * GetOutputChannelsCount());
}

int32_t CQuarvex::GetMainChannelCount() const {
    const IIOConfiguration *current = GetCurrentIOConfiguration();
    // Bus 0 is the main bus. Before a layout is set, all input channels count as main; the minimum
    // below keeps the result within the channels there are.
    const int32_t mainChannels =
        current ? CIOConfiguration::GetInputBusChannelsCount(*current, 0) : GetInputChannelsCount();
    return std::min(mainChannels, GetInputChannelsCount());
}

void CQuarvex::GetSubFilterSetup(Wexel::Audio::DSP::CFilterSetup &setup, int32_t item) const {
    // An index outside the chain leaves the setup untouched.
    if (item < 0 || item >= GetItemsCount())
        return;
    const IFilter *filter = GetItem(item).GetFilter();
    if (IsSelector(filter)) {
        // Selectors hand the side chain on, so they are as wide at the output as at the input. The
        // core takes the wide input but keeps the output count it was given. The base call must
        // come last, as it works from these counts.
        setup.inputChannels = GetWideChannelCount();
        setup.outputChannels = setup.inputChannels;
    } else if (filter == &m_core) {
        setup.inputChannels = GetWideChannelCount();
    } else {
        setup.inputChannels = GetMainChannelCount();
    }
    CFilterChain::GetSubFilterSetup(setup, item);
}

int32_t CQuarvex::GetStageChannelCount(int32_t stage) const {
    // Must agree with the output width set for selectors in GetSubFilterSetup.
    if (IsSelector(GetItem(stage).GetFilter()))
        return GetWideChannelCount();
    return CFilterChain::GetStageChannelCount(stage);
}

} // namespace PluginsFilters
