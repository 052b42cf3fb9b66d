#include "QuarvexHost/HostCommands.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/UserFiles.h"

#include "HostRun.h"
#include "ScalingFilter.h"

#include "Support/ProcessStart.h"

#include "Wave/WavReader.h"
#include "Wave/WavWriter.h"

#include <gtest/gtest.h>

#include <vfwmsgs.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace HostCommandsTest {

namespace {

using Wave::CWavWriter;

// The cast goes through void * because a direct one from FARPROC to another function type draws a
// compiler warning. The caller names the full type, calling convention included, and nothing
// checks it against the DLL.
template <typename Function> Function Export(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

// The stand-in effect's DLL, registered as regsvr32 does it for the whole program (one shard: no
// other process removes the registration meanwhile).
class CScalingFilterRegistration : public testing::Environment {
public:
    void SetUp() override {
        // COM is initialised first and released last, so that it is up for the registration, the
        // tests on this thread and the unregistration.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_module = LoadLibraryA("ScalingFilterModule.dll");
        // A fatal failure here makes googletest skip the tests but still call TearDown, which is
        // why TearDown looks at m_module first.
        ASSERT_NE(nullptr, m_module);
        ASSERT_EQ(S_OK, Export<HRESULT(__stdcall *)()>(m_module, "DllRegisterServer")());
    }
    void TearDown() override {
        if (m_module) {
            Export<HRESULT(__stdcall *)()>(m_module, "DllUnregisterServer")();
        }
        CoUninitialize();
    }

private:
    HMODULE m_module = nullptr;
};

// The initialiser runs before main, in time for RUN_ALL_TESTS. googletest takes ownership of the
// environment and deletes it, so nothing here may.
const testing::Environment *const kRegistration = testing::AddGlobalTestEnvironment(new CScalingFilterRegistration);

std::string ClsidText() {
    // A class identifier in braces is 38 characters and the terminator, so 40 is enough. They are
    // all ASCII, so copying the wide characters one by one into a narrow string loses nothing.
    WCHAR text[40];
    StringFromGUID2(QuarvexHostTest::CLSID_ScalingFilter, text, 40);
    return std::string(text, text + std::wcslen(text));
}

using QuarvexHostTest::Host;
using QuarvexHostTest::SHostRun;

// The encoding is held twice: format is for the writer, bits for the byte arithmetic of the
// helpers. The two must agree, or WriteWave counts its frames wrongly.
struct SFormatCase {
    CWavWriter::TFormat format;
    int bits;
    int channels;
};

std::string Name(const SFormatCase &c) {
    return std::to_string(c.bits) + "-bit " + (c.channels == 1 ? "mono" : "stereo");
}

// A ramp through the whole range of the encoding, as the file stores it.
std::vector<uint8_t> TestSignal(const SFormatCase &c, int frames) {
    std::vector<uint8_t> bytes;
    // The ramp runs over the interleaved samples, so in stereo the right channel is one step ahead
    // of the left and swapped channels would show.
    const int count = frames * c.channels;
    for (int k = 0; k < count; ++k) {
        // From exactly -1 at the first sample to exactly 1 at the last. The divisor is zero for a
        // single sample, so callers have to ask for two samples or more.
        const double position = -1.0 + 2.0 * k / (count - 1);
        if (c.bits == 8) {
            // Position -1 gives 0 and position 1 gives 255; the middle of the ramp, 127.5, rounds
            // to the silent value 128.
            bytes.push_back(static_cast<uint8_t>(std::lround(position * 127.5 + 127.5)));
        } else if (c.bits == 16) {
            // The range of the type is lopsided, hence the -0.5: position -1 gives -32768 and
            // position 1 gives 32767, both ends without overflow.
            const auto value = static_cast<int16_t>(std::lround(position * 32767.5 - 0.5));
            bytes.push_back(static_cast<uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
        } else {
            // The ramp runs to 1.5 on either side, beyond full scale, so float samples that are
            // clipped on the way are noticed.
            const float value = static_cast<float>(position * 1.5);
            uint8_t word[4];
            std::memcpy(word, &value, 4);
            bytes.insert(bytes.end(), word, word + 4);
        }
    }
    return bytes;
}

// What the stand-in must make of a sample at a gain.
std::vector<uint8_t> Scaled(const SFormatCase &c, const std::vector<uint8_t> &bytes, float gain) {
    std::vector<uint8_t> result = bytes;
    if (c.bits == 8) {
        for (uint8_t &value : result) {
            // The gain applies to the distance from the midpoint 128, and halves round away from
            // zero. At gain 0.5 a byte of 255 is 127 above the midpoint, gives 63.5, rounds to 64
            // and is stored as 192, while 0 and 1 both become 64. For gains from 0 to 1 the clamp
            // changes nothing.
            value = static_cast<uint8_t>(std::clamp(std::lround((value - 128) * gain) + 128, 0L, 255L));
        }
    } else if (c.bits == 16) {
        for (size_t k = 0; k < result.size(); k += 2) {
            // The cast brings the sign back: the bytes 00 80 join to 32768, which becomes -32768.
            const auto value = static_cast<int16_t>(result[k] | (result[k + 1] << 8));
            // Nothing limits the result here, so the gain must lie between 0 and 1. At 0.5 the
            // sample 32767 gives 16383.5, which rounds to 16384.
            const auto scaled = static_cast<int16_t>(std::lround(value * gain));
            result[k] = static_cast<uint8_t>(scaled & 0xFF);
            result[k + 1] = static_cast<uint8_t>((scaled >> 8) & 0xFF);
        }
    } else {
        for (size_t k = 0; k < result.size(); k += 4) {
            float value;
            std::memcpy(&value, &result[k], 4);
            // Single precision, with no rounding to steps and no limit. The tests compare bytes,
            // so the effect has to arrive at the same float bit for bit.
            value *= gain;
            std::memcpy(&result[k], &value, 4);
        }
    }
    return result;
}

// The ASSERT macros need a function that returns void, and they leave only this function: the
// calling test goes on after a failure here.
void WriteWave(const std::string &path, const SFormatCase &c, int rate, const std::vector<uint8_t> &bytes) {
    CWavWriter writer;
    ASSERT_TRUE(writer.Open(path, c.channels, rate, c.format));
    ASSERT_TRUE(writer.WriteRaw(bytes.data(), static_cast<int64_t>(bytes.size()) / (c.channels * c.bits / 8)));
    ASSERT_TRUE(writer.Close()) << writer.GetError();
}

struct SWave {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool isFloat = false;
    std::vector<uint8_t> bytes;
};

SWave ReadWave(const std::string &path) {
    Wave::CWavReader reader;
    SWave wave;
    EXPECT_TRUE(reader.Open(path)) << reader.GetError();
    wave.channels = reader.GetChannels();
    wave.rate = reader.GetSampleRate();
    wave.bits = reader.GetBitsPerSample();
    wave.isFloat = reader.IsFloat();
    wave.bytes.resize(static_cast<size_t>(reader.GetFramesCount() * reader.GetBlockAlign()));
    reader.ReadRaw(wave.bytes.data(), reader.GetFramesCount());
    return wave;
}

// Binary mode leaves line ends alone, so the bytes come back unchanged. A missing file gives an
// empty string and no failure of its own, so a check has to compare with text that is not empty.
std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Tests pick entries by index, 3 for 16-bit stereo and 4 for mono float, so new entries belong at
// the end.
const SFormatCase kFormats[] = {
    {CWavWriter::TFormat::kPCM8, 8, 1},     {CWavWriter::TFormat::kPCM8, 8, 2},
    {CWavWriter::TFormat::kPCM16, 16, 1},   {CWavWriter::TFormat::kPCM16, 16, 2},
    {CWavWriter::TFormat::kFloat32, 32, 1}, {CWavWriter::TFormat::kFloat32, 32, 2},
};
const SFormatCase kStereo16 = kFormats[3];

} // namespace

// Every encoding goes through the registered effect in a real graph, in blocks that do not divide
// the file, and comes out in the same format with every sample as the effect makes it.
TEST(HostProcess, EveryFormatComesOutAsTheEffectMakesIt) {
    for (const SFormatCase &c : kFormats) {
        // 1001 frames in blocks of 64 are 15 whole blocks and a last one of 41 frames.
        const std::vector<uint8_t> signal = TestSignal(c, 1001);
        WriteWave("host-in.wav", c, 22050, signal);
        const SHostRun result =
            Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--param", "Gain=0.5", "--block", "64"});
        ASSERT_EQ(0, result.exit) << Name(c) << ": " << result.errors;
        const SWave out = ReadWave("host-out.wav");
        EXPECT_EQ(c.channels, out.channels) << Name(c);
        EXPECT_EQ(22050, out.rate) << Name(c);
        EXPECT_EQ(c.bits, out.bits) << Name(c);
        EXPECT_EQ(c.bits == 32, out.isFloat) << Name(c);
        // The comparison covers the length too, so a frame lost or added at the last block fails
        // here.
        EXPECT_EQ(Scaled(c, signal, 0.5f), out.bytes) << Name(c);
    }
}

// The samples are found where the file's chunks put them: after chunks of odd size with their pad
// byte, and before chunks that follow the data.
TEST(HostProcess, SamplesComeFromTheDataChunkWhereverItLies) {
    const std::vector<uint8_t> signal = TestSignal(kStereo16, 777);
    WriteWave("host-in.wav", kStereo16, 44100, signal);
    std::string file = ReadFile("host-in.wav");
    const size_t data = file.find("data");
    ASSERT_NE(std::string::npos, data);
    // The length is given because the literal holds zero bytes, which would end it early. LIST has
    // 3 bytes and one pad byte, junk has 2 and none, which makes 12 + 10 = 22.
    file.insert(data, std::string("LIST\x03\0\0\0abc\0junk\x02\0\0\0xy", 22));
    file += std::string("note\x04\0\0\0zzzz", 12);
    // The RIFF size sits at offset 4 and counts what follows the first 8 bytes. With 777 frames
    // the file is 44 + 3108 + 22 + 12 = 3186 bytes long, so the size becomes 3178.
    const uint32_t riffSize = static_cast<uint32_t>(file.size() - 8);
    std::memcpy(&file[4], &riffSize, 4);
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before Host opens it.
    std::ofstream("host-in.wav", std::ios::binary) << file;

    const SHostRun result = Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--param", "Gain=0.5"});
    ASSERT_EQ(0, result.exit) << result.errors;
    EXPECT_EQ(Scaled(kStereo16, signal, 0.5f), ReadWave("host-out.wav").bytes);
}

TEST(HostProcess, ReportsWhatWasDone) {
    WriteWave("host-in.wav", kStereo16, 44100, TestSignal(kStereo16, 4410));
    const SHostRun result = Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--param", "Gain=0.25"});
    ASSERT_EQ(0, result.exit) << result.errors;
    EXPECT_EQ("", result.errors);
    EXPECT_NE(std::string::npos, result.out.find("set Gain (1) to 0.25\n")) << result.out;
    // The ramp reaches -32768, and the printed peak fits a scale of 32767: 32768 / 32767 =
    // 1.000031, which is 0.0003 dB and prints as 0.00. In the output the lowest sample is -8192,
    // and 8192 / 32767 = 0.250008.
    EXPECT_NE(std::string::npos,
              result.out.find("in:  host-in.wav, 16-bit PCM, stereo, 44100 Hz, 4410 frames (0.100 s), "
                              "peak 1.000031 (0.00 dBFS)"))
        << result.out;
    EXPECT_NE(std::string::npos, result.out.find("out: host-out.wav, 16-bit PCM, stereo, 44100 Hz, 4410 frames "
                                                 "(0.100 s), peak 0.250008"))
        << result.out;
    EXPECT_NE(std::string::npos, result.out.find("times real time")) << result.out;
}

// A parameter named on the command line, by index or by name in any case, reaches the effect.
TEST(HostProcess, ParametersReachTheEffectByIndexOrName) {
    const std::vector<uint8_t> signal = TestSignal(kStereo16, 500);
    WriteWave("host-in.wav", kStereo16, 44100, signal);
    struct SCase {
        std::vector<std::string> params;
        float gain;
    };
    // In order: nothing set, by index, by name in mixed case, the same parameter twice where the
    // last one counts, and Bypass, which passes the samples through although the gain is 0.
    const SCase cases[] = {
        {{}, QuarvexHostTest::kNeutralGain},
        {{"--param", "1=0.25"}, 0.25f},
        {{"--param", "gAIN=0.75"}, 0.75f},
        {{"--param", "Gain=0.1", "--param", "Gain=0.3"}, 0.3f},
        {{"--param", "Gain=0", "--param", "Bypass=1"}, 1.0f},
    };
    for (const SCase &c : cases) {
        std::vector<std::string> arguments = {"process", "Wexel Scaling Test Effect", "host-in.wav", "host-out.wav"};
        arguments.insert(arguments.end(), c.params.begin(), c.params.end());
        const SHostRun result = Host(arguments);
        ASSERT_EQ(0, result.exit) << result.errors;
        EXPECT_EQ(Scaled(kStereo16, signal, c.gain), ReadWave("host-out.wav").bytes) << c.gain;
    }
}

// An envelope segment reaches the effect with its times in 100 ns units from the file's start.
TEST(HostProcess, EnvelopesReachTheEffectInStreamTime) {
    const SFormatCase floatMono = kFormats[4];
    // A constant 0.5 makes each output sample half the gain at its time, so the curve can be read
    // straight from the file. 8000 samples at 8000 Hz last one second.
    const std::vector<float> ones(8000, 0.5f);
    std::vector<uint8_t> signal(ones.size() * 4);
    std::memcpy(signal.data(), ones.data(), signal.size());
    WriteWave("host-in.wav", floatMono, 8000, signal);
    // The segment starts at frame 2000, inside the block of frames 1800 to 2099, so the gain has
    // to begin moving in the middle of a block. It ends at frame 6000, where a block starts.
    const SHostRun result = Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--envelope",
                                  "Gain:0.25,0.75,0,1,linear", "--block", "300"});
    ASSERT_EQ(0, result.exit) << result.errors;
    EXPECT_NE(std::string::npos, result.out.find("envelope on Gain (1): 0 at 0.25 s to 1 at 0.75 s, linear"));
    const SWave out = ReadWave("host-out.wav");
    ASSERT_EQ(signal.size(), out.bytes.size());
    std::vector<float> samples(ones.size());
    std::memcpy(samples.data(), out.bytes.data(), out.bytes.size());
    for (size_t k = 0; k < samples.size(); k += 97) {
        // Before the segment, the value last set holds; after it, the segment's end value.
        const double seconds = k / 8000.0;
        // Sample 2910 is at 0.36375 s, so the gain is 0.11375 / 0.5 = 0.2275 and the sample
        // 0.11375. From 0.75 s on, std::min keeps the gain at 1.
        const double gain = seconds < 0.25 ? QuarvexHostTest::kNeutralGain : std::min(1.0, (seconds - 0.25) / 0.5);
        EXPECT_NEAR(0.5 * gain, samples[k], 1e-6) << k;
    }
}

