// Audio through the two plug-in DLLs in graphs of the system's filter graph manager, against the
// effect's chain run in this process by the wrapper's processor block by block, as the filter's
// pins drive it: float output equal sample for sample, and 16-bit and 8-bit output the exact
// conversion of the chain's float output; at the defaults, the input itself and the tail the host
// gets after it.
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DXiHost/StaticFilterPreset.h"
#include "PluginsFilters/Quarvex/Quarvex.h"
#include "QuarvexHost/GraphRunner.h"
#include "WexelExt/DXPlugin/BlockSegment.h"
#include "WexelExt/DXPlugin/DXBuffer.h"
#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/DXPlugProcessor.h"
#include "WexelExt/DXPlugin/MediaParams.h"
#include "WexelExt/DXPlugin/SampleConversion.h"
#include "WexelExt/DXPlugin/Support/DXPluginTestSupport.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <strmif.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace QuarvexDXStreamingTest {

namespace {

using QuarvexHost::SAudioFormat;

const int kRate = 44100;
const int kFramesPerBlock = 1000;
const double kTwoPi = 6.283185307179586;
// Single-precision 1/32767 and 1/127, the wrapper's integer input scales.
const float kFrom16 = 1.0f / 32767.0f;
const float kFrom8 = 1.0f / 127.0f;

struct SBuild {
    const char *dll;
    const char *filter;
    int channels;
};

const SBuild kBuilds[] = {
    {QUARVEX_DX_STEREO, "{BB462EB7-4D89-4866-A4F8-A0340435C754}", 2},
    {QUARVEX_DX_MONO, "{D5529495-C8C9-45E8-9712-41D583138775}", 1},
};

std::string WindowsPath(const char *path) {
    std::string windows = std::string("Z:") + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// A new filter from the build's DLL, through its class object; null when that fails.
IBaseFilter *NewFilter(const SBuild &build) {
    HMODULE module = LoadLibraryA(WindowsPath(build.dll).c_str());
    if (!module)
        return nullptr;
    using TGetClassObject = HRESULT(__stdcall *)(REFCLSID, REFIID, void **);
    auto getClassObject =
        reinterpret_cast<TGetClassObject>(reinterpret_cast<void *>(GetProcAddress(module, "DllGetClassObject")));
    CLSID clsid = GUID_NULL;
    const std::string text = build.filter;
    CLSIDFromString(std::wstring(text.begin(), text.end()).c_str(), &clsid);
    IClassFactory *factory = nullptr;
    if (!getClassObject || FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void **>(&factory))))
        return nullptr;
    IBaseFilter *filter = nullptr;
    factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void **>(&filter));
    factory->Release();
    return filter;
}

// A distorting test signal: two tones and a swept level, louder than full scale at times, then
// a stretch of silence.
std::vector<float> Signal(int channels, int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * channels, 0.0f);
    const int sounding = frames * 3 / 4;
    for (int i = 0; i < sounding; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double level = 1.3 * i / sounding;
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = static_cast<float>(
                level * (0.7 * std::sin(kTwoPi * (220.0 + 110.0 * c) * t) + 0.3 * std::sin(kTwoPi * 3150.0 * t)));
    }
    return samples;
}

