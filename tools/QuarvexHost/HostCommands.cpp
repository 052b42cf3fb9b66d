/*
 * Turns a parsed command line into work on a DirectShow filter and ends with an exit code:
 * kExitUsage for a mistake in the command, kExitFailure for a run that went wrong. RunHost picks
 * one function per command; results go to the first stream, reasons for failure to the second.
 * Processing opens the input and the pending outputs, brings the plug-in up, applies state, preset
 * and settings in that order, plays the graph, and commits the files before it reports. Validation
 * runs once in this process, or repeatedly in processes of its own for a soak.
 */
#include "QuarvexHost/HostCommands.h"

#include "QuarvexHost/AcceptedFormats.h"
#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/EditorCommand.h"
#include "QuarvexHost/EditorLabels.h"
#include "QuarvexHost/EffectDescriptions.h"
#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/HostArguments.h"
#include "QuarvexHost/Interruption.h"
#include "QuarvexHost/MeteredInput.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/PluginPresets.h"
#include "QuarvexHost/PluginState.h"
#include "QuarvexHost/RegisteredPlugins.h"
#include "QuarvexHost/RoundProcess.h"
#include "QuarvexHost/UserFiles.h"
#include "QuarvexHost/ValidationTarget.h"
#include "QuarvexHost/Validator.h"
#include "QuarvexHost/WaveFileInput.h"

#include "Support/OutputFiles.h"
#include "Wave/WavWriter.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace QuarvexHost {

namespace {

// The pattern must hold exactly one conversion, for a double. Text beyond 63 characters is cut,
// not overrun: 1.5 with "%.3f s" gives "1.500 s".
std::string Format(const char *pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The plug-in named on the command line. A name or class identifier that leads to no registered
// filter is the command line's mistake (exit code 2), a filter that fails to come up the run's (1).
TFilter CreatePlugin(const std::string &plugin, std::string *error, int *code) {
    // Starts as false, so a failure that the locator does not put down to the name counts as the
    // run's.
    bool unknown = false;
    TFilter filter(CPluginLocator::Create(plugin, error, &unknown));
    *code = unknown ? kExitUsage : kExitFailure;
    // The code is written on every call, success included, so callers look at it only when the
    // filter is null.
    return filter;
}

// Whether the validator's plug-in has the limiter's switch; false with the reason.
bool HasLimiter(const CValidationTarget &target, std::string *error) {
    // A trial instance, apart from those the checks use. The parameters are declared after the
    // filter and so are destroyed before it.
    TFilter filter(target.Create(error));
    CPluginParameters parameters;
    if (!filter || !parameters.Open(filter.get(), error)) {
        return false;
    }
    // The test is to switch the limiter on; the setting stays with this instance, which ends here.
    return target.SetLimiterOn(parameters, error);
}

std::string DescribeLevels(const SLevels &levels) {
    // Non-finite samples lead the text, so that figures taken over the remaining samples are not
    // read as the level of the whole output.
    if (levels.nonFinite > 0) {
        return "NOT FINITE: " + std::to_string(levels.nonFinite) +
               " samples are NaN or infinite; over the others, peak " + Format("%.6f", levels.peak) + " (" +
               DecibelsText(levels.peak) + "), RMS " + Format("%.6f", levels.rms) + " (" + DecibelsText(levels.rms) +
               ")";
    }
    return "peak " + Format("%.6f", levels.peak) + " (" + DecibelsText(levels.peak) + "), RMS " +
           Format("%.6f", levels.rms) + " (" + DecibelsText(levels.rms) + ")";
}

// Every COM reference handed out here is given back: the enumerators, each pin, and the filter
// inside each pin's info. One left over would keep the plug-in alive after its owner lets go.
void ListPins(IBaseFilter *filter, std::ostream &out) {
    IEnumPins *pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)) || !pins) {
        out << "pins: none listed\n";
        return;
    }
    out << "pins:\n";
    IPin *pin = nullptr;
    // The comparison is with S_OK because the end of the list comes as S_FALSE, which SUCCEEDED
    // would take for another pin.
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        // Zeroed, so that a query that fails without writing leaves a null filter and an empty
        // name.
        PIN_INFO info{};
        pin->QueryPinInfo(&info);
        // QueryPinInfo adds a reference to the filter it reports; the caller has to release it.
        if (info.pFilter) {
            info.pFilter->Release();
        }
        out << "  " << (info.dir == PINDIR_INPUT ? "input " : "output") << " \"" << ToUtf8(info.achName) << "\"\n";
        IEnumMediaTypes *types = nullptr;
        if (SUCCEEDED(pin->EnumMediaTypes(&types)) && types) {
            AM_MEDIA_TYPE *type = nullptr;
            while (types->Next(1, &type, nullptr) == S_OK) {
                SAudioFormat format;
                std::string reason;
                out << "    offers "
                    << (ReadAudioFormat(*type, &format, &reason) ? format.Describe() : "a type (" + reason + ")")
                    << "\n";
                // The enumerator allocates each type for the caller, who has to free the structure
                // together with its format block.
                DirectShowBase::DeleteMediaType(type);
            }
            types->Release();
        }
        if (info.dir == PINDIR_INPUT) {
            ListAcceptedFormats(pin, out);
        }
        pin->Release();
    }
    pins->Release();
}