// The effect's state saved after one run is restored before another, and a refused state stops
// the run.
TEST(HostProcess, StateSavedAndLoadedRoundTrips) {
    const std::vector<uint8_t> signal = TestSignal(kStereo16, 300);
    WriteWave("host-in.wav", kStereo16, 44100, signal);
    ASSERT_EQ(0, Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--param", "Gain=0.25", "--save-state",
                       "host-state.bin"})
                     .exit);
    const std::string state = ReadFile("host-state.bin");
    ASSERT_EQ(24u + 12u, state.size());
    // Each octal escape takes three digits, so the 0 after it is a character of its own. The text
    // is zeros and a space in two-byte characters, and the length is given because of the zero
    // bytes.
    const std::string version("0\0000\0000\0000\0000\0000\0000\0000\0000\0000\0000\0 \0", 24);
    EXPECT_EQ(version, state.substr(0, 24));
    EXPECT_EQ("SCAL", state.substr(24, 4));

    // No parameter is given in this run, so the gain has to come from the state.
    const SHostRun loaded =
        Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--load-state", "host-state.bin"});
    ASSERT_EQ(0, loaded.exit) << loaded.errors;
    EXPECT_EQ(Scaled(kStereo16, signal, 0.25f), ReadWave("host-out.wav").bytes);
    // Parameters on the command line come after the state.
    ASSERT_EQ(0, Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--load-state", "host-state.bin",
                       "--param", "Gain=0.5"})
                     .exit);
    EXPECT_EQ(Scaled(kStereo16, signal, 0.5f), ReadWave("host-out.wav").bytes);

    std::ofstream("host-bad-state.bin", std::ios::binary) << state.substr(0, 22) + ",\0XXXX";
    const SHostRun refused =
        Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--load-state", "host-bad-state.bin"});
    EXPECT_EQ(1, refused.exit);
    EXPECT_NE(std::string::npos, refused.errors.find("refused the state in host-bad-state.bin")) << refused.errors;
}