// The index of the parameter with the label, or -1.
int ParamIndex(IMediaParamInfo &info, const wchar_t *label) {
    DWORD count = 0;
    info.GetParamCount(&count);
    for (DWORD i = 0; i < count; ++i) {
        MP_PARAMINFO param{};
        if (SUCCEEDED(info.GetParamInfo(i, &param)) && std::wcscmp(param.szLabel, label) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// What the host sets before playing, through the host-automation interfaces: the effect's bit
// depth down to a few bits, so that the effect changes the sound audibly, and when automated, an
// envelope of the dry/wet mix whose segments start and end inside blocks. False when a parameter
// is missing or refuses.
bool SetUpAutomation(IMediaParamInfo &info, IMediaParams &params, bool automated) {
    const int bitDepth = ParamIndex(info, L"Bit Depth");
    const int mix = ParamIndex(info, L"Mix");
    if (bitDepth < 0 || mix < 0 || params.SetParam(static_cast<DWORD>(bitDepth), 0.1f) != S_OK)
        return false;
    if (!automated)
        return true;
    const REFERENCE_TIME second = 10000000;
    MP_ENVELOPE_SEGMENT segments[] = {{second / 20, second / 5, 1.0f, 0.2f, MP_CURVE_LINEAR, 0},
                                      {second / 5, second / 3, 0.2f, 0.8f, MP_CURVE_SQUARE, 0}};
    return params.AddEnvelope(static_cast<DWORD>(mix), 2, segments) == S_OK;
}

// The processor of this process around the effect's chain, completed as the filter completes it.
class CChainProcessor : public WexelExt::DXPlugin::CDXPlugProcessor {
public:
    using CDXPlugProcessor::CDXPlugProcessor;

    Wexel::Audio::DSP::ITransportInfo *GetTransportInfo() override { return nullptr; }
    Wexel::Audio::MIDI::IMIDITarget *GetMIDIOutputTarget() override { return nullptr; }
    void OnOutputValueChanged(int, double) override {}
};

// The chain's float output for float input, run as the filter's pins run it: blocks of the
// source's size processed in place, in pieces between the envelopes' change points, then the tail
// in blocks of a delivery buffer until the processor reports it over.
std::vector<float> ChainOutput(int channels, const std::vector<float> &input, bool automated = false) {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    definition.dsp = channels == 2 ? new PluginsFilters::CStereoQuarvex() : new PluginsFilters::CQuarvex(channels);
    definition.productInfo = &PluginsFilters::GetPluginProductInfo();
    definition.packageInfo = &PluginsFilters::GetPluginPackageInfo();
    definition.outputRefreshRate = PluginsFilters::GetOutputRefreshRate();
    PluginsFilters::GetPluginSettings(definition.settings);
    definition.dsp->Initialize(kRate, WexelExt::DXPlugin::CDXPlug::CreationSetup());

    DXPluginTest::CTestOuter outer;
    auto processor = std::make_unique<CChainProcessor>(definition);
    WexelExt::DXPlugin::CMediaParams *params = nullptr;
    EXPECT_EQ(S_OK,
              WexelExt::DXPlugin::CMediaParams::Create(&params, &outer, definition.dsp, &processor->GetInputAdapters(),
                                                       &processor->GetOutputAdapters()));
    outer.mediaParams = params;
    processor->Connect(params);
    processor->Initialize();
    EXPECT_TRUE(SetUpAutomation(*params, *params, automated));
    const WAVEFORMATEX format = DXPluginTest::Format(channels, 32, kRate);
    processor->SetInputFormat(format);
    processor->SetOutputFormat(format);
    params->SetSampleRate(kRate);
    EXPECT_EQ(S_OK, processor->AllocateResources());

    std::vector<float> output;
    const int frames = static_cast<int>(input.size()) / channels;
    int64_t position = 0;
    for (int first = 0; first < frames; first += kFramesPerBlock) {
        const int count = std::min(kFramesPerBlock, frames - first);
        DXPluginTest::CTestSample sample(static_cast<size_t>(count) * format.nBlockAlign);
        std::memcpy(sample.data.data(), input.data() + static_cast<size_t>(first) * channels, sample.data.size());
        WexelExt::DXPlugin::CDXBuffer block;
        block.sample = &sample;
        EXPECT_EQ(S_OK, WexelExt::DXPlugin::ForEachBlockSegment(
                            position, count, [&](int64_t after) { return params->NextChangePoint(after); }, 0,
                            [&](const WexelExt::DXPlugin::CBlockSegment &piece) {
                                params->UpdateValuesAt(piece.position);
                                block.frames = piece.frames;
                                block.byteOffset = static_cast<DWORD>(piece.firstFrame) * format.nBlockAlign;
                                return processor->Process(piece.position, &block, &block);
                            }));
        processor->PublishOutputValues(true);
        output.insert(output.end(), sample.As<float>(), sample.As<float>() + count * channels);
        position += count;
    }
    for (;;) {
        DXPluginTest::CTestSample sample(static_cast<size_t>(kFramesPerBlock) * format.nBlockAlign);
        WexelExt::DXPlugin::CDXBuffer block;
        block.frames = kFramesPerBlock;
        block.sample = &sample;
        block.flag = 1;
        const HRESULT result = processor->Process(position, nullptr, &block);
        EXPECT_TRUE(result == S_OK || result == S_FALSE);
        if (result != S_OK)
            break;
        output.insert(output.end(), sample.As<float>(), sample.As<float>() + kFramesPerBlock * channels);
        position += kFramesPerBlock;
    }
    processor->FreeResources();
    params->SetUICallback(nullptr);
    processor.reset();
    params->ReleaseOwnerRef();
    return output;
}

// The wrapper's integer output of a float sample (its conversion has tests of its own).
template <class T> T Converted(float x, WexelExt::DXPlugin::ESampleEncoding encoding) {
    T value{};
    WexelExt::DXPlugin::ConvertFromFloat(&x, 1, encoding, &value);
    return value;
}

class QuarvexDXStreaming : public testing::TestWithParam<SBuild> {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }

    // The DLL's output for the input in the format, run in a graph.
    QuarvexHost::SGraphOutput Play(const SAudioFormat &format, const std::vector<uint8_t> &input,
                                   bool automated = false) {
        IBaseFilter *filter = NewFilter(GetParam());
        EXPECT_NE(nullptr, filter);
        if (!filter)
            return {};
        IMediaParamInfo *info = nullptr;
        IMediaParams *params = nullptr;
        filter->QueryInterface(IID_IMediaParamInfo, reinterpret_cast<void **>(&info));
        filter->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params));
        EXPECT_TRUE(info && params && SetUpAutomation(*info, *params, automated));
        if (info)
            info->Release();
        if (params)
            params->Release();
        return Run(filter, format, input);
    }
    // The DLL's output for the input with the host's preset of that index selected.
    QuarvexHost::SGraphOutput PlayPreset(const SAudioFormat &format, const std::vector<uint8_t> &input, int preset) {
        IBaseFilter *filter = NewFilter(GetParam());
        EXPECT_NE(nullptr, filter);
        if (!filter)
            return {};
        IStaticFilterPreset *presets = nullptr;
        filter->QueryInterface(IID_IStaticFilterPreset, reinterpret_cast<void **>(&presets));
        EXPECT_TRUE(presets && presets->SetPreset(preset) == S_OK) << preset;
        if (presets)
            presets->Release();
        return Run(filter, format, input);
    }
    // The factory presets a host finds in the build's filter (0 when it offers none).
    int PresetCount() {
        IBaseFilter *filter = NewFilter(GetParam());
        IStaticFilterPreset *presets = nullptr;
        if (filter)
            filter->QueryInterface(IID_IStaticFilterPreset, reinterpret_cast<void **>(&presets));
        int count = 0;
        if (presets && presets->GetPresetCount(&count) != S_OK)
            count = 0;
        if (presets)
            presets->Release();
        if (filter)
            filter->Release();
        return count;
    }
    // Plays the input through the filter in blocks of that many frames and releases it.
    QuarvexHost::SGraphOutput Run(IBaseFilter *filter, const SAudioFormat &format, const std::vector<uint8_t> &input,
                                  int framesPerBlock = kFramesPerBlock) {
        QuarvexHost::SGraphOutput output;
        std::string error;
        EXPECT_TRUE(QuarvexHost::CGraphRunner(framesPerBlock, 60).Run(filter, format, input, &output, &error)) << error;
        filter->Release();
        EXPECT_TRUE(output.format == format) << output.format.Describe();
        return output;
    }
    SAudioFormat Format(int bits) const {
        SAudioFormat format;
        format.channels = GetParam().channels;
        format.sampleRate = kRate;
        format.bitsPerSample = bits;
        format.isFloat = bits == 32;
        return format;
    }
};

} // namespace