// The DirectX plug-ins registered in this prefix: what any command takes to name one, and the DLL
// each name leads to (which checkout's build, when several register the same plug-in).
int ListRegistered(std::ostream &out) {
    const std::vector<SRegisteredPlugin> plugins = RegisteredPlugins();
    // An empty list is a valid answer to the question, so the exit code is still success.
    if (plugins.empty()) {
        out << "no DirectX plug-ins are registered here (scripts/run.sh registers the project's)\n";
        return kExitSuccess;
    }
    out << "registered DirectX plug-ins (name, class identifier, DLL):\n";
    for (const SRegisteredPlugin &plugin : plugins) {
        out << "  \"" << plugin.name << "\"  " << plugin.clsid << "  "
            << (plugin.module.empty() ? "(no DLL registered)" : plugin.module) << "\n";
    }
    return kExitSuccess;
}

// The registration of the plug-in a command names (by its name in any case, or its class
// identifier); null when it is not among the registered DirectX plug-ins.
std::optional<SRegisteredPlugin> FindRegistered(const std::string &plugin) {
    // The name goes through the locator to a class identifier and then to text, so a plug-in given
    // by name or by identifier is matched in the same way against the registrations.
    CLSID clsid;
    std::string error;
    wchar_t text[64];
    // StringFromGUID2 writes 38 characters and a terminator, well within 64, and returns 0 if the
    // buffer were too small.
    if (!CPluginLocator::Find(plugin, &clsid, &error) || !StringFromGUID2(clsid, text, 64)) {
        return std::nullopt;
    }
    const std::string wanted = ToUtf8(text);
    for (const SRegisteredPlugin &registered : RegisteredPlugins()) {
        // The lengths are compared first because std::equal, given only the start of the second
        // text, reads as many characters there as the first one has. A shorter identifier would be
        // read past its end.
        if (registered.clsid.size() == wanted.size() &&
            std::equal(wanted.begin(), wanted.end(), registered.clsid.begin(), [](char a, char b) {
                // Hexadecimal digits may differ in case between the two texts. The cast matters
                // because toupper is undefined for negative char values.
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            })) {
            // Returned as a copy, which stays valid once the list walked here is gone.
            return registered;
        }
    }
    return std::nullopt;
}