// The multiple of real time is the audio that came out over the time the run took, so that a short
// file reads sensibly; an effect without a tail names no tail.
TEST(HostProcess, RealTimeFigureOfAShortFileIsTheAudioOverTheRunsTime) {
    WriteWave("host-in.wav", kStereo16, 44100, TestSignal(kStereo16, 441));
    const SHostRun result = Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--block", "64"});
    ASSERT_EQ(0, result.exit) << result.errors;
    double milliseconds = 0, multiple = 0;
    const size_t figures = result.out.find("processed ");
    ASSERT_NE(std::string::npos, figures) << result.out;
    // A number is converted only if the text before it matches, so words put in between, such as a
    // tail's length, would give fewer than 2.
    ASSERT_EQ(2, std::sscanf(result.out.c_str() + figures,
                             "processed 0.010 s of audio in %lf ms with blocks of 64 frames: %lf times real time",
                             &milliseconds, &multiple))
        << result.out;
    // Both figures are printed rounded: the time to 0.1 ms, the multiple to 0.1. The multiple lies
    // within what the time's rounding allows, widened by its own rounding.
    const double slowest = 0.010 / ((milliseconds + 0.05) / 1000);
    // A printed 2.0 ms stands for 1.95 to 2.05 ms, and so for a multiple between 4.88 and 5.13. A
    // printed 0.0 ms has no lower bound above zero, so the multiple gets no upper one.
    const double fastest = milliseconds > 0.05 ? 0.010 / ((milliseconds - 0.05) / 1000) : INFINITY;
    EXPECT_GE(multiple, slowest - 0.05 - 1e-9) << result.out;
    EXPECT_LE(multiple, fastest + 0.05 + 1e-9) << result.out;
}

