// The effect's benchmark and batch processor: makes a test signal, and runs the effect's chain
// (or its distortion core) over a WAVE file in-process, in host-sized blocks, timing the
// processing apart from reading and writing.
//
// Its commands and options: QuarvexBench help (Usage below). A command-line mistake is one line
// and exit code 2, a failure while running one line and exit code 1. An output is written whole or
// not at all (WriteWaveFile); an interrupt gives it up at its next block, leaving the old file as it
// was, and ends the program with one line that says so and exit code 130.
#include "QuarvexBench/FilterRunner.h"
#include "QuarvexBench/Interrupt.h"
#include "QuarvexBench/TestSignal.h"
#include "QuarvexBench/WaveOutput.h"
#include "Support/CommandLineValues.h"
#include "Support/OutputFiles.h"
#include "Wave/WavReader.h"
#include "Wave/WavWriter.h"

#include "PluginsFilters/Quarvex/Quarvex.h"
#include "PluginsFilters/Quarvex/QuarvexCore.h"
#include "Wexel/Audio/DSP/Filter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using QuarvexBench::CFilterRunner;
using QuarvexBench::CTestSignal;
using QuarvexBench::Interrupted;
using QuarvexBench::WriteWaveFile;
using Wave::CWavReader;
using Wave::CWavWriter;
using Clock = std::chrono::steady_clock;

constexpr int DefaultBlock = 512;
// About the frames of a file read or written at once.
constexpr int ChunkFrames = 16384;
constexpr double DefaultRate = 44100.0;

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

const char Usage[] =
    "usage: QuarvexBench generate OUT.wav [--seconds S] [--rate R] [--channels 1|2]\n"
    "       QuarvexBench process IN.wav OUT.wav [--filter NAME] [--channel K] [--block N] [--pcm16]\n"
    "                    [--display] [--set \"PARAM=VALUE\"]...\n"
    "       QuarvexBench params [--filter NAME]\n"
    "       QuarvexBench positions [--filter NAME] [--set \"PARAM=VALUE\"]...\n"
    "       QuarvexBench help\n"
    "\n"
    "generate   writes a music-like test signal of 32-bit float: S seconds (default 60, at most what a\n"
    "           WAVE file holds), R Hz (default 44100), 1 or 2 channels (default 2)\n"
    "process    runs IN.wav through the effect in process, in blocks of N frames (default 512), and\n"
    "           writes OUT.wav (32-bit float, or 16-bit PCM with --pcm16), timing the processing\n"
    "           apart from reading and writing. --filter NAME: stereo (the effect's chain, the\n"
    "           default), mono, core (the distortion core alone, in stereo), core-mono; --channel K\n"
    "           takes channel K (0 or 1) of the file alone; --display also computes what only an\n"
    "           editor reads (meters, histograms, waveform); --set sets a parameter by its name, in\n"
    "           its own unit, within its range (positions and process refuse a value outside it)\n"
    "params     lists the names of the filter's parameters\n"
    "positions  prints each value set as PARAM=POSITION: the normalised position that a host's\n"
    "           automation (the host's --param) gives for it\n"
    "help       prints this\n"
    "\n"
    "A command-line mistake is one line and exit code 2: an unknown command or option, a value that\n"
    "is not a finite number or is outside its range, an output that is the input under any spelling.\n"
    "A failure while running is one line and exit code 1; a full disk is said as such, with what to do.\n"
    "OUT.wav is written under a temporary name beside it and replaces the old file once whole: a\n"
    "failure or an interrupt (Ctrl-C, exit code 130) leaves the old file as it was.\n";

int Say(int code, const std::string &message) {
    std::fprintf(stderr, "QuarvexBench: %s\n", message.c_str());
    return code;
}

// A failure while running.
int Fail(const std::string &message) {
    return Say(ExitFailure, message);
}

// A command-line mistake.
int Refuse(const std::string &message) {
    return Say(ExitUsage, message);
}

// What an interrupt leaves of the output, as the host says it.
std::string StoppedLine(const std::string &path, bool written) {
    return written ? "stopped by an interrupt once it had written " + path
                   : "stopped by an interrupt: " + path + " is left as it was";
}

// An interrupt during or after the writing of the output.
int Stopped(const std::string &path, bool written) {
    return Say(ExitInterrupted, StoppedLine(path, written));
}

void NoteOutput(const std::string &path, bool written) {
    QuarvexBench::NoteInterruptLine("QuarvexBench: " + StoppedLine(path, written));
}