TEST_P(QuarvexDXStreaming, FloatOutputIsTheChainsSampleForSample) {
    const int channels = GetParam().channels;
    const std::vector<float> input = Signal(channels, 20500);
    std::vector<uint8_t> bytes(input.size() * sizeof(float));
    std::memcpy(bytes.data(), input.data(), bytes.size());
    const QuarvexHost::SGraphOutput played = Play(Format(32), bytes);
    const std::vector<float> expected = ChainOutput(channels, input);
    ASSERT_GE(expected.size(), input.size()) << "the tail follows the input";
    ASSERT_EQ(expected.size() * sizeof(float), played.samples.size());
    std::vector<float> output(expected.size());
    std::memcpy(output.data(), played.samples.data(), played.samples.size());
    size_t differences = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        differences += output[i] != expected[i];
    EXPECT_EQ(0u, differences) << "of " << expected.size();
    EXPECT_GT(*std::max_element(output.begin(), output.end()), 0.1f) << "the effect lets sound through";
    size_t changed = 0;
    for (size_t i = 0; i < input.size(); ++i)
        changed += output[i] != input[i];
    EXPECT_GT(changed, input.size() / 2) << "the bit depth reduction changes the sound";
}

TEST_P(QuarvexDXStreaming, AutomatedFloatOutputIsTheChainsSampleForSample) {
    const int channels = GetParam().channels;
    const std::vector<float> input = Signal(channels, 20500);
    std::vector<uint8_t> bytes(input.size() * sizeof(float));
    std::memcpy(bytes.data(), input.data(), bytes.size());
    const QuarvexHost::SGraphOutput played = Play(Format(32), bytes, true);
    const std::vector<float> expected = ChainOutput(channels, input, true);
    ASSERT_EQ(expected.size() * sizeof(float), played.samples.size());
    std::vector<float> output(expected.size());
    std::memcpy(output.data(), played.samples.data(), played.samples.size());
    size_t differences = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        differences += output[i] != expected[i];
    EXPECT_EQ(0u, differences) << "of " << expected.size();
    EXPECT_NE(ChainOutput(channels, input), expected) << "the envelope moves the mix";
}