// A peak that meets NaN or infinity says so, instead of a peak over the samples that happen to compare.
TEST(HostProcess, LevelsCountNonFiniteSamplesApart) {
    // Six mono samples at 8000 Hz last 0.00075 s, printed as 0.001. Two are not finite, and 0.5 is
    // the largest of the other four.
    const float samples[] = {0.5f, NAN, -0.25f, INFINITY, 0.125f, 0.0f};
    std::vector<uint8_t> bytes(sizeof samples);
    std::memcpy(bytes.data(), samples, sizeof samples);
    WriteWave("host-in.wav", kFormats[4], 8000, bytes);
    const SHostRun result = Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--param", "Gain=1"});
    ASSERT_EQ(0, result.exit) << result.errors;
    EXPECT_NE(std::string::npos,
              result.out.find("(0.001 s), NOT FINITE: 2 samples are NaN or infinite; over the others, peak 0.500000"))
        << result.out;
}

// Outputs never replace an input or each other, however the name is spelled: refused before anything
// is read or written.
TEST(HostFiles, AnOutputThatIsAnInputIsRefused) {
    WriteWave("host-in.wav", kStereo16, 44100, TestSignal(kStereo16, 100));
    const std::string input = ReadFile("host-in.wav");
    std::ofstream("host-state-in.bin", std::ios::binary) << "state";
    // An earlier test may have left these. They have to be gone, because their absence after each
    // case shows that nothing was written.
    DeleteFileA("host-out.wav");
    DeleteFileA("host-state.bin");
    const std::string clsid = ClsidText();
    struct SCase {
        std::vector<std::string> arguments;
        const char *message;
    };
    // The same name, another spelling of it, an input given as the state to save, one file for
    // both outputs, and the state to load as the output. The message adds the other file's name in
    // brackets when the two are spelled differently.
    const SCase cases[] = {
        {{"host-in.wav", "host-in.wav"}, "the output host-in.wav is the input itself"},
        {{"host-in.wav", ".\\HOST-IN.WAV"}, "the output .\\HOST-IN.WAV is the input (host-in.wav) itself"},
        {{"host-in.wav", "host-out.wav", "--save-state", "host-in.wav"}, "the state to save host-in.wav is the input"},
        {{"host-in.wav", "host-out.wav", "--save-state", "./host-out.wav"},
         "the state to save ./host-out.wav is the output (host-out.wav) as well"},
        {{"host-in.wav", "host-state-in.bin", "--load-state", "host-state-in.bin"},
         "the output host-state-in.bin is the state to load itself"},
    };
    for (const SCase &c : cases) {
        std::vector<std::string> arguments = {"process", clsid};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SHostRun result = Host(arguments);
        // 2 is the exit code for a command that the user has to change; a file that cannot be read
        // or written gives 1 in the tests below.
        EXPECT_EQ(2, result.exit) << c.message;
        EXPECT_NE(std::string::npos, result.errors.find(c.message)) << result.errors;
        EXPECT_EQ(input, ReadFile("host-in.wav")) << c.message;
        EXPECT_EQ("state", ReadFile("host-state-in.bin")) << c.message;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("host-out.wav")) << c.message;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("host-state.bin")) << c.message;
    }
}

// The names of the host's temporary files left in the working folder.
std::vector<std::string> LeftOverPartialFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The pattern finds a temporary file only in the working folder and only if its name starts
    // with host-, so an output in these tests needs that prefix to be noticed.
    const HANDLE search = FindFirstFileA("host-*.partial-*", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return names;
}