int List(const SHostArguments &arguments, std::ostream &out, std::ostream &errors) {
    if (arguments.plugin.empty()) {
        return ListRegistered(out);
    }
    std::string error;
    int code = kExitFailure;
    TFilter filter(CreatePlugin(arguments.plugin, &error, &code));
    CPluginParameters parameters;
    if (!filter || !parameters.Open(filter.get(), &error)) {
        errors << "QuarvexHost: " << error << "\n";
        // The code describes the creation alone; once there is a filter, what failed is opening
        // its parameters, and that is the run's failure.
        return filter ? kExitFailure : code;
    }
    // The registration is a bonus: it supplies the name as registered and the DLL to read labels
    // from. Without it the command line's own text is printed and the editor column is left out.
    const std::optional<SRegisteredPlugin> registered = FindRegistered(arguments.plugin);
    out << "plug-in " << (registered && !registered->name.empty() ? registered->name : arguments.plugin) << "\n";
    if (!parameters.HasMediaParams()) {
        out << "parameters: none (no IMediaParamInfo)\n";
    } else {
        // IMediaParamInfo gives ranges of positions, which say little: this project's effect shows
        // what its positions stand for, any other plug-in its own range and unit.
        const std::vector<std::string> own = DescribeOwnValues(parameters.Infos());
        // Where the plug-in's factory skin shows each parameter, for a plug-in whose DLL has the list.
        const std::map<size_t, std::string> labels =
            registered ? ReadEditorLabels(registered->module) : std::map<size_t, std::string>();
        out << "parameters: " << parameters.Infos().size()
            << " (a host sets positions from min to max; OUT: marks the values a plug-in publishes, which\n"
               "no host sets"
            << (labels.empty() ? "" : "; in the editor: the control's section and label in the factory skin") << ")\n";
        out << "  index  name                             " << (labels.empty() ? "" : "in the editor                ")
            << "type   min  max  neutral  "
            << (own.empty() ? "unit" : "what positions stand for: 0 .. 0.5 .. 1, or each value (position)") << "\n";
        for (const SParameterInfo &info : parameters.Infos()) {
            // The editor's column, when there is one: the label, or "-" for a parameter it does not show.
            std::string label;
            // The text is padded to 29 characters but keeps at least two spaces after a longer
            // label: 4 characters become 29, 40 become 42.
            if (!labels.empty()) {
                const auto found = labels.find(info.index);
                label = found == labels.end() ? "-" : found->second;
                label.resize(std::max<size_t>(label.size() + 2, 29), ' ');
            }
            char line[320];
            // The %-31s width is a minimum, so a longer name shifts its row instead of being cut;
            // only the buffer's 319 characters limit the line.
            std::snprintf(line, sizeof line, "  %5lu  %-31s  %s%-5s  %-3.3g  %-3.3g  %-7.3g  ",
                          static_cast<unsigned long>(info.index), info.name.c_str(), label.c_str(), info.type.c_str(),
                          info.minimum, info.maximum, info.neutral);
            // The last column is streamed past the buffer, so a long description stays whole. A
            // non-empty list of descriptions is looked up by the parameter's index and has to
            // reach the highest index listed.
            out << line << (own.empty() ? info.unit : own[info.index]) << "\n";
        }
    }
    ListPins(filter.get(), out);
    return kExitSuccess;
}

int Presets(const SHostArguments &arguments, std::ostream &out, std::ostream &errors) {
    std::string error;
    int code = kExitFailure;
    TFilter filter(CreatePlugin(arguments.plugin, &error, &code));
    CPluginPresets presets;
    if (!filter || !presets.Open(filter.get(), &error)) {
        errors << "QuarvexHost: " << error << "\n";
        return filter ? kExitFailure : code;
    }
    out << "presets of " << arguments.plugin << ": " << presets.Names().size() << "\n";
    for (size_t k = 0; k < presets.Names().size(); ++k) {
        // Large enough for any 32-bit number: ten digits, four spaces and the terminator make 15
        // characters.
        char index[16];
        std::snprintf(index, sizeof index, "  %3u  ", static_cast<unsigned>(k));
        out << index << presets.Names()[k] << "\n";
    }
    return kExitSuccess;
}

// The output as the renderer hands it over: written into its file block by block, its levels
// measured over the whole and over the input's length. The renderer's thread adds; the caller
// finishes once the graph has stopped.
class CWaveOutput {
public:
    // Keeps a reference to the pending file, which therefore has to outlive this object.
    CWaveOutput(CPendingFile &file, int64_t inputFrames) : m_file(file), m_inputFrames(inputFrames) {}

