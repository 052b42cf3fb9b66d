/*
 * Asks a plug-in filter what it says about itself and holds the answers against the rules of COM,
 * DirectShow and the media parameter interfaces. Each check works on a fresh instance from the
 * validation target, returns a failure at the first broken rule and otherwise passes with a
 * one-line summary. The checks share no state, so their order does not matter here, and none draws
 * on the random generator it is given. Three of them only call the instance's interfaces; the
 * latency measurement also runs audio through it in a graph.
 */
#include "QuarvexHost/InformationChecks.h"

#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/TestSignals.h"

#include <ocidl.h>
#include <vfwmsgs.h>

#include <cmath>
#include <cstring>
#include <set>

namespace QuarvexHost {

namespace {

const GUID kNoSuchInterface = {0x9c1f33a0, 0x5d2e, 0x4b7c, {0x8a, 0x41, 0x3e, 0x70, 0x11, 0x52, 0x66, 0x0d}};

struct SNamedInterface {
    const IID *id;
    const char *name;
};

const SNamedInterface kInterfaces[] = {
    {&IID_IBaseFilter, "IBaseFilter"},
    {&IID_IMediaFilter, "IMediaFilter"},
    {&IID_IPersist, "IPersist"},
    {&IID_IPersistStream, "IPersistStream"},
    {&IID_ISpecifyPropertyPages, "ISpecifyPropertyPages"},
    {&__uuidof(IMediaParams), "IMediaParams"},
    {&__uuidof(IMediaParamInfo), "IMediaParamInfo"},
};

std::string InfoText(const char *pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// "8-bit/16-bit/float, mono and stereo, 7 rates" of the formats accepted.
std::string DescribeFormats(const std::vector<SAudioFormat> &formats) {
    std::string text;
    // Only the bit depth of these three entries is compared. The outer loop fixes the order of the
    // text, and the break names a depth once however many rates it comes with: 16-bit at two rates
    // and float at one give "16-bit/float".
    for (const SAudioFormat &encoding : {SAudioFormat{1, 0, 8, false}, {1, 0, 16, false}, {1, 0, 32, true}}) {
        for (const SAudioFormat &format : formats) {
            if (format.bitsPerSample == encoding.bitsPerSample) {
                text += (text.empty() ? "" : "/") +
                        (format.isFloat ? std::string("float") : std::to_string(format.bitsPerSample) + "-bit");
                break;
            }
        }
    }
    std::set<int> channels;
    std::set<int> rates;
    for (const SAudioFormat &format : formats) {
        channels.insert(format.channels);
        rates.insert(format.sampleRate);
    }
    // Two different channel counts are taken as mono and stereo. An empty list would come out as
    // stereo, so Pins turns that case away before it asks for the text.
    text += channels.size() == 2 ? ", mono and stereo" : channels.count(1) ? ", mono" : ", stereo";
    return text + ", " + std::to_string(rates.size()) + " rates";
}

} // namespace

std::vector<SCheck> CInformationChecks::List() {
    return {{"identity", Identity}, {"pins", Pins}, {"parameters", Parameters}, {"latency-tail", LatencyAndTail}};
}

// By COM's identity rule, asking any interface of an object for IUnknown must give the same
// pointer, so the one got through IBaseFilter is the yardstick for the others. Interfaces the
// filter does not have are passed over; those it has are named in the report.
SCheckResult CInformationChecks::Identity(const CValidationTarget &target, CValidationRandom &) {
    std::string error;
    TFilter filter(target.Create(&error));
    if (!filter) {
        return SCheckResult::Fail(error);
    }
    CLSID clsid{};
    if (FAILED(filter->GetClassID(&clsid)) || !IsEqualGUID(clsid, target.Clsid())) {
        return SCheckResult::Fail("IBaseFilter::GetClassID gives " + ClsidText(clsid) + " for an instance of " +
                                  ClsidText(target.Clsid()));
    }
    IUnknown *identity = nullptr;
    filter->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity));
    // QueryInterface has already added a reference; this holder releases it on every return below
    // and keeps the object alive while pointers are compared.
    TReference<IUnknown> identityReference(identity);
    if (!identity) {
        return SCheckResult::Fail("QueryInterface(IUnknown) fails");
    }
    std::string answered;
    for (const SNamedInterface &entry : kInterfaces) {
        IUnknown *object = nullptr;
        if (FAILED(filter->QueryInterface(*entry.id, reinterpret_cast<void **>(&object))) || !object) {
            continue;
        }
        TReference<IUnknown> objectReference(object);
        IUnknown *again = nullptr;
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&again));
        TReference<IUnknown> againReference(again);
        if (again != identity) {
            return SCheckResult::Fail(std::string("QueryInterface(IUnknown) through ") + entry.name +
                                      " gives another object than through IBaseFilter");
        }
        answered += (answered.empty() ? "" : ", ") + std::string(entry.name);
    }
    // Starts as a non-null address, so that a filter which refuses but leaves the pointer
    // untouched is caught. The address is never read through.
    void *none = &error;
    if (filter->QueryInterface(kNoSuchInterface, &none) != E_NOINTERFACE || none) {
        return SCheckResult::Fail("QueryInterface of an unknown interface does not give E_NOINTERFACE and null");
    }
    IPersistStream *persist = nullptr;
    if (SUCCEEDED(filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void **>(&persist)))) {
        TReference<IPersistStream> persistReference(persist);
        CLSID saved{};
        if (FAILED(persist->GetClassID(&saved)) || !IsEqualGUID(saved, target.Clsid())) {
            return SCheckResult::Fail("IPersistStream::GetClassID gives " + ClsidText(saved));
        }
    }
    FILTER_INFO info{};
    if (FAILED(filter->QueryFilterInfo(&info))) {
        return SCheckResult::Fail("IBaseFilter::QueryFilterInfo fails");
    }
    // QueryFilterInfo adds a reference to the graph it reports, so it is released before the
    // failure is returned.
    if (info.pGraph) {
        info.pGraph->Release();
        return SCheckResult::Fail("a new instance says it is in a graph");
    }
    return SCheckResult::Pass(ClsidText(target.Clsid()) + ", one identity through " + answered);
}