// A run that fails, before processing or after, leaves the outputs' old contents as they were and no
// temporary file; an output that cannot be written is found before the plug-in runs.
TEST(HostFiles, AFailedRunLeavesEveryFileAsItWas) {
    WriteWave("host-in.wav", kStereo16, 44100, TestSignal(kStereo16, 100));
    std::ofstream("host-bad-state.bin", std::ios::binary) << "not a state";
    const std::string clsid = ClsidText();
    struct SCase {
        std::vector<std::string> arguments;
        int exit;
        const char *message;
    };
    // The failures come at different stages: a state path that cannot be written, a state the
    // effect refuses, an effect that is not found, a value out of range, and a preset asked of an
    // effect that offers none.
    const SCase cases[] = {
        {{clsid, "host-in.wav", "host-out.wav", "--save-state", "no-such-folder/host.state"},
         1,
         "cannot write no-such-folder/host.state"},
        {{clsid, "host-in.wav", "host-out.wav", "--save-state", "."}, 1, "cannot write .: it is a folder"},
        {{clsid, "host-in.wav", "host-out.wav", "--load-state", "host-bad-state.bin", "--save-state", "host-state.bin"},
         1,
         "refused the state in host-bad-state.bin"},
        {{"No Such Effect", "host-in.wav", "host-out.wav", "--save-state", "host-state.bin"}, 2, "No Such Effect"},
        {{clsid, "host-in.wav", "host-out.wav", "--save-state", "host-state.bin", "--param", "Gain=7"},
         2,
         "outside its range"},
        {{clsid, "host-in.wav", "host-out.wav", "--save-state", "host-state.bin", "--preset", "Warm"},
         1,
         "offers no presets to a host"},
    };
    for (const SCase &c : cases) {
        // Written anew for each case, so that a file changed by one case cannot fail the next. The
        // texts are no wave and no state, so a replaced file is told from an old one.
        std::ofstream("host-out.wav", std::ios::binary) << "previous output";
        std::ofstream("host-state.bin", std::ios::binary) << "previous state";
        std::vector<std::string> arguments = {"process"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const SHostRun result = Host(arguments);
        EXPECT_EQ(c.exit, result.exit) << c.message;
        EXPECT_NE(std::string::npos, result.errors.find(c.message)) << result.errors;
        EXPECT_EQ("previous output", ReadFile("host-out.wav")) << c.message;
        EXPECT_EQ("previous state", ReadFile("host-state.bin")) << c.message;
        EXPECT_EQ(std::vector<std::string>(), LeftOverPartialFiles()) << c.message;
    }
    // A run that succeeds replaces both, and leaves no temporary file either.
    ASSERT_EQ(0, Host({"process", clsid, "host-in.wav", "host-out.wav", "--save-state", "host-state.bin"}).exit);
    EXPECT_EQ(100, static_cast<int>(ReadWave("host-out.wav").bytes.size() / 4));
    EXPECT_EQ("SCAL", ReadFile("host-state.bin").substr(24, 4));
    EXPECT_EQ(std::vector<std::string>(), LeftOverPartialFiles());
}

// The last replacement can fail once the output has replaced its file (here the state's old file is
// held open by another program, which the rename cannot take): the run's one line then says what it
// wrote and what it left as it was, each true of the files.
TEST(HostFiles, AFailedReplacementSaysWhatWasWrittenAndWhatIsLeftAsItWas) {
    WriteWave("host-in.wav", kStereo16, 44100, TestSignal(kStereo16, 100));
    std::ofstream("host-out.wav", std::ios::binary) << "previous output";
    std::ofstream("host-state.bin", std::ios::binary) << "previous state";
    // The share mode lets others read the file but not delete or replace it, so the rename onto it
    // fails while this handle is open.
    const HANDLE held = CreateFileA("host-state.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const SHostRun result =
        Host({"process", ClsidText(), "host-in.wav", "host-out.wav", "--save-state", "host-state.bin"});
    // Released before the checks, since an ASSERT that fails returns from the test at once.
    CloseHandle(held);
    EXPECT_EQ(1, result.exit);
    const std::string said = "; host-out.wav was written, host-state.bin is left as it was\n";
    // With position 0, rfind tries the start only, so the result is 0 exactly when the text begins
    // with these words. The reason that follows them is not compared; the ending is checked below.
    EXPECT_EQ(0u, result.errors.rfind("QuarvexHost: cannot write host-state.bin: ", 0)) << result.errors;
    ASSERT_GT(result.errors.size(), said.size());
    EXPECT_EQ(said, result.errors.substr(result.errors.size() - said.size())) << result.errors;
    EXPECT_EQ(1, std::count(result.errors.begin(), result.errors.end(), '\n')) << result.errors;
    EXPECT_EQ(100, static_cast<int>(ReadWave("host-out.wav").bytes.size() / 4));
    EXPECT_EQ("previous state", ReadFile("host-state.bin"));
    EXPECT_EQ(std::vector<std::string>(), LeftOverPartialFiles());
}

// A run ended from outside (Ctrl-C, a signal, here the hardest: the process terminated) leaves no
// temporary file: the system removes it with the process's handles.
TEST(HostFiles, AnInterruptedRunLeavesNoTemporaryFile) {
    // Long enough to be running half a second after its output is made, however fast the machine.
    WriteWave("host-long-in.wav", kStereo16, 44100, TestSignal(kStereo16, 4000000));
    DeleteFileA("host-long-out.wav");
    const auto temporaryFiles = [] { return LeftOverPartialFiles().size(); };
    ASSERT_EQ(0u, temporaryFiles());
    std::string program = QUARVEX_HOST_PROGRAM;
    // Backslashes and the drive letter put in front below make a Windows path of the program's
    // name, with Z: standing for the root folder, as under Wine.
    std::replace(program.begin(), program.end(), '/', '\\');
    // The input is 4,000,000 frames of 4 bytes, and --block 1 makes each frame a block of its own,
    // which is what draws the run out. The quotes keep a program path with spaces in one piece.
    std::string line = "\"Z:" + program + "\" process " + ClsidText() + " host-long-in.wav host-long-out.wav --block 1";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(WexelTest::StartProcess([&] {
        // CreateProcess takes a writable command line, so each call gets its own copy and line
        // stays intact for the message.
        std::string command = line;
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process) != FALSE;
    })) << line
        << ": error " << GetLastError();
    int waited = 0;
    // Ends at the first of three: the temporary file appears, the process ends, or about a minute
    // has passed. Watching the process as well saves the full wait when the program fails at the
    // start.
    while (temporaryFiles() == 0 && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT && waited < 60000) {
        Sleep(10);
        waited += 10;
    }
    // Past the moment the file is made and marked (the run goes on for seconds).
    Sleep(500);
    // Noted now but asserted only after the process is ended and its handles are closed, so that a
    // failure leaves no process behind.
    const bool running = WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
    EXPECT_EQ(1u, temporaryFiles());
    // The process gets no chance to run any code of its own, neither destructors nor handlers, so
    // only the system can remove the file.
    TerminateProcess(process.hProcess, 130);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 60000));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(running) << "the run ended before it could be interrupted";
    // The process ends before the system has closed all its handles: the file goes with the last.
    for (waited = 0; temporaryFiles() != 0 && waited < 10000; waited += 10) {
        Sleep(10);
    }
    EXPECT_EQ(0u, temporaryFiles());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("host-long-out.wav"));
}