    // The first block fixes the format, and the format passed with later blocks is not looked at.
    // Each block should hold whole frames, as the frame count drops a remainder. False means the
    // block was not taken, with the reason in Error.
    bool Add(const SAudioFormat &format, const uint8_t *bytes, size_t size) {
        if (!m_levels && !Open(format)) {
            return false;
        }
        const auto align = static_cast<size_t>(m_format.BlockAlign());
        // The bytes still missing to the input's length. With 1500 input frames, 4-byte frames and
        // blocks of 1024, the first block has 6000 to go and is metered whole; the second has 476
        // frames, 1904 bytes, to go and is split there. The floor of 0 keeps a passed end from
        // turning into a huge unsigned size.
        const size_t head = static_cast<size_t>(std::max<int64_t>(0, m_inputFrames - m_frames)) * align;
        if (!m_head && head <= size) {
            // One meter goes over the whole: as it passes the input's length, its figures so far
            // are those over the input.
            m_levels->Add(bytes, head);
            // A copy of the meter, which later blocks no longer change. Having it set also keeps
            // the split from happening again, since the distance stays 0 from here on.
            m_head = m_levels;
            m_levels->Add(bytes + head, size - head);
        } else {
            m_levels->Add(bytes, size);
        }
        m_frames += static_cast<int64_t>(size / align);
        // The bytes are written as they came, without conversion, so they must already be in the
        // encoding that the writer was opened with.
        if (!m_writer.WriteRaw(bytes, static_cast<int64_t>(size / align))) {
            m_error = "cannot write " + m_file.Path() + ": " + Cause();
            return false;
        }
        return true;
    }
    // Completes the file; one that received no audio is written in the format given.
    bool Finish(const SAudioFormat &format, std::string *error) {
        // The file is opened here only if no block did so. Closing comes last, and when it is the
        // step that failed there is no stored error yet, so the reason is put together on the
        // spot.
        if ((!m_levels && !Open(format)) || !m_writer.Close()) {
            *error = m_error.empty() ? "cannot write " + m_file.Path() + ": " + Cause() : m_error;
            return false;
        }
        return true;
    }
    // Empty unless a block could not be written.
    const std::string &Error() const { return m_error; }
    const SAudioFormat &Format() const { return m_format; }
    int64_t Frames() const { return m_frames; }
    // Needs the meter, so it may be called only after a first block or after Finish has succeeded.
    SLevels Levels() const { return m_levels->Levels(); }
    // An output that ended before the input's length has no separate figure, and its whole stands
    // in.
    SLevels LevelsOverTheInput() const { return m_head ? m_head->Levels() : m_levels->Levels(); }

private:
    // Why the writer failed: the file's own reason when a write to it failed (a full disk), else
    // the writer's.
    std::string Cause() const { return m_file.WriteFailure().empty() ? m_writer.GetError() : m_file.WriteFailure(); }
    bool Open(const SAudioFormat &format) {
        using TFormat = Wave::CWavWriter::TFormat;
        // Has to match the sample layout of the blocks: float is taken as 32-bit, and integers
        // that are not 8-bit are taken as 16-bit.
        const TFormat encoding = format.isFloat              ? TFormat::kFloat32
                                 : format.bitsPerSample == 8 ? TFormat::kPCM8
                                                             : TFormat::kPCM16;
        m_format = format;
        m_levels.emplace(format);
        if (!m_writer.Open(m_file.Stream(), format.channels, format.sampleRate, encoding)) {
            m_error = "cannot write " + m_file.Path() + ": " + Cause();
            return false;
        }
        return true;
    }

    CPendingFile &m_file;
    // In frames, and compared directly with the frames of output, whatever the output's sample
    // rate.
    int64_t m_inputFrames;
    Wave::CWavWriter m_writer;
    SAudioFormat m_format;
    // Empty until a format is known; being set also marks that Open has been called.
    std::optional<CLevelMeter> m_levels;
    // The levels over the input's length, once the output has reached it.
    std::optional<CLevelMeter> m_head;
    int64_t m_frames = 0;
    std::string m_error;
};

// The rate must not be 0. 66150 frames at 44100 give "1.500 s".
std::string Seconds(double frames, double rate) {
    return Format("%.3f s", frames / rate);
}