// Once the samples are all written: the file may replace the old one from now on.
void NoteOutputComplete(const std::string &path) {
    QuarvexBench::NoteInterruptLine("QuarvexBench: stopped by an interrupt: " + path +
                                    " may be the old file or the new one");
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

bool ParseInt(const std::string &text, int &value, int min, int max) {
    double number = 0.0;
    if (!ToolSupport::ParseFiniteNumber(text, &number) || number != static_cast<int>(number) || number < min ||
        number > max)
        return false;
    value = static_cast<int>(number);
    return true;
}

std::unique_ptr<Wexel::Audio::DSP::IFilter> MakeFilter(const std::string &name) {
    if (name == "stereo")
        return std::make_unique<PluginsFilters::CStereoQuarvex>();
    if (name == "mono")
        return std::make_unique<PluginsFilters::CQuarvex>(1);
    if (name == "core")
        return std::make_unique<PluginsFilters::CQuarvexCore>(PluginsFilters::CQuarvexCoreSetup{2});
    if (name == "core-mono")
        return std::make_unique<PluginsFilters::CQuarvexCore>(PluginsFilters::CQuarvexCoreSetup{1});
    return nullptr;
}

// Each option, whether a value follows it, and the commands it is for.
const struct SOption {
    const char *name;
    bool value;
    std::vector<std::string> commands;
} Options[] = {
    {"--seconds", true, {"generate"}},         {"--rate", true, {"generate"}},
    {"--channels", true, {"generate"}},        {"--filter", true, {"process", "params", "positions"}},
    {"--channel", true, {"process"}},          {"--block", true, {"process"}},
    {"--pcm16", false, {"process"}},           {"--display", false, {"process"}},
    {"--set", true, {"process", "positions"}},
};

// The files each command takes, and how its line says so.
const struct SCommand {
    const char *name;
    size_t files;
    const char *takes;
} Commands[] = {
    {"generate", 1, "generate takes one output file"},
    {"process", 2, "process takes an input and an output file"},
    {"params", 0, "params takes no file"},
    {"positions", 0, "positions takes no file"},
    {"help", 0, "help takes nothing more"},
};

// The command line: the command, its files, and options with a value.
struct CArguments {
    std::string command;
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    bool pcm16 = false;
    bool display = false;

    const std::string *Find(const char *option) const {
        const std::string *found = nullptr;
        for (const auto &entry : options)
            if (entry.first == option)
                found = &entry.second;
        return found;
    }

    // False, with the reason in error, for a command line that does not fit the usage: no command
    // or an unknown one, an unknown option or one of another command, an option without its value,
    // too many or too few files.
    bool Parse(const std::vector<std::string> &arguments, std::string &error) {
        if (arguments.empty()) {
            error = "no command given";
            return false;
        }
        command = arguments[0] == "--help" || arguments[0] == "-h" ? "help" : arguments[0];
        const auto known = std::find_if(std::begin(Commands), std::end(Commands),
                                        [this](const SCommand &each) { return command == each.name; });
        if (known == std::end(Commands)) {
            error = "unknown command \"" + command + "\"";
            return false;
        }
        for (size_t i = 1; i < arguments.size(); ++i) {
            const std::string &arg = arguments[i];
            if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
                positional.push_back(arg);
                continue;
            }
            const auto option = std::find_if(std::begin(Options), std::end(Options),
                                             [&arg](const SOption &each) { return arg == each.name; });
            if (option == std::end(Options)) {
                error = "unknown option " + arg;
                return false;
            }
            if (std::find(option->commands.begin(), option->commands.end(), command) == option->commands.end()) {
                std::string list;
                for (size_t k = 0; k < option->commands.size(); ++k)
                    list += (k == 0 ? "" : k + 1 == option->commands.size() ? " and " : ", ") + option->commands[k];
                error = "option " + arg + " is only for " + list;
                return false;
            }
            if (!option->value) {
                (arg == "--pcm16" ? pcm16 : display) = true;
                continue;
            }
            if (i + 1 >= arguments.size()) {
                error = arg + " needs a value";
                return false;
            }
            options.emplace_back(arg, arguments[++i]);
        }
        if (positional.size() != known->files) {
            error = known->takes;
            return false;
        }
        return true;
    }
};