// File names outside the ANSI code page (Western European here) reach the files through the
// wide-character interfaces: in the program's own command line, as inputs, outputs and states.
TEST(HostFiles, NamesOutsideTheAnsiCodePageWork) {
    const std::string greek = "host-\xCE\xA9\xD0\xBC\xD0\xB5\xD0\xB3\xD0\xB0"; // "host-Ωмега"
    const std::vector<uint8_t> signal = TestSignal(kStereo16, 300);
    WriteWave("host-in.wav", kStereo16, 44100, signal);
    DeleteFileW(QuarvexHost::FromUtf8(greek + "-in.wav").c_str());
    ASSERT_TRUE(MoveFileW(L"host-in.wav", QuarvexHost::FromUtf8(greek + "-in.wav").c_str()));
    ASSERT_EQ(0, Host({"process", ClsidText(), greek + "-in.wav", greek + "-out.wav", "--param", "Gain=0.5",
                       "--save-state", greek + ".state"})
                     .exit);
    // Again no parameter is given: the samples can be right only if the state was saved and found
    // under its name.
    const SHostRun loaded =
        Host({"process", ClsidText(), greek + "-in.wav", greek + "-again.wav", "--load-state", greek + ".state"});
    ASSERT_EQ(0, loaded.exit) << loaded.errors;
    EXPECT_NE(std::string::npos, loaded.out.find("state loaded from " + greek + ".state")) << loaded.out;
    std::vector<uint8_t> written;
    std::string error;
    // ReadWholeFile takes the name as UTF-8, while the plain ifstream in ReadFile would take it in
    // the ANSI code page.
    ASSERT_TRUE(QuarvexHost::ReadWholeFile(greek + "-again.wav", "", &written, &error)) << error;
    // The header is 12 bytes for RIFF, 24 for fmt and 8 for data, 44 in all. The check also keeps
    // begin() + 44 inside the vector.
    ASSERT_GT(written.size(), 44u);
    EXPECT_EQ(Scaled(kStereo16, signal, 0.5f), std::vector<uint8_t>(written.begin() + 44, written.end()));

    // The program itself, started with a wide-character command line.
    std::wstring program = QuarvexHost::FromUtf8(QUARVEX_HOST_PROGRAM);
    std::replace(program.begin(), program.end(), L'/', L'\\');
    // The names go to the program as wide characters, so they reach it whole only if it also takes
    // its command line from the system in wide form.
    std::wstring line = L"\"Z:" + program + L"\" process " + QuarvexHost::FromUtf8(ClsidText()) + L" \"" +
                        QuarvexHost::FromUtf8(greek + "-in.wav") + L"\" \"" +
                        QuarvexHost::FromUtf8(greek + "-program.wav") + L"\"";
    DeleteFileW(QuarvexHost::FromUtf8(greek + "-program.wav").c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(WexelTest::StartProcess([&] {
        std::wstring command = line;
        return CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process) != FALSE;
    })) << "error "
        << GetLastError();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 60000));
    // Starts as a failure, so that an exit code that cannot be fetched does not pass for success.
    DWORD exit = 1;
    GetExitCodeProcess(process.hProcess, &exit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(0u, exit);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(QuarvexHost::FromUtf8(greek + "-program.wav").c_str()));
}

// Results are told in words: the names the host knows, else the system's text, never a number alone.
TEST(HostErrors, ResultsAreDescribedInWords) {
    struct SCase {
        HRESULT result;
        const char *text;
    };
    // For the file that is not found the words come from the system and vary with its language, so
    // only the number in brackets is looked for. In the last value the low 16 bits, 0x0123, are
    // the 291, and the 13 bits above them are 0xDE, the 222.
    const SCase cases[] = {
        {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG, class not registered: register"},
        {VFW_E_TYPE_NOT_ACCEPTED, "VFW_E_TYPE_NOT_ACCEPTED, the media type is not accepted (0x8004022A)"},
        {E_INVALIDARG, "E_INVALIDARG, an argument is invalid (0x80070057)"},
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), " (0x80070002)"},
        {static_cast<HRESULT>(0xA0DE0123L), "a failure result 291 of facility 222, which the host has no name for"},
    };
    for (const SCase &c : cases) {
        const std::string text = QuarvexHost::DescribeResult(c.result);
        EXPECT_NE(std::string::npos, text.find(c.text)) << text;
        EXPECT_NE('(', text[0]) << text;
        EXPECT_NE('0', text[0]) << text;
    }
}

TEST(HostList, WithoutAPluginListsTheRegisteredOnes) {
    const SHostRun result = Host({"list"});
    ASSERT_EQ(0, result.exit) << result.errors;
    // Which plug-ins are registered depends on the machine, so either opening will do, but it has
    // to be the first text printed.
    EXPECT_TRUE(result.out.find("registered DirectX plug-ins (name, class identifier, DLL):\n") == 0 ||
                result.out.find("no DirectX plug-ins are registered here") == 0)
        << result.out;
}

TEST(HostList, ShowsParametersPinsAndFormats) {
    const SHostRun result = Host({"list", "wexel scaling test effect"});
    ASSERT_EQ(0, result.exit) << result.errors;
    EXPECT_NE(std::string::npos, result.out.find("parameters: 2")) << result.out;
    // The columns are compared with their spacing, so a change to the table's layout has to be
    // made here too. The index in the first column is the one that --param takes, as in 1=0.25.
    EXPECT_NE(std::string::npos,
              result.out.find("      0  Bypass                           bool   0    1    0        \n"))
        << result.out;
    EXPECT_NE(std::string::npos,
              result.out.find("      1  Gain                             float  0    1    1        x\n"))
        << result.out;
    // Every rate the stand-in takes (it takes any), and none it does not.
    const std::string rates = " at 4000, 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, "
                              "192000, 352800, 384000, 768000 Hz\n";
    EXPECT_NE(std::string::npos, result.out.find("  input  \"Input\"\n    accepts 8-bit PCM, mono" + rates))
        << result.out;
    EXPECT_NE(std::string::npos, result.out.find("    accepts 32-bit float, stereo" + rates)) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("  output \"Output\"\n")) << result.out;
}