// Walks the pins of an unconnected instance, testing each one by itself, and only afterwards
// judges their number and the formats the input takes. Index 0 of names and counts is the input,
// index 1 the output.
SCheckResult CInformationChecks::Pins(const CValidationTarget &target, CValidationRandom &) {
    std::string error;
    TFilter filter(target.Create(&error));
    if (!filter) {
        return SCheckResult::Fail(error);
    }
    IEnumPins *enumerator = nullptr;
    if (FAILED(filter->EnumPins(&enumerator)) || !enumerator) {
        return SCheckResult::Fail("IBaseFilter::EnumPins fails");
    }
    TReference<IEnumPins> enumeratorReference(enumerator);
    std::string names[2];
    int counts[2] = {0, 0};
    IPin *pin = nullptr;
    // Asks for one pin at a time, so the pointer for the number fetched may be null. Anything but
    // S_OK, such as S_FALSE at the end, stops the loop.
    while (enumerator->Next(1, &pin, nullptr) == S_OK) {
        TReference<IPin> pinReference(pin);
        PIN_INFO info{};
        PIN_DIRECTION direction;
        if (FAILED(pin->QueryPinInfo(&info)) || FAILED(pin->QueryDirection(&direction))) {
            return SCheckResult::Fail("a pin does not describe itself");
        }
        // QueryPinInfo adds a reference to the owning filter. The holder gives it back at the end
        // of the turn; otherwise the instance would never be destroyed.
        TReference<IBaseFilter> owner(info.pFilter);
        const std::string name = ToUtf8(info.achName);
        if (direction != info.dir) {
            return SCheckResult::Fail("pin \"" + name + "\" gives two directions");
        }
        if (owner.get() != filter.get()) {
            return SCheckResult::Fail("pin \"" + name + "\" names another filter as its own");
        }
        WCHAR *id = nullptr;
        if (FAILED(pin->QueryId(&id)) || !id) {
            return SCheckResult::Fail("pin \"" + name + "\" has no identifier (QueryId)");
        }
        CoTaskMemFree(id);
        // Set to the pin itself so that a pin which returns the right code without clearing the
        // pointer fails. No reference is taken, as it only serves as a non-null value.
        IPin *peer = pin;
        if (pin->ConnectedTo(&peer) != VFW_E_NOT_CONNECTED || peer) {
            return SCheckResult::Fail("pin \"" + name + "\" of a new instance is not VFW_E_NOT_CONNECTED");
        }
        ++counts[direction == PINDIR_INPUT ? 0 : 1];
        names[direction == PINDIR_INPUT ? 0 : 1] = name;
    }
    if (counts[0] != 1 || counts[1] != 1) {
        return SCheckResult::Fail(std::to_string(counts[0]) + " input and " + std::to_string(counts[1]) +
                                  " output pins (an effect has one of each)");
    }
    const std::vector<SAudioFormat> accepted = target.AcceptedFormats(filter.get());
    if (accepted.empty()) {
        return SCheckResult::Fail("the input pin accepts none of the formats of the processing check");
    }
    const size_t all = std::size(kValidationRates) * std::size(kValidationEncodings);
    return SCheckResult::Pass("input \"" + names[0] + "\", output \"" + names[1] + "\", " +
                              std::to_string(accepted.size()) + " of " + std::to_string(all) + " formats accepted (" +
                              DescribeFormats(accepted) + ")");
}