int Generate(const CArguments &args) {
    double seconds = 60.0;
    int rate = 44100;
    int channels = 2;
    const std::string *secondsText = args.Find("--seconds");
    if (secondsText && (!ToolSupport::ParseFiniteNumber(*secondsText, &seconds) || !(seconds > 0)))
        return Refuse("--seconds needs a positive number");
    if (const std::string *text = args.Find("--rate"); text && !ParseInt(*text, rate, 1, 1000000))
        return Refuse("--rate needs a rate in Hz");
    if (const std::string *text = args.Find("--channels"); text && !ParseInt(*text, channels, 1, 2))
        return Refuse("--channels needs 1 or 2");
    const int64_t maxFrames = CWavWriter::MaxFrames(channels, CWavWriter::TFormat::kFloat32);
    if (!(seconds * rate <= static_cast<double>(maxFrames))) {
        char longest[160];
        std::snprintf(longest, sizeof longest, "at most %.1f s of 32-bit float %s at %d Hz",
                      std::floor(static_cast<double>(maxFrames) / rate * 10) / 10, channels == 1 ? "mono" : "stereo",
                      rate);
        return Refuse("--seconds " + (secondsText ? *secondsText : "60") +
                      " is longer than a WAVE file holds: " + longest);
    }
    const int64_t frames = static_cast<int64_t>(seconds * rate);
    const std::string &path = args.positional[0];
    std::string error;
    NoteOutput(path, false);
    const bool written = WriteWaveFile(
        path, channels, rate, CWavWriter::TFormat::kFloat32,
        [&](CWavWriter &writer) {
            CTestSignal signal(rate, channels);
            std::vector<float> block(static_cast<size_t>(ChunkFrames) * channels);
            for (int64_t done = 0; done < frames;) {
                const int64_t n = std::min<int64_t>(ChunkFrames, frames - done);
                signal.Next(block.data(), n);
                if (Interrupted() || !writer.Write(block.data(), n))
                    return false;
                done += n;
            }
            NoteOutputComplete(path);
            return true;
        },
        &error);
    NoteOutput(path, written);
    if (Interrupted())
        return Stopped(path, written);
    if (!written)
        return Fail(error);
    std::printf("wrote %s: %g s of the test signal, %s, %d Hz, 32-bit float\n", path.c_str(), seconds,
                channels == 1 ? "mono" : "stereo", rate);
    return 0;
}

int ListParams(const CArguments &args) {
    const std::string *name = args.Find("--filter");
    auto filter = MakeFilter(name ? *name : "stereo");
    if (!filter)
        return Refuse("unknown filter " + *name);
    CFilterRunner runner(*filter, DefaultRate, DefaultBlock);
    for (const std::string &param : runner.GetParamNames())
        std::printf("%s\n", param.c_str());
    return 0;
}

// Each --set option as its name and value, checked as the host checks its --param: a parameter the
// filter has, a finite number within the parameter's range (in its own units); false with the
// reason in error.
bool ParseSettings(const CArguments &args, const CFilterRunner &runner, const std::string &filterName,
                   std::vector<std::pair<std::string, double>> &settings, std::string &error) {
    for (const auto &option : args.options) {
        if (option.first != "--set")
            continue;
        const size_t equals = option.second.rfind('=');
        double value = 0.0;
        if (equals == std::string::npos || equals == 0 ||
            !ToolSupport::ParseFiniteNumber(option.second.substr(equals + 1), &value)) {
            error = "--set needs NAME=VALUE with a number, not \"" + option.second + "\"";
            return false;
        }
        const std::string name = option.second.substr(0, equals);
        double minimum = 0.0;
        double maximum = 0.0;
        if (!runner.GetRange(name, minimum, maximum)) {
            error = "the filter " + filterName + " has no parameter \"" + name +
                    "\": the params command lists its parameters";
            return false;
        }
        if (!ToolSupport::CheckValueInRange(name, value, minimum, maximum, &error))
            return false;
        settings.emplace_back(name, value);
    }
    return true;
}

int ListPositions(const CArguments &args) {
    const std::string filterName = args.Find("--filter") ? *args.Find("--filter") : "stereo";
    auto filter = MakeFilter(filterName);
    if (!filter)
        return Refuse("unknown filter " + filterName);
    CFilterRunner runner(*filter, DefaultRate, DefaultBlock);
    std::vector<std::pair<std::string, double>> settings;
    std::string error;
    if (!ParseSettings(args, runner, filterName, settings, error))
        return Refuse(error);
    for (const auto &setting : settings) {
        double position = 0.0;
        runner.GetPosition(setting.first, setting.second, position);
        std::printf("%s=%.9g\n", setting.first.c_str(), position);
    }
    return 0;
}