TEST(HostCreate, TimesEachCreation) {
    const SHostRun result = Host({"create", "wexel scaling test effect", "--count", "3"});
    ASSERT_EQ(0, result.exit) << result.errors;
    EXPECT_EQ(0, result.out.rfind("created wexel scaling test effect 3 times: first ", 0)) << result.out;
    EXPECT_NE(std::string::npos, result.out.find(" ms, then median ")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find(" ms, fastest ")) << result.out;
}

// Bad input of every kind ends with a one-line message and a non-zero exit code.
TEST(HostErrors, BadInputGivesAOneLineMessageAndNonZeroExit) {
    // The base for the damaged files: a 44-byte header and 100 frames of 4 bytes, so a data size
    // of 400. Each copy below is cut short or differs in a byte or two.
    const std::string wave = [] {
        WriteWave("host-in.wav", kStereo16, 44100, TestSignal(kStereo16, 100));
        return ReadFile("host-in.wav");
    }();
    // The content of the fmt chunk starts at offset 20, so a file cut after 30 bytes holds 10 of
    // its 16.
    std::ofstream("host-truncated.wav", std::ios::binary) << wave.substr(0, 30);
    std::string lying = wave;
    // Byte 42 is the third of the little-endian data size at offset 40, so 400 grows by 65536 to
    // 65936.
    lying[42] = '\x01'; // the data chunk claims more than the file holds
    std::ofstream("host-lying.wav", std::ios::binary) << lying;
    std::string threeChannels = wave;
    threeChannels[22] = 3;
    std::ofstream("host-channels.wav", std::ios::binary) << threeChannels;
    std::string wide = wave;
    // Offset 34 holds the bits of a sample. The one string is changed step by step: 24-bit PCM,
    // then 32-bit PCM, then, with the format tag at offset 20 changed as well, 64-bit float.
    wide[34] = 24;
    std::ofstream("host-24-bit.wav", std::ios::binary) << wide;
    wide[34] = 32;
    std::ofstream("host-32-bit.wav", std::ios::binary) << wide;
    wide[20] = 3; // IEEE float
    wide[34] = 64;
    std::ofstream("host-64-bit-float.wav", std::ios::binary) << wide;
    std::ofstream("host-text.wav", std::ios::binary) << "a text, not a sound\n";

    const std::string clsid = ClsidText();
    struct SCase {
        std::vector<std::string> arguments;
        int exit;
        const char *message;
        // What to do, where the message is one of a file.
        const char *remedy = nullptr;
    };
    // The files a and b are made by no test: the message there is about the option, which shows
    // that options are judged before a file is opened.
    const SCase cases[] = {
        {{}, 2, "no command given"},
        {{"convert", clsid}, 2, "unknown command \"convert\""},
        {{"process", clsid, "host-in.wav"}, 2, "process needs <plugin> <in.wav> <out.wav>"},
        {{"process", clsid, "a", "b", "--block", "0"}, 2, "--block needs a whole number"},
        {{"process", clsid, "a", "b", "--param", "Gain"}, 2, "--param needs NAME_OR_INDEX=VALUE"},
        {{"process", clsid, "a", "b", "--envelope", "Gain:0,1,0,1"}, 2, "--envelope needs"},
        {{"process", clsid, "a", "b", "--envelope", "Gain:1,0,0,1,linear"}, 2, "end no earlier than it starts"},
        {{"process", clsid, "a", "b", "--frobnicate", "1"}, 2, "unknown option --frobnicate"},
        {{"process", clsid, "a", "b", "--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"editor", clsid, "--frobnicate"}, 2, "unknown option --frobnicate"},
        {{"process", clsid, "a", "b", "--block"}, 2, "--block needs a value"},
        {{"list", clsid, "--param", "Gain=1"}, 2, "only for process"},
        {{"create", clsid, "--count", "0"}, 2, "--count needs a whole number"},
        {{"create", "{01234567-89AB-CDEF-0123-456789ABCDEF}"}, 2, "cannot create the plug-in"},
        {{"process", clsid, "host-missing.wav", "host-out.wav"},
         1,
         "cannot open host-missing.wav: there is no such file",
         "): check its name and folder"},
        {{"process", clsid, ".", "host-out.wav"}, 1, "cannot open .: it is a folder: give the name of a file in it"},
        {{"process", clsid, "host-truncated.wav", "host-out.wav"},
         1,
         "host-truncated.wav: chunk 'fmt ' claims 16 bytes, the file holds 10",
         ": the file is damaged or cut short (a copy or a download that did not finish): make or copy it again"},
        {{"process", clsid, "host-lying.wav", "host-out.wav"},
         1,
         "host-lying.wav: chunk 'data' claims 65936 bytes",
         ": the file is damaged or cut short"},
        {{"process", clsid, "host-text.wav", "host-out.wav"},
         1,
         "host-text.wav: not a RIFF/WAVE file",
         ": give a WAVE file (sox IN OUT.wav makes one of most sound files)"},
        // A sound file that the host does not take is the user's choice, as one the plug-in does not.
        {{"process", clsid, "host-channels.wav", "host-out.wav"},
         2,
         "3 channels are not supported",
         ": mix it down first (sox IN.wav -c 2 OUT.wav makes it stereo)"},
        {{"process", clsid, "host-24-bit.wav", "host-out.wav"},
         2,
         "host-24-bit.wav: 24-bit PCM is not supported",
         ": convert it first (sox IN.wav -e floating-point -b 32 OUT.wav makes it 32-bit float, without loss)"},
        {{"process", clsid, "host-32-bit.wav", "host-out.wav"},
         2,
         "host-32-bit.wav: 32-bit PCM is not supported",
         ": convert it first (sox IN.wav -e floating-point -b 32 OUT.wav makes it 32-bit float, which rounds each "
         "sample to 24 bits)"},
        {{"process", clsid, "host-64-bit-float.wav", "host-out.wav"},
         2,
         "host-64-bit-float.wav: 64-bit float is not supported",
         ": convert it first (sox IN.wav -e floating-point -b 32 OUT.wav makes it 32-bit float, which rounds each "
         "sample to 24 significant bits and clips those beyond full scale (sox says how many))"},
        {{"process", "No Such Effect", "host-in.wav", "host-out.wav"},
         2,
         "no filter is registered under the name \"No Such Effect\": bash scripts/host.sh list shows"},
        {{"list", "{01234567-89AB-CDEF-0123-456789ABCDEF}"}, 2, "cannot create the plug-in"},
        {{"list", "{not-a-clsid}"}, 2, "is not a class identifier"},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--param", "Drive=0.5"},
         2,
         "no parameter \"Drive\": the list command shows its parameters"},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--param", "7=0.5"}, 2, "parameter index 7 is out of range"},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--param", "Gain=1.5"},
         2,
         "the value of \"Gain\": 1.5 is outside its range 0 .. 1"},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--envelope", "Gain:0,1,0,2,linear"},
         2,
         "the value of \"Gain\": 2 is outside its range 0 .. 1"},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--envelope", "Gain:0,1,0,1,wobble"},
         2,
         "unknown envelope curve \"wobble\""},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--load-state", "host-missing.bin"},
         1,
         "cannot open the state file host-missing.bin: there is no such file (",
         "): check its name and folder"},
        {{"process", clsid, "host-in.wav", "no-such-folder/out.wav"},
         1,
         "cannot write no-such-folder/out.wav: its folder does not exist"},
        {{"process", clsid, "host-in.wav", "Z:/proc/host-out.wav"},
         1,
         "cannot write Z:/proc/host-out.wav: its folder takes no new files"},
        {{"process", clsid, "host-in.wav", "."}, 1, "cannot write .: it is a folder: give a file name"},
        // Names that no Windows file name is: "c:" is the current folder of drive C, ":b" a stream.
        {{"process", clsid, "host-in.wav", "c:host-out.wav"},
         2,
         "the output c:host-out.wav holds ':', which no Windows file name holds",
         " (a colon comes only after the drive letter of a full path, as in Z:/tmp/a.wav): rename the file"},
        {{"process", clsid, "host-in.wav:b", "host-out.wav"}, 2, "the input host-in.wav:b holds ':'"},
        {{"process", clsid, "host-in.wav", "host-out.wav", "--save-state", "Z:/tmp/a:b.state"},
         2,
         "the state to save Z:/tmp/a:b.state holds ':'"},
        {{"process", clsid, "host-in.wav", "host-out?.wav"}, 2, "the output host-out?.wav holds '?'"},
        {{"process", clsid, "host-*.wav", "host-out.wav"}, 2, "the input host-*.wav holds '*'"},
        {{"editor", clsid, "--capture", "host-editor|.png"}, 2, "the picture host-editor|.png holds '|'"},
        // The editor checks its files as process does, before its window opens (the stand-in has no
        // editor to open).
        {{"editor", clsid, "--capture", "no-such-folder/editor.png"},
         1,
         "cannot write no-such-folder/editor.png: its folder does not exist"},
        {{"editor", clsid, "--input", "host-in.wav", "--capture", "host-in.wav"},
         2,
         "the picture host-in.wav is the input itself: give the output another name"},
    };
    for (const SCase &c : cases) {
        std::string line;
        for (const std::string &argument : c.arguments) {
            line += argument + " ";
        }
        const SHostRun result = Host(c.arguments);
        EXPECT_EQ(c.exit, result.exit) << line;
        EXPECT_NE(std::string::npos, result.errors.find(c.message)) << line << "\n" << result.errors;
        // The search for the remedy starts where the message was found, so advice printed before
        // the fault would fail.
        if (c.remedy) {
            EXPECT_NE(std::string::npos, result.errors.find(c.remedy, result.errors.find(c.message))) << line << "\n"
                                                                                                      << result.errors;
        }
        EXPECT_EQ(0, result.errors.rfind("QuarvexHost: ", 0)) << line;
        EXPECT_EQ(1, std::count(result.errors.begin(), result.errors.end(), '\n')) << line << "\n" << result.errors;
    }
}