TEST_P(QuarvexDXStreaming, SixteenBitOutputIsTheExactConversionOfTheChainsFloatOutput) {
    const int channels = GetParam().channels;
    const std::vector<float> signal = Signal(channels, 20500);
    std::vector<int16_t> input(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        input[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i], -1.0f, 1.0f) * 32767.0f));
    input[1] = -32768;
    std::vector<uint8_t> bytes(input.size() * 2);
    std::memcpy(bytes.data(), input.data(), bytes.size());
    const QuarvexHost::SGraphOutput played = Play(Format(16), bytes);

    std::vector<float> asFloat(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        asFloat[i] = static_cast<float>(input[i]) * kFrom16;
    const std::vector<float> expected = ChainOutput(channels, asFloat);
    ASSERT_EQ(expected.size() * 2, played.samples.size());
    size_t differences = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        int16_t sample;
        std::memcpy(&sample, played.samples.data() + 2 * i, 2);
        differences += sample != Converted<int16_t>(expected[i], WexelExt::DXPlugin::ESampleEncoding::Signed16);
    }
    EXPECT_EQ(0u, differences) << "of " << expected.size();
}

TEST_P(QuarvexDXStreaming, EightBitOutputIsTheExactConversionOfTheChainsFloatOutput) {
    const int channels = GetParam().channels;
    const std::vector<float> signal = Signal(channels, 20500);
    std::vector<uint8_t> input(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        input[i] = static_cast<uint8_t>(128 + std::lround(std::clamp(signal[i], -1.0f, 1.0f) * 127.0f));
    input[1] = 0;
    const QuarvexHost::SGraphOutput played = Play(Format(8), input);

    std::vector<float> asFloat(input.size());
    for (size_t i = 0; i < input.size(); ++i)
        asFloat[i] = static_cast<float>(input[i] - 128) * kFrom8;
    const std::vector<float> expected = ChainOutput(channels, asFloat);
    ASSERT_EQ(expected.size(), played.samples.size());
    size_t differences = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        differences +=
            played.samples[i] != Converted<uint8_t>(expected[i], WexelExt::DXPlugin::ESampleEncoding::Unsigned8);
    EXPECT_EQ(0u, differences) << "of " << expected.size();
}

// The meters' levels are for an editor, or a host that reads the "OUT:" parameters: with neither,
// the DLL leaves them at rest. A host that polls an "OUT:" parameter while it plays sees them move.
// The audio is the same either way.
TEST_P(QuarvexDXStreaming, MetersRestUnlessTheHostReadsOutputsAndTheAudioIsTheSame) {
    const int channels = GetParam().channels;
    const std::vector<float> input = Signal(channels, 20500);
    std::vector<uint8_t> bytes(input.size() * sizeof(float));
    std::memcpy(bytes.data(), input.data(), bytes.size());
    struct SRun {
        QuarvexHost::SGraphOutput output;
        int meters = 0;
        int metersAboveRest = 0;
    };
    const auto play = [&](bool hostReads) {
        SRun run;
        IBaseFilter *filter = NewFilter(GetParam());
        EXPECT_NE(nullptr, filter);
        if (!filter)
            return run;
        IDXCustomData *data = nullptr;
        IMediaParams *params = nullptr;
        IMediaParamInfo *info = nullptr;
        filter->QueryInterface(IID_IDXCustomData, reinterpret_cast<void **>(&data));
        filter->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params));
        filter->QueryInterface(IID_IMediaParamInfo, reinterpret_cast<void **>(&info));
        const int output = info ? ParamIndex(*info, L"OUT:Dyn Level") : -1;
        EXPECT_TRUE(data && params && output > 0);
        // A host that reads reads before the stream starts, as well as while it plays: however late
        // a busy machine starts the polling thread, the outputs have a reader from the first block.
        if (hostReads && params && output > 0) {
            MP_DATA value = 0.0f;
            params->GetParam(static_cast<DWORD>(output), &value);
        }
        std::atomic<bool> playing{true};
        std::thread host([&] {
            while (hostReads && playing && params) {
                MP_DATA value = 0.0f;
                params->GetParam(static_cast<DWORD>(output), &value);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        filter->AddRef();
        run.output = Run(filter, Format(32), bytes);
        playing = false;
        host.join();
        const Wexel::Audio::Plugin::COutputParams *levels =
            data ? data->GetGUIConnections()->GetSecondaryOutputParams() : nullptr;
        for (int i = 0; levels && i < levels->GetCount(); ++i) {
            const Wexel::DataModel::Objects::IConstCaptureParam &level = levels->GetAt(i);
            const std::string name = level.GetInfo().GetName();
            if (name.find("Peak Hold") == std::string::npos)
                continue;
            ++run.meters;
            run.metersAboveRest += level.GetValue() > level.GetInfo().GetMin();
        }
        for (IUnknown *held : {static_cast<IUnknown *>(data), static_cast<IUnknown *>(params),
                               static_cast<IUnknown *>(info), static_cast<IUnknown *>(filter)})
            if (held)
                held->Release();
        return run;
    };
    const SRun unread = play(false);
    const SRun read = play(true);
    EXPECT_EQ(unread.output.samples, read.output.samples);
    EXPECT_GE(unread.meters, 4 * channels);
    EXPECT_EQ(0, unread.metersAboveRest);
    EXPECT_GE(read.metersAboveRest, 2 * channels) << "at least the input and output meters show the signal";
}

// Every factory preset distorts a plucked string at -12 dBFS into a level a listener can use:
// within 12 dB of the input's, and never past full scale (the output limiter is on in each).
TEST_P(QuarvexDXStreaming, FactoryPresetsKeepTheLevelNearTheInputs) {
    const int channels = GetParam().channels;
    const int frames = kRate / 4;
    std::vector<float> input(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double string = 0;
        for (int k = 1; k <= 12; ++k)
            string += std::sin(kTwoPi * 110.0 * k * t) / k;
        for (int c = 0; c < channels; ++c)
            input[static_cast<size_t>(i) * channels + c] = static_cast<float>(0.15 * std::exp(-3.0 * t) * string);
    }
    const auto rms = [](const float *samples, size_t count) {
        double sum = 0;
        for (size_t k = 0; k < count; ++k)
            sum += static_cast<double>(samples[k]) * samples[k];
        return std::sqrt(sum / static_cast<double>(count));
    };
    const double inputLevel = rms(input.data(), input.size());
    std::vector<uint8_t> bytes(input.size() * sizeof(float));
    std::memcpy(bytes.data(), input.data(), bytes.size());

    const int count = PresetCount();
    ASSERT_GE(count, 5);
    for (int preset = 0; preset < count; ++preset) {
        const QuarvexHost::SGraphOutput played = PlayPreset(Format(32), bytes, preset);
        ASSERT_GE(played.samples.size(), bytes.size()) << preset;
        const float *out = reinterpret_cast<const float *>(played.samples.data());
        float peak = 0;
        for (size_t k = 0; k < input.size(); ++k)
            peak = std::max(peak, std::fabs(out[k]));
        const double gain = 20 * std::log10(rms(out, input.size()) / inputLevel);
        EXPECT_LE(peak, 1.0f) << preset;
        EXPECT_GT(gain, -12.0) << preset;
        EXPECT_LT(gain, 12.0) << preset;
    }
}

// Every factory preset on signals that stop (tones across the range and a plucked string, at -6 and
// -18 dBFS): the output stays below -1 dBFS, where the output limiter starts to shape it, both while
// a signal plays and in the tail after it (the equalisers ringing on through the drive), and no
// tail peaks above the loudest the preset plays at that level.
TEST_P(QuarvexDXStreaming, FactoryPresetTailsStayBelowWhatTheyPlay) {
    const int channels = GetParam().channels;
    const int playing = kRate * 3 / 10;
    const int frames = playing + kRate / 5;
    struct SSignal {
        double frequency; // 0: the plucked string
        double decibels;
    };
    const SSignal signals[] = {{110, -6},  {440, -6},  {1760, -6},  {3520, -6},  {0, -6},
                               {110, -18}, {440, -18}, {1760, -18}, {3520, -18}, {0, -18}};
    const auto make = [&](const SSignal &signal) {
        std::vector<float> input(static_cast<size_t>(frames) * channels, 0.0f);
        const double amplitude = std::pow(10.0, signal.decibels / 20);
        for (int i = 0; i < playing; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double value = 0;
            if (signal.frequency > 0) {
                value = std::sin(kTwoPi * signal.frequency * t);
            } else {
                for (int k = 1; k <= 12; ++k)
                    value += std::sin(kTwoPi * 110.0 * k * t) / k;
                value *= std::exp(-3.0 * t) / 2;
            }
            for (int c = 0; c < channels; ++c)
                input[static_cast<size_t>(i) * channels + c] = static_cast<float>(amplitude * value);
        }
        std::vector<uint8_t> bytes(input.size() * sizeof(float));
        std::memcpy(bytes.data(), input.data(), bytes.size());
        return bytes;
    };
    std::vector<std::vector<uint8_t>> inputs;
    for (const SSignal &signal : signals)
        inputs.push_back(make(signal));

    const int count = PresetCount();
    ASSERT_GE(count, 5);
    const float belowTheLimiter = static_cast<float>(std::pow(10.0, -1.0 / 20));
    for (int preset = 0; preset < count; ++preset) {
        float loudest[2] = {0, 0};
        float loudestTail[2] = {0, 0};
        for (size_t s = 0; s < inputs.size(); ++s) {
            const QuarvexHost::SGraphOutput played = PlayPreset(Format(32), inputs[s], preset);
            ASSERT_GE(played.samples.size(), inputs[s].size()) << preset;
            const float *out = reinterpret_cast<const float *>(played.samples.data());
            const size_t end = static_cast<size_t>(playing) * channels;
            const size_t all = played.samples.size() / sizeof(float);
            const float steady =
                *std::max_element(out, out + end, [](float a, float b) { return std::fabs(a) < std::fabs(b); });
            const float tail =
                *std::max_element(out + end, out + all, [](float a, float b) { return std::fabs(a) < std::fabs(b); });
            const int level = signals[s].decibels < -12 ? 1 : 0;
            loudest[level] = std::max(loudest[level], std::fabs(steady));
            loudestTail[level] = std::max(loudestTail[level], std::fabs(tail));
            EXPECT_LT(std::fabs(steady), belowTheLimiter)
                << "preset " << preset << ", " << signals[s].frequency << " Hz at " << signals[s].decibels << " dBFS";
            EXPECT_LT(std::fabs(tail), belowTheLimiter) << "preset " << preset << ", " << signals[s].frequency
                                                        << " Hz at " << signals[s].decibels << " dBFS, tail";
        }
        for (int level = 0; level < 2; ++level)
            EXPECT_LE(loudestTail[level], loudest[level]) << "preset " << preset << ", level " << level;
    }
}

// A file through the plug-in at its defaults as the host plays it (blocks of 1024 frames, its
// default): what comes out is the input sample for sample, then the effect's tail, silence. The tail
// lasts until 2 s (88,200 frames at 44.1 kHz) have passed since the end of the last block that held
// signal, in whole blocks: after an input that ends in sound, 86 blocks (88,064 frames; the 87th
// would end past the 2 s). The silence an input ends with counts toward the tail: a second of it
// leaves 43 blocks, 2 s leave none. Silence is a block whose every sample is at most 1e-10 in
// magnitude: such a block comes out as zeros, however far above the smallest float its samples
// are, while tiny samples in a block with signal pass unchanged.
TEST_P(QuarvexDXStreaming, AtItsDefaultsTheInputComesBackThenTheTailUntilTwoSecondsAfterTheLastSignal) {
    const int channels = GetParam().channels;
    const int hostBlock = 1024;
    struct SCase {
        const char *what;
        int soundFrames;
        int quietFrames;
        float quiet;
        int tailFrames;
    };
    const SCase cases[] = {
        {"sound", 20480, 0, 0.0f, 86 * hostBlock},
        {"a second of zeros", 0, kRate, 0.0f, 43 * hostBlock},
        {"sound, then a second of zeros", 20480, kRate, 0.0f, 43 * hostBlock},
        {"sound, then 2 s of zeros", 20480, 2 * kRate, 0.0f, 0},
        {"a second of samples at 1e-26", 0, kRate, 1e-26f, 43 * hostBlock},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        const int frames = c.soundFrames + c.quietFrames;
        std::vector<float> input(static_cast<size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            for (int ch = 0; ch < channels; ++ch) {
                float &sample = input[static_cast<size_t>(i) * channels + ch];
                if (i >= c.soundFrames)
                    sample = i % 2 ? c.quiet : -c.quiet;
                else if (i % 3 == 0)
                    sample = 1e-26f;
                else
                    sample = static_cast<float>(0.5 * std::sin(kTwoPi * (220.0 + 110.0 * ch) * t));
            }
        }
        std::vector<uint8_t> bytes(input.size() * sizeof(float));
        std::memcpy(bytes.data(), input.data(), bytes.size());
        IBaseFilter *filter = NewFilter(GetParam());
        ASSERT_NE(nullptr, filter);
        const QuarvexHost::SGraphOutput played = Run(filter, Format(32), bytes, hostBlock);

        const size_t count = played.samples.size() / sizeof(float);
        EXPECT_EQ(static_cast<size_t>(frames + c.tailFrames) * channels, count);
        std::vector<float> output(count);
        std::memcpy(output.data(), played.samples.data(), count * sizeof(float));
        const size_t sound = std::min(count, static_cast<size_t>(c.soundFrames) * channels);
        size_t changed = 0;
        for (size_t k = 0; k < sound; ++k)
            changed += std::memcmp(&output[k], &input[k], sizeof(float)) != 0;
        EXPECT_EQ(0u, changed) << "of " << sound << " samples of sound";
        size_t notZero = 0;
        for (size_t k = sound; k < count; ++k)
            notZero += output[k] != 0.0f;
        EXPECT_EQ(0u, notZero) << "of " << count - sound << " samples after the sound";
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, QuarvexDXStreaming, testing::ValuesIn(kBuilds),
                         [](const testing::TestParamInfo<SBuild> &info) {
                             return info.param.channels == 2 ? std::string("Stereo") : std::string("Mono");
                         });

} // namespace QuarvexDXStreamingTest