// The --param and --envelope settings, checked before any is made: a parameter the plug-in does not
// have or cannot take, a value outside its range or an unknown curve is the command line's mistake
// (exit code 2 in code); the plug-in refusing a setting fails the run (1).
bool ApplySettings(const SHostArguments &arguments, CPluginParameters &parameters, std::ostream &out,
                   std::string *error, int *code) {
    *code = kExitUsage;
    // Asked only when there is something to set, so a plug-in without media parameters can still
    // process a file.
    if ((!arguments.params.empty() || !arguments.envelopes.empty()) && !parameters.HasMediaParams()) {
        *error = "the plug-in has no media parameters (IMediaParams) to set";
        return false;
    }
    // Filled in the order of the settings, so entry k belongs to setting k in the second pass and
    // no name is looked up twice.
    std::vector<DWORD> paramIndices;
    for (const SParamSetting &setting : arguments.params) {
        DWORD index = 0;
        if (!parameters.Find(setting.parameter, &index, error) ||
            !parameters.CheckSettable(index, setting.value, error)) {
            return false;
        }
        paramIndices.push_back(index);
    }
    std::vector<DWORD> envelopeIndices;
    std::vector<DWORD> curves;
    for (const SEnvelopeSetting &setting : arguments.envelopes) {
        DWORD index = 0;
        DWORD curve = 0;
        if (!ParseCurve(setting.curve, &curve)) {
            *error = "unknown envelope curve \"" + setting.curve + "\" (jump, linear, square, invsquare, sine)";
            return false;
        }
        // Both ends of the segment have to be values the parameter can take, not just the one it
        // starts from.
        if (!parameters.Find(setting.parameter, &index, error) ||
            !parameters.CheckSettable(index, setting.startValue, error) ||
            !parameters.CheckSettable(index, setting.endValue, error)) {
            return false;
        }
        envelopeIndices.push_back(index);
        curves.push_back(curve);
    }
    *code = kExitFailure;
    // From here on the plug-in changes. Settings are made in command-line order, so of two for one
    // parameter the later comes last. A refusal midway leaves the earlier ones made, which the
    // caller answers by giving up the run.
    for (size_t k = 0; k < arguments.params.size(); ++k) {
        const DWORD index = paramIndices[k];
        if (!parameters.Set(index, arguments.params[k].value, error)) {
            return false;
        }
        out << "set " << parameters.Infos()[index].name << " (" << index << ") to "
            << Format("%.6g", arguments.params[k].value) << "\n";
    }
    for (size_t k = 0; k < arguments.envelopes.size(); ++k) {
        const SEnvelopeSetting &setting = arguments.envelopes[k];
        const DWORD index = envelopeIndices[k];
        MP_ENVELOPE_SEGMENT segment{};
        // DirectShow counts time in units of 100 ns, ten million to the second: 0.25 s becomes
        // 2500000. Rounding keeps a product that falls just short of a whole unit from losing it.
        segment.rtStart = std::llround(setting.startSeconds * 1e7);
        segment.rtEnd = std::llround(setting.endSeconds * 1e7);
        // The segment holds single-precision values, so the double from the command line is
        // narrowed here.
        segment.valStart = static_cast<MP_DATA>(setting.startValue);
        segment.valEnd = static_cast<MP_DATA>(setting.endValue);
        segment.iCurve = static_cast<MP_CURVE_TYPE>(curves[k]);
        segment.flags = 0; // a standard segment, from its own start value
        if (!parameters.AddEnvelope(index, segment, error)) {
            return false;
        }
        out << "envelope on " << parameters.Infos()[index].name << " (" << index
            << "): " << Format("%.6g", setting.startValue) << " at " << Format("%.6g s", setting.startSeconds) << " to "
            << Format("%.6g", setting.endValue) << " at " << Format("%.6g s", setting.endSeconds) << ", "
            << CurveName(curves[k]) << "\n";
    }
    return true;
}