int Process(const CArguments &args) {
    const std::string &input = args.positional[0];
    const std::string &path = args.positional[1];
    // However it is spelled: the output would replace the file being read.
    if (ToolSupport::SameFile(ToolSupport::PathOfNarrowName(input), ToolSupport::PathOfNarrowName(path)))
        return Refuse(ToolSupport::SameFileRefusal("the output", path, "the input", input, false));
    const std::string filterName = args.Find("--filter") ? *args.Find("--filter") : "stereo";
    int block = DefaultBlock;
    int channel = -1;
    if (const std::string *text = args.Find("--block"); text && !ParseInt(*text, block, 1, 1 << 20))
        return Refuse("--block needs a positive block size");
    if (const std::string *text = args.Find("--channel"); text && !ParseInt(*text, channel, 0, 1))
        return Refuse("--channel needs 0 or 1");

    const Clock::time_point start = Clock::now();
    CWavReader reader;
    if (!reader.Open(input))
        return Fail(reader.GetError());
    const int fileChannels = reader.GetChannels();
    if (channel >= fileChannels)
        return Refuse("--channel " + std::to_string(channel) + " is not in a file of " + std::to_string(fileChannels) +
                      " channel(s)");
    const int channels = channel >= 0 ? 1 : fileChannels;

    auto filter = MakeFilter(filterName);
    if (!filter)
        return Refuse("unknown filter " + filterName);
    // As a host renders without its editor, nothing reads the meters, histograms and waveform
    // unless --display asks for them.
    if (auto *chain = dynamic_cast<PluginsFilters::CQuarvex *>(filter.get()))
        chain->SetDisplayConnected(args.display);
    if (auto *core = dynamic_cast<PluginsFilters::CQuarvexCore *>(filter.get()))
        core->SetDisplayConnected(args.display);
    CFilterRunner runner(*filter, reader.GetSampleRate(), block);
    if (runner.GetMainChannels() != channels)
        return Refuse("the filter " + filterName + " takes " + std::to_string(runner.GetMainChannels()) +
                      " channel(s), the input has " + std::to_string(channels) + " (--channel picks one)");
    std::vector<std::pair<std::string, double>> settings;
    std::string error;
    if (!ParseSettings(args, runner, filterName, settings, error))
        return Refuse(error);
    for (const auto &setting : settings)
        runner.SetParam(setting.first, setting.second);

    // The file streams through in chunks of whole blocks, which the runner processes in the
    // host's blocks: the blocks are the same, the file is read and written with few calls. Only
    // the processing is timed apart.
    const int64_t chunk = static_cast<int64_t>(block) * std::max(1, ChunkFrames / block);
    std::vector<float> samples(static_cast<size_t>(chunk) * fileChannels);
    std::vector<float> picked(channel >= 0 ? static_cast<size_t>(chunk) : 0);
    Clock::duration processing{};
    int64_t frames = 0;
    NoteOutput(path, false);
    const bool written = WriteWaveFile(
        path, channels, reader.GetSampleRate(),
        args.pcm16 ? CWavWriter::TFormat::kPCM16 : CWavWriter::TFormat::kFloat32,
        [&](CWavWriter &writer) {
            while (const int64_t n = reader.Read(samples.data(), chunk)) {
                float *audio = samples.data();
                if (channel >= 0) {
                    for (int64_t f = 0; f < n; ++f)
                        picked[f] = samples[f * fileChannels + channel];
                    audio = picked.data();
                }
                const Clock::time_point before = Clock::now();
                // Small blocks make a chunk long: an interrupt is answered at the next block.
                const int64_t processed = runner.Process(audio, n, Interrupted);
                processing += Clock::now() - before;
                if (processed < n || Interrupted() || !writer.Write(audio, n))
                    return false;
                frames += n;
            }
            if (!reader.GetError().empty())
                return false;
            NoteOutputComplete(path);
            return true;
        },
        &error);
    NoteOutput(path, written);
    if (Interrupted())
        return Stopped(path, written);
    if (!reader.GetError().empty())
        return Fail(reader.GetError());
    if (!written)
        return Fail(error);
    const double total = Seconds(start, Clock::now());

    const double duration = static_cast<double>(frames) / reader.GetSampleRate();
    const double processed = std::chrono::duration<double>(processing).count();
    std::printf("%s: %lld frames x %d channel(s) at %d Hz in blocks of %d: %.3f s in all, %.3f s processing "
                "(%.1fx real time)\n",
                filterName.c_str(), static_cast<long long>(frames), channels, reader.GetSampleRate(), block, total,
                processed, processed > 0 ? duration / processed : 0.0);
    return 0;
}

// Where a command-line mistake's line points: the help of the program as it was started.
std::string HelpHint(const char *program) {
#ifdef _WIN32
    // Under Wine, through the script that runs the build's Windows programs.
    (void)program;
    return "bash scripts/host.sh --tool QuarvexBench help shows the usage";
#else
    return std::string(program) + " help shows the usage";
#endif
}

// The command's run; its exit code.
int RunBench(int argc, char **argv) {
    CArguments args;
    std::string error;
    if (!args.Parse(std::vector<std::string>(argv + 1, argv + argc), error))
        return Refuse(error + " (" + HelpHint(argv[0]) + ")");
    if (args.command == "generate")
        return Generate(args);
    if (args.command == "process")
        return Process(args);
    if (args.command == "params")
        return ListParams(args);
    if (args.command == "positions")
        return ListPositions(args);
    std::fputs(Usage, stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QuarvexBench::StopOnInterrupt();
    QuarvexBench::NoteInterruptLine("QuarvexBench: stopped by an interrupt: every file is left as it was");
    const int code = RunBench(argc, argv);
    QuarvexBench::NoteExitCode(code);
    return code;
}