// Checks each entry of the parameter table by itself, then makes calls that the plug-in must
// refuse, and last asks for the time format. A plug-in without the media parameter interfaces is
// skipped, not failed.
SCheckResult CInformationChecks::Parameters(const CValidationTarget &target, CValidationRandom &) {
    std::string error;
    TFilter filter(target.Create(&error));
    CPluginParameters parameters;
    if (!filter || !parameters.Open(filter.get(), &error)) {
        return SCheckResult::Fail(error);
    }
    if (!parameters.HasMediaParams()) {
        return SCheckResult::Skip("no media parameters (IMediaParamInfo and IMediaParams)");
    }
    IMediaParamInfo *info = parameters.MediaParamInfo();
    IMediaParams *params = parameters.MediaParams();
    const DWORD count = static_cast<DWORD>(parameters.Infos().size());
    std::set<std::string> names;
    int types[4] = {0, 0, 0, 0};
    DWORD curves = 0;
    for (const SParameterInfo &entry : parameters.Infos()) {
        const std::string which = "parameter " + std::to_string(entry.index) + " \"" + entry.name + "\"";
        if (entry.name.empty()) {
            return SCheckResult::Fail(which + " has no name");
        }
        if (!names.insert(entry.name).second) {
            return SCheckResult::Fail(which + ": two parameters have this name");
        }
        if (entry.type == "unknown") {
            return SCheckResult::Fail(which + " is of no known type");
        }
        if (!std::isfinite(entry.minimum) || !std::isfinite(entry.maximum) || !(entry.minimum < entry.maximum)) {
            return SCheckResult::Fail(which + " has the range " + InfoText("%g", entry.minimum) + " .. " +
                                      InfoText("%g", entry.maximum));
        }
        // Written as a negated test so that a NaN, for which both comparisons are false, fails
        // too. The test of the current value below has the same form.
        if (!(entry.neutral >= entry.minimum && entry.neutral <= entry.maximum)) {
            return SCheckResult::Fail(which + " has its neutral value " + InfoText("%g", entry.neutral) +
                                      " outside its range");
        }
        if (!(entry.curves & MP_CURVE_JUMP)) {
            return SCheckResult::Fail(which + " does not take jumps (MP_CURVE_JUMP)");
        }
        double value = 0;
        if (!parameters.Get(entry.index, &value, &error)) {
            return SCheckResult::Fail(error);
        }
        if (!(value >= entry.minimum && value <= entry.maximum)) {
            return SCheckResult::Fail(which + " reads " + InfoText("%g", value) + ", outside its range");
        }
        WCHAR *text = nullptr;
        const HRESULT result = info->GetParamText(entry.index, &text);
        if (SUCCEEDED(result)) {
            // GetParamText gives several strings one after the other, each ended by a null, with
            // the name first, so reading up to the first null leaves just the name. The text is
            // allocated for the caller, hence the release on both ways out.
            if (!text || ToUtf8(text) != entry.name) {
                CoTaskMemFree(text);
                return SCheckResult::Fail(which + ": GetParamText does not begin with the name");
            }
            CoTaskMemFree(text);
        } else if (result != E_NOTIMPL) {
            return SCheckResult::Fail(which + ": GetParamText fails with " + DescribeResult(result));
        }
        ++types[entry.type == "bool" ? 0 : entry.type == "int" ? 1 : entry.type == "enum" ? 2 : 3];
        curves |= entry.curves;
    }
    MP_PARAMINFO record{};
    MP_DATA value = 0;
    // Indices start at 0, so the count is the first one past the end: with 5 parameters, 0 to 4
    // are valid and 5 is tried. One call that succeeds is enough to fail the check.
    if (SUCCEEDED(info->GetParamInfo(count, &record)) || SUCCEEDED(params->GetParam(count, &value)) ||
        SUCCEEDED(params->SetParam(count, 0))) {
        return SCheckResult::Fail("parameter " + std::to_string(count) + " past the last one is not refused");
    }
    // Without parameters, index 0 would be refused for being out of range and tell nothing about
    // the null pointer, hence the test of count.
    if (count > 0 && (SUCCEEDED(info->GetParamInfo(0, nullptr)) || SUCCEEDED(params->GetParam(0, nullptr)))) {
        return SCheckResult::Fail("a null record or value pointer is not refused");
    }
    DWORD formats = 0;
    GUID format{};
    MP_TIMEDATA data = 0;
    if (FAILED(info->GetNumTimeFormats(&formats)) || formats == 0 ||
        FAILED(info->GetCurrentTimeFormat(&format, &data)) || !IsEqualGUID(format, GUID_TIME_REFERENCE)) {
        return SCheckResult::Fail("the time format is not GUID_TIME_REFERENCE");
    }
    std::string curveNames;
    for (const DWORD curve : {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE, MP_CURVE_SINE}) {
        if (curves & curve) {
            curveNames += (curveNames.empty() ? "" : "/") + CurveName(curve);
        }
    }
    return SCheckResult::Pass(std::to_string(count) + " parameters (" + std::to_string(types[0]) + " bool, " +
                              std::to_string(types[1] + types[2]) + " int/enum, " + std::to_string(types[3]) +
                              " float), curves " + curveNames);
}