int Process(const SHostArguments &arguments, std::ostream &out, std::ostream &errors) {
    std::string error;
    // Holds the error by reference, so it prints the reason that stands at the time of the call,
    // not at its definition.
    auto fail = [&errors, &error](int code) {
        errors << "QuarvexHost: " << error << "\n";
        return code;
    };
    // Comes before any file is opened, as an output that is also an input would replace what the
    // run reads.
    if (!CheckFileRoles(arguments, &error)) {
        return fail(kExitUsage);
    }
    // The state's path is included only when one is to be saved, so no empty path is handed over.
    SetRunOutputs(arguments.saveState.empty() ? std::vector<std::string>{arguments.output}
                                              : std::vector<std::string>{arguments.output, arguments.saveState});
    CWaveFileInput file;
    bool unsupported = false;
    if (!file.Open(arguments.input, &error, &unsupported)) {
        // A file of a kind the host does not take is a wrong choice on the command line; one that
        // cannot be read is a failure of the run.
        return fail(unsupported ? kExitUsage : kExitFailure);
    }
    const SAudioFormat &format = file.Format();
    // The graph's reading measures the input's levels on the way.
    const CMeteredInput input(file, format);
    // Every output proves it can be written before the run, and appears only once all of them are.
    CPendingFile outputFile;
    CPendingFile stateFile;
    if (!outputFile.Open(arguments.output, &error) ||
        (!arguments.saveState.empty() && !stateFile.Open(arguments.saveState, &error))) {
        return fail(kExitFailure);
    }
    int code = kExitFailure;
    TFilter filter(CreatePlugin(arguments.plugin, &error, &code));
    CPluginParameters parameters;
    if (!filter || !parameters.Open(filter.get(), &error)) {
        return fail(filter ? kExitFailure : code);
    }
    // Settled before state, preset or settings touch the plug-in. An input it does not take is a
    // mismatch of two arguments, hence the usage code.
    if (!CheckAccepted(filter.get(), arguments.plugin, arguments.input, format, &error)) {
        return fail(kExitUsage);
    }
    // State, preset and single settings can touch the same parameters, so the broadest comes first
    // and the most specific has the last word.
    if (!arguments.loadState.empty()) {
        if (!CPluginState::Load(filter.get(), arguments.loadState, &error)) {
            return fail(kExitFailure);
        }
        out << "state loaded from " << arguments.loadState << "\n";
    }
    if (!arguments.preset.empty()) {
        CPluginPresets presets;
        if (!presets.Open(filter.get(), &error)) {
            return fail(kExitFailure);
        }
        // Asked separately from applying, so that an unknown preset gives exit code 2 and a
        // plug-in that fails to take a known one gives 1.
        if (!presets.Has(arguments.preset, &error)) {
            return fail(kExitUsage);
        }
        if (!presets.Apply(arguments.preset, &error)) {
            return fail(kExitFailure);
        }
        out << "preset \"" << arguments.preset << "\" applied\n";
    }
    if (!ApplySettings(arguments, parameters, out, &error, &code)) {
        return fail(code);
    }
    // The input is read and the output written block by block as the graph plays: a copy of the
    // whole audio in fresh memory would cost more than the effect on it.
    CWaveOutput wave(outputFile, input.Frames());
    SGraphOutput output;
    const CGraphRunner runner(arguments.framesPerBlock, arguments.timeoutSeconds);
    // The callback refers to the local output object, which has to exist until the run returns.
    // Its false tells the runner only that a block failed, not why.
    const bool ran = runner.Run(
        filter.get(), format, input,
        [&wave](const SAudioFormat &type, const uint8_t *bytes, size_t size) { return wave.Add(type, bytes, size); },
        &output, &error);
    // The writer's own reason, such as a full disk, replaces whatever the runner made of the
    // refused block.
    if (!wave.Error().empty()) {
        error = wave.Error();
    }
    // The order counts: the file is completed only after a run without a write error. The format
    // passed matters only if no audio arrived, so that even an empty file gets a proper header.
    if (!ran || !wave.Error().empty() || !wave.Finish(output.format, &error)) {
        return fail(kExitFailure);
    }
    std::vector<uint8_t> bytes;
    // The state is taken from the same instance after the run, so it holds what the plug-in has
    // then, including anything that playing changed.
    if (!arguments.saveState.empty() &&
        (!CPluginState::Save(filter.get(), &bytes, &error) || !stateFile.Write(bytes, &error))) {
        return fail(kExitFailure);
    }
    {
        // One object takes both commits, the audio first. Its scope closes before the report, so
        // the messages below speak of files already in place.
        COutputsReplacement replacement;
        if (!replacement.Commit(outputFile, &error) ||
            (!arguments.saveState.empty() && !replacement.Commit(stateFile, &error))) {
            return fail(kExitFailure);
        }
    }
    if (!arguments.saveState.empty()) {
        out << "state saved to " << arguments.saveState << "\n";
    }
    SLevels inputLevels;
    if (!input.MeasureLevels(&inputLevels)) {
        error = "cannot read " + arguments.input + ": " + LastErrorText();
        return fail(kExitFailure);
    }
    const double inFrames = static_cast<double>(input.Frames());
    const double outFrames = static_cast<double>(wave.Frames());
    out << "in:  " << arguments.input << ", " << format.Describe() << ", " << static_cast<long long>(inFrames)
        << " frames (" << Seconds(inFrames, format.sampleRate) << "), " << DescribeLevels(inputLevels) << "\n";
    out << "out: " << arguments.output << ", " << output.format.Describe() << ", " << static_cast<long long>(outFrames)
        << " frames (" << Seconds(outFrames, output.format.sampleRate) << "), " << DescribeLevels(wave.Levels())
        << "\n";
    // An effect's tail runs on past the input's end: the levels over the input's length as well.
    const bool tail = outFrames > inFrames && output.format.sampleRate == format.sampleRate;
    // Frame counts compare only at equal rates: 1.5 s are 66150 frames at 44100 but 72000 at
    // 48000, which would pass for a tail. With different rates only the total is printed.
    if (tail) {
        out << "out over the input's " << static_cast<long long>(inFrames)
            << " frames: " << DescribeLevels(wave.LevelsOverTheInput()) << "\n";
    }
    // The multiple of real time counts the audio that came out, the tail included, which the run
    // spent time on as well: the input's length alone would flatter a long tail and wrong a short file.
    const double outSeconds = outFrames / output.format.sampleRate;
    out << "processed " << Seconds(outFrames, output.format.sampleRate) << " of audio";
    if (tail) {
        out << " (the input's " << Seconds(inFrames, format.sampleRate) << " and "
            << Seconds(outFrames - inFrames, format.sampleRate) << " of the effect's tail)";
    }
    // An input of 3 s with a tail of 1 s, done in 0.5 s, counts as 8.0 times real time, not 6.0. A
    // measured time of 0 is caught before the division.
    out << " in " << Format("%.1f ms", output.seconds * 1000) << " with blocks of " << arguments.framesPerBlock
        << " frames: "
        << (output.seconds > 0 ? Format("%.1f", outSeconds / output.seconds) + " times real time" : "instantly")
        << "\n";
    return kExitSuccess;
}

