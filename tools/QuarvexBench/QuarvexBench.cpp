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
    "           its own unit\n"
    "params     lists the names of the filter's parameters\n"
    "positions  prints each value set as PARAM=POSITION: the normalised position that a host's\n"
    "           automation (the host's --param) gives for it\n"
    "help       prints this\n"
    "\n"
    "A command-line mistake is one line and exit code 2; a failure while running, exit code 1.\n"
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

// An interrupt during or after the writing of the output, as the host says it.
int Stopped(const std::string &path, bool written) {
    return Say(ExitInterrupted, written ? "stopped by an interrupt once it had written " + path
                                        : "stopped by an interrupt: " + path + " is left as it was");
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

bool ParseNumber(const std::string &text, double &value) {
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

bool ParseInt(const std::string &text, int &value, int min, int max) {
    double number = 0.0;
    if (!ParseNumber(text, number) || number != static_cast<int>(number) || number < min || number > max)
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

// The command line after the command word: positional arguments, and options with a value.
struct CArguments {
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
};

bool ParseArguments(int argc, char **argv, CArguments &args, std::string &error) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pcm16") {
            args.pcm16 = true;
        } else if (arg == "--display") {
            args.display = true;
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            args.options.emplace_back(arg, argv[++i]);
        } else {
            args.positional.push_back(arg);
        }
    }
    return true;
}

int Generate(const CArguments &args) {
    if (args.positional.size() != 1)
        return Refuse("generate takes one output file");
    double seconds = 60.0;
    int rate = 44100;
    int channels = 2;
    const std::string *secondsText = args.Find("--seconds");
    if (secondsText && (!ParseNumber(*secondsText, seconds) || !(seconds > 0)))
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
            return true;
        },
        &error);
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

// Each --set option as its name and value; false with a message for a malformed one.
bool ParseSettings(const CArguments &args, std::vector<std::pair<std::string, double>> &settings, std::string &error) {
    for (const auto &option : args.options) {
        if (option.first != "--set")
            continue;
        const size_t equals = option.second.rfind('=');
        double value = 0.0;
        if (equals == std::string::npos || !ParseNumber(option.second.substr(equals + 1), value)) {
            error = "--set needs NAME=VALUE, not " + option.second;
            return false;
        }
        settings.emplace_back(option.second.substr(0, equals), value);
    }
    return true;
}

int ListPositions(const CArguments &args) {
    const std::string filterName = args.Find("--filter") ? *args.Find("--filter") : "stereo";
    auto filter = MakeFilter(filterName);
    if (!filter)
        return Refuse("unknown filter " + filterName);
    std::vector<std::pair<std::string, double>> settings;
    std::string error;
    if (!ParseSettings(args, settings, error))
        return Refuse(error);
    CFilterRunner runner(*filter, DefaultRate, DefaultBlock);
    for (const auto &setting : settings) {
        double position = 0.0;
        if (!runner.GetPosition(setting.first, setting.second, position))
            return Refuse("the filter " + filterName + " has no parameter \"" + setting.first + "\"");
        std::printf("%s=%.9g\n", setting.first.c_str(), position);
    }
    return 0;
}

int Process(const CArguments &args) {
    if (args.positional.size() != 2)
        return Refuse("process takes an input and an output file");
    const std::string filterName = args.Find("--filter") ? *args.Find("--filter") : "stereo";
    int block = DefaultBlock;
    int channel = -1;
    if (const std::string *text = args.Find("--block"); text && !ParseInt(*text, block, 1, 1 << 20))
        return Refuse("--block needs a positive block size");
    if (const std::string *text = args.Find("--channel"); text && !ParseInt(*text, channel, 0, 1))
        return Refuse("--channel needs 0 or 1");

    const Clock::time_point start = Clock::now();
    CWavReader reader;
    if (!reader.Open(args.positional[0]))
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
    if (!ParseSettings(args, settings, error))
        return Refuse(error);
    for (const auto &setting : settings)
        if (!runner.SetParam(setting.first, setting.second))
            return Refuse("the filter " + filterName + " has no parameter \"" + setting.first + "\"");

    // The file streams through in chunks of whole blocks, which the runner processes in the
    // host's blocks: the blocks are the same, the file is read and written with few calls. Only
    // the processing is timed apart.
    const std::string &path = args.positional[1];
    const int64_t chunk = static_cast<int64_t>(block) * std::max(1, ChunkFrames / block);
    std::vector<float> input(static_cast<size_t>(chunk) * fileChannels);
    std::vector<float> picked(channel >= 0 ? static_cast<size_t>(chunk) : 0);
    Clock::duration processing{};
    int64_t frames = 0;
    const bool written = WriteWaveFile(
        path, channels, reader.GetSampleRate(),
        args.pcm16 ? CWavWriter::TFormat::kPCM16 : CWavWriter::TFormat::kFloat32,
        [&](CWavWriter &writer) {
            while (const int64_t n = reader.Read(input.data(), chunk)) {
                float *audio = input.data();
                if (channel >= 0) {
                    for (int64_t f = 0; f < n; ++f)
                        picked[f] = input[f * fileChannels + channel];
                    audio = picked.data();
                }
                const Clock::time_point before = Clock::now();
                runner.Process(audio, n);
                processing += Clock::now() - before;
                if (Interrupted() || !writer.Write(audio, n))
                    return false;
                frames += n;
            }
            return reader.GetError().empty();
        },
        &error);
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

} // namespace

int main(int argc, char **argv) {
    QuarvexBench::StopOnInterrupt();
    const std::string command = argc > 1 ? argv[1] : "";
    CArguments args;
    std::string error;
    if (!ParseArguments(argc, argv, args, error))
        return Refuse(error);
    if (command == "generate")
        return Generate(args);
    if (command == "process")
        return Process(args);
    if (command == "params")
        return ListParams(args);
    if (command == "positions")
        return ListPositions(args);
    if (command == "help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    std::fputs(Usage, stderr);
    return ExitUsage;
}