TEST(HostErrors, HelpPrintsTheUsage) {
    const SHostRun result = Host({"help"});
    EXPECT_EQ(0, result.exit);
    EXPECT_EQ(0, result.out.rfind("usage: bash scripts/host.sh list [<plugin>]\n", 0)) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("IMediaParams::SetParam"));
    EXPECT_NE(std::string::npos, result.out.find("       bash scripts/host.sh --tool NAME [arguments]\n"));
    EXPECT_NE(std::string::npos, result.out.find("File names may hold any character but \" * : < > ? |")) << result.out;
    // A mistake points to the help command on the error output and exits with 2, where asking for
    // help prints to the normal output and exits with 0.
    const SHostRun mistake = Host({"frobnicate"});
    EXPECT_EQ(2, mistake.exit);
    EXPECT_NE(std::string::npos, mistake.errors.find("(bash scripts/host.sh help shows the usage)")) << mistake.errors;
}

// The program itself: a failure is its exit code, and it ends without hanging.
TEST(HostProgram, ExitCodeTellsSuccessFromFailure) {
    std::string program = QUARVEX_HOST_PROGRAM;
    std::replace(program.begin(), program.end(), '/', '\\');
    struct SCase {
        std::string arguments;
        DWORD exit;
    };
    // The three outcomes: success, a file that cannot be opened, and a mistake, here a command
    // line with no command at all.
    for (const SCase &c :
         {SCase{"help", 0}, SCase{"process " + ClsidText() + " host-missing.wav host-out.wav", 1}, SCase{"", 2}}) {
        std::string line = "\"Z:" + program + "\" " + c.arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(WexelTest::StartProcess([&] {
            std::string command = line;
            return CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process) != FALSE;
        })) << line
            << ": error " << GetLastError();
        // A minute is the limit for a program that hangs. The exit code is final only after the
        // process has ended, so the wait has to come first.
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 60000)) << line;
        DWORD exit = 0;
        GetExitCodeProcess(process.hProcess, &exit);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_EQ(c.exit, exit) << line;
    }
}

} // namespace HostCommandsTest