// Times each creation and release of the plug-in; the first one loads its DLL.
int Create(const SHostArguments &arguments, std::ostream &out, std::ostream &errors) {
    std::vector<double> milliseconds;
    for (int k = 0; k < arguments.instances; ++k) {
        std::string error;
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        int code = kExitFailure;
        TFilter filter(CreatePlugin(arguments.plugin, &error, &code));
        // The clock stops while the instance still exists; it goes at the end of the pass, so each
        // figure covers the creation alone.
        QueryPerformanceCounter(&end);
        // The first failure ends the command, and the times taken so far are not printed.
        if (!filter) {
            errors << "QuarvexHost: " << error << "\n";
            return code;
        }
        // Ticks to milliseconds: 25000 ticks at 10 MHz are 2.5 ms.
        milliseconds.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                               static_cast<double>(frequency.QuadPart));
    }
    // Relies on at least one instance: both the first figure and the range after it need an
    // element.
    out << "created " << arguments.plugin << " " << milliseconds.size() << " times: first "
        << Format("%.2f ms", milliseconds[0]);
    std::vector<double> others(milliseconds.begin() + 1, milliseconds.end());
    if (!others.empty()) {
        std::sort(others.begin(), others.end());
        // Of 19 sorted times, index 9 is the exact middle; of an even count such as 4, index 2
        // takes the upper of the two middle ones.
        out << ", then median " << Format("%.2f ms", others[others.size() / 2]) << ", fastest "
            << Format("%.2f ms", others.front());
    }
    out << "\n";
    return kExitSuccess;
}

int Validate(const SHostArguments &arguments, std::ostream &out, std::ostream &errors) {
    std::vector<SCheck> checks = CValidator::Checks();
    // A check left out stays in the list with its work replaced by a skip result, so the validator
    // still meets it under its name. An unknown name ends the command before the plug-in is even
    // looked up.
    for (const std::string &name : arguments.skippedChecks) {
        const auto found =
            std::find_if(checks.begin(), checks.end(), [&name](const SCheck &check) { return check.name == name; });
        if (found == checks.end()) {
            errors << "QuarvexHost: validate has no check \"" << name << "\"\n";
            return kExitUsage;
        }
        found->run = [](const CValidationTarget &, CValidationRandom &) {
            return SCheckResult::Skip("left out on the command line");
        };
    }
    std::string error;
    CLSID clsid{};
    bool unknown = false;
    // Only resolves the identifier and makes no instance. The identifier also names the plug-in to
    // each round of a soak.
    if (!CPluginLocator::Find(arguments.plugin, &clsid, &error, &unknown)) {
        errors << "QuarvexHost: " << error << "\n";
        return unknown ? kExitUsage : kExitFailure;
    }
    // Printed in the heading either way, so a run with a seed from the clock can be repeated by
    // passing that seed.
    const uint64_t seed = arguments.seedGiven
                              ? arguments.seed
                              : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const CValidationTarget target(arguments.plugin, clsid, arguments.quick, arguments.headroomDecibels,
                                   arguments.limiter);
    // Tried once up front, so a switch the plug-in lacks ends the command with the usage code
    // instead of surfacing inside the checks.
    if (!arguments.limiter.empty() && !HasLimiter(target, &error)) {
        errors << "QuarvexHost: " << error << "\n";
        return kExitUsage;
    }
    out << "validate " << arguments.plugin << " " << ClsidText(clsid) << ", seed " << seed << ", "
        << (arguments.quick ? "quick" : "full") << " size";
    if (arguments.headroomDecibels > 0) {
        out << ", headroom " << arguments.headroomDecibels << " dB";
    }
    if (!arguments.limiter.empty()) {
        out << ", limiter \"" << arguments.limiter << "\"";
    }
    if (arguments.soakMinutes > 0) {
        out << ", soak of " << arguments.soakMinutes << " min";
    }
    out << "\n";
    // Puts the heading out at once, so the seed is on record even if a check takes the process
    // down.
    out.flush();
    CValidator validator(out, target, checks);
    if (arguments.soakMinutes <= 0) {
        return validator.RunOnce(seed) ? kExitSuccess : kExitFailure;
    }
    // Each round is this program validating once with the round's seed, in a process of its own.
    std::string round = "validate " + ClsidText(clsid) + (arguments.quick ? " --quick" : "");
    if (arguments.headroomDecibels > 0) {
        // 17 significant digits let the round read back exactly the same double, where the default
        // of six could change it.
        round += " --headroom " + Format("%.17g", arguments.headroomDecibels);
    }
    if (!arguments.limiter.empty()) {
        // The switch's name is free text and may hold spaces, so it is prepared as a single
        // argument.
        round += " --limiter " + CRoundProcess::Argument(arguments.limiter);
    }
    for (const std::string &name : arguments.skippedChecks) {
        // Can go in as it is, since each name has matched one of the validator's checks above.
        round += " --skip " + name;
    }
    const std::string program = CRoundProcess::OwnProgram();
    // Lies above a single check's timeout, so a stuck check can reach its own limit before the
    // whole round is given up.
    const double silence = CValidator::CheckTimeout(arguments.quick) + 120;
    // The soak supplies each round's seed, and the round repeats the options above with it. The
    // references captured here are used only while the soak runs.
    const bool passed = validator.Soak(seed, arguments.soakMinutes, [&](uint64_t roundSeed, const auto &line) {
        return CRoundProcess(program, round + " --seed " + std::to_string(roundSeed)).Run(line, silence);
    });
    return passed ? kExitSuccess : kExitFailure;
}

} // namespace