// Sends an impulse through the plug-in at its default settings. The frame of the largest output
// sample is the latency, and the distance from there to the last sample above the threshold is the
// tail. Neither figure is judged: the check fails only when there is no instance, no accepted
// format, or the run or its output check fails.
SCheckResult CInformationChecks::LatencyAndTail(const CValidationTarget &target, CValidationRandom &) {
    std::string error;
    TFilter filter(target.Create(&error));
    if (!filter) {
        return SCheckResult::Fail(error);
    }
    const std::vector<SAudioFormat> accepted = target.AcceptedFormats(filter.get());
    if (accepted.empty()) {
        return SCheckResult::Fail("the input pin accepts no format");
    }
    // Float at 44100 Hz is preferred, and the first accepted format is the fallback. Float
    // resolves levels around the 1e-5 threshold below, whereas a single step of 16-bit audio is
    // already about 3e-5.
    SAudioFormat format = accepted.front();
    for (const SAudioFormat &candidate : accepted) {
        if (candidate.isFloat && candidate.sampleRate == 44100) {
            format = candidate;
            break;
        }
    }
    const int64_t frames = target.Quick() ? format.sampleRate / 2 : format.sampleRate * 2;
    const std::vector<uint8_t> impulse = CTestSignals::Impulse(format, frames, 0, 0.5);
    SGraphOutput output;
    // The tail the effect renders after the end of stream is measured up to a minute.
    const int64_t tailLimit = 60 * static_cast<int64_t>(format.sampleRate);
    CGraphRunner runner(512, 120);
    runner.SetTailLimit(tailLimit);
    if (!runner.Run(filter.get(), format, impulse, &output, &error)) {
        return SCheckResult::Fail(error);
    }
    COutputCheck check(INFINITY);
    if (!check.Check(format, frames, output, &error)) {
        return SCheckResult::Fail("an impulse at the defaults: " + error);
    }
    const size_t size = static_cast<size_t>(format.bitsPerSample / 8);
    // -1 stands for not found. It stays when every sample decodes to zero, which keeps silence
    // apart from a response at frame 0.
    int64_t peakFrame = -1;
    int64_t lastFrame = -1;
    double peak = 0;
    // Steps through the interleaved samples of all channels, and the division by the block size
    // turns a byte offset into a frame. In 16-bit stereo, byte 6 is the second sample of frame 6 /
    // 4 = 1.
    for (size_t k = 0; k < output.samples.size(); k += size) {
        const double value = std::fabs(DecodeSample(output.samples.data() + k, format));
        const auto frame = static_cast<int64_t>(k / format.BlockAlign());
        // Strictly greater, so the earliest of several equal peaks gives the latency.
        if (value > peak) {
            peak = value;
            peakFrame = frame;
        }
        // 1e-5 of full scale is 20 * log10(1e-5) = -100 dB, the level named in the report.
        if (value > 1e-5) {
            lastFrame = frame;
        }
    }
    const int64_t rendered = check.TailFrames();
    // The plus sign marks a tail that reached the limit and may be longer still; at 44100 Hz the
    // limit is 2646000 frames.
    const std::string after = ", " + std::to_string(rendered) + (rendered >= tailLimit ? "+" : "") +
                              " frames rendered after the end of stream (" + format.Describe() + ")";
    if (peakFrame < 0) {
        return SCheckResult::Pass("no response to an impulse of -6 dBFS at the defaults" + after);
    }
    return SCheckResult::Pass("latency " + std::to_string(peakFrame) + " frames, tail " +
                              std::to_string(lastFrame - peakFrame) +
                              " frames above -100 dBFS (an impulse of -6 dBFS at the defaults)" + after);
}

} // namespace QuarvexHost