// Names are checked first, then pairs of files, and the first problem found is the one reported.
// Roles without a path take no part in the pairs.
bool CheckFileRoles(const SHostArguments &arguments, std::string *error) {
    // Refers to the paths in the arguments without copying them, so it is good only within this
    // call.
    struct SRole {
        const char *role;
        const std::string &path;
        bool output;
    };
    const SRole roles[] = {
        {"the input", arguments.input, false},    {"the state to load", arguments.loadState, false},
        {"the output", arguments.output, true},   {"the state to save", arguments.saveState, true},
        {"the picture", arguments.capture, true},
    };
    for (const SRole &named : roles) {
        // 0 stands for a name without such a character.
        const char character = CharacterNoFileNameHolds(named.path);
        if (character != 0) {
            *error =
                std::string(named.role) + " " + named.path + " holds '" + character +
                "', which no Windows file name holds" +
                (character == ':' ? " (a colon comes only after the drive letter of a full path, as in Z:/tmp/a.wav)"
                                  : "") +
                ": rename the file, or give another name";
            return false;
        }
    }
    for (const SRole &written : roles) {
        for (const SRole &other : roles) {
            // At least one file of a pair must be written; two inputs may be the same. Two outputs
            // are compared once, from the later in the array: the output and the state to save are
            // skipped when the output is the outer one and compared when the state is.
            if (!written.output || &written == &other || written.path.empty() || other.path.empty() ||
                (other.output && &other > &written) ||
                !ToolSupport::SameFile(FromUtf8(written.path), FromUtf8(other.path))) {
                continue;
            }
            *error = ToolSupport::SameFileRefusal(written.role, written.path, other.role, other.path, other.output);
            return false;
        }
    }
    return true;
}

int RunHost(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors) {
    SHostArguments parsed;
    std::string error;
    // A line that does not parse runs nothing; the error stream gets the reason and a pointer to
    // the usage, not the whole text.
    if (!parsed.Parse(arguments, &error)) {
        errors << "QuarvexHost: " << error << " (bash scripts/host.sh help shows the usage)\n";
        return kExitUsage;
    }
    // There is no default case, so a compiler can warn when a command is added to the enumeration
    // but not here.
    switch (parsed.command) {
    case SHostArguments::TCommand::kList:
        return List(parsed, out, errors);
    case SHostArguments::TCommand::kPresets:
        return Presets(parsed, out, errors);
    case SHostArguments::TCommand::kProcess:
        return Process(parsed, out, errors);
    case SHostArguments::TCommand::kCreate:
        return Create(parsed, out, errors);
    case SHostArguments::TCommand::kValidate:
        return Validate(parsed, out, errors);
    case SHostArguments::TCommand::kEditor:
        return RunEditor(parsed, out, errors);
    // Leaves the switch for the usage text below; asking for help is a success and prints to the
    // normal stream.
    case SHostArguments::TCommand::kHelp:
        break;
    }
    out << HostUsage();
    return kExitSuccess;
}

} // namespace QuarvexHost
