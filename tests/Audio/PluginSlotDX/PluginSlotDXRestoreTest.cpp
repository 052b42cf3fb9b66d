// States that name a hosted plug-in, as a host project keeps them, restored by a new instance of
// the plug-in slot's test effect through COM: the test VST 2 plug-in (in the VST plug-ins folder of
// the module's preferences) and the test VST3 module (in the VST3 folder) run their audio, and the
// stored forms are written back; a missing module is kept with its state, and modules outside the
// plug-in folders are never run.
#include "Audio/PluginSlotDX/Support/PluginSlotDX.h"

#include "Fixtures/VST2TestPlugin.h"
#include "Platform/VST2/Opcodes.h"
#include "Wexel/Core/Serialization/DataObjects/Base64.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace PluginSlotDXRestoreTest {

using namespace PluginSlotDX;

// The test VST3 module's bundle in a folder of this program's own inside the VST3 folder.
std::string VST3SubFolder() {
    char common[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, 0, common);
    return std::string(common) + "\\VST3\\PluginSlotDXTests";
}

bool CopyInto(const std::string &source, const std::string &folder, const std::string &name) {
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    return CopyFileA(source.c_str(), (folder + "\\" + name).c_str(), FALSE) != FALSE;
}

// The test VST 2 plug-in's stored state with parameter 0 at the value: a gain of twice that.
std::string VST2PluginState(const char *gainParam) {
    return std::string("<plugin") + VST2TestPluginID + " version=\"2\" bypassed=\"0\" uniqueID=\"" + VST2TestPluginID +
           "\" p0=\"" + gainParam + "\" p1=\"0.5\" p2=\"0.5\" programNumber=\"0\" programName=\"Program 1\"/>";
}

// The test VST3 gain's stored state: its values after the tag "WXT3", the gain parameter first.
std::string VST3PluginState(double gainParam) {
    std::vector<char> chunk = {'W', 'X', 'T', '3'};
    for (double value : {gainParam, 0.0, 0.0, 0.0, 0.0}) {
        const char *bytes = reinterpret_cast<const char *>(&value);
        chunk.insert(chunk.end(), bytes, bytes + sizeof value);
    }
    return std::string("<plugin") + VST3TestGainID + " version=\"1\" bypassed=\"0\" chunk=\"" +
           Wexel::Serialization::EncodeBase64(chunk.data(), chunk.size()) + "\"/>";
}

const char *const kAutomaticMap = "<ioMap inputsCount=\"-1\" outputsCount=\"-1\"/>";

class PluginSlotDXRestore : public CRegisteredSlotTest {
protected:
    static void SetUpTestSuite() {
        CRegisteredSlotTest::SetUpTestSuite();
        const std::string bundle = VST3SubFolder() + "\\WexelTestVST3.vst3\\Contents\\x86_64-win";
        ASSERT_TRUE(
            CopyInto(VST3Bundle() + "\\Contents\\x86_64-win\\WexelTestVST3.vst3", bundle, "WexelTestVST3.vst3"));
    }

    // A new instance restored from the kept stream of the slot's value.
    IBaseFilter *Restored(const std::string &value) {
        const std::vector<char> kept = KeptStateWithSlot(value);
        IBaseFilter *instance = CreateInstance();
        EXPECT_NE(nullptr, instance);
        if (instance) {
            EXPECT_EQ(S_OK, LoadState(instance, kept));
        }
        return instance;
    }
};

struct CHosted {
    const char *kind;
    const char *classId;
    std::string attributes;
    std::string pluginState;
    std::vector<std::string> writtenBack;
};

void PrintTo(const CHosted &hosted, std::ostream *out) {
    *out << hosted.kind;
}

std::vector<CHosted> HostedPlugins() {
    return {
        {"VST2",
         VST2ValueClassID,
         std::string("type=\"vst\" path=\"VST2TestPlugin\" pluginID=\"") + VST2TestPluginID +
             "\" savedState=\"1\" pluginName=\"Wexel Test Gain\"",
         VST2PluginState("0.25"),
         {"type=\"vst\"", "path=\"VST2TestPlugin\"", std::string("pluginID=\"") + VST2TestPluginID + "\"",
          "savedState=\"1\"", std::string("<plugin") + VST2TestPluginID + " ", "p0=\"0.25\"",
          "pluginName=\"Wexel Test Gain\"", kAutomaticMap}},
        {"VST3",
         VST3ValueClassID,
         std::string("type=\"vst3\" path=\"PluginSlotDXTests/WexelTestVST3\" pluginID=\"") + VST3TestGainID +
             "\" savedState=\"1\" pluginName=\"Wexel Test Gain\"",
         VST3PluginState(0.25),
         {"type=\"vst3\"", "path=\"PluginSlotDXTests/WexelTestVST3\"",
          std::string("pluginID=\"") + VST3TestGainID + "\"", "savedState=\"1\"",
          std::string("<plugin") + VST3TestGainID + " ", "pluginName=\"Wexel Test Gain\"", kAutomaticMap}},
    };
}

class PluginSlotDXRestoreHosted : public PluginSlotDXRestore, public testing::WithParamInterface<CHosted> {};

// The stored gain parameter 0.25 makes the test plug-ins halve their input: exactly, in float.
TEST_P(PluginSlotDXRestoreHosted, ANewInstanceRunsTheAudioThroughThePluginItsStateNames) {
    const CHosted &hosted = GetParam();
    IBaseFilter *instance = Restored(SlotValue(hosted.classId, hosted.attributes, kAutomaticMap + hosted.pluginState));
    ASSERT_NE(nullptr, instance);
    const std::string written = SlotContent(StateText(SaveState(instance)), hosted.classId);
    for (const std::string &form : hosted.writtenBack)
        EXPECT_NE(std::string::npos, written.find(form)) << form << " in " << written;

    const std::vector<float> input = Signal(4000);
    const std::vector<float> output = Stream(instance, input);
    ASSERT_GE(output.size(), input.size());
    size_t halved = 0;
    for (size_t i = 0; i < input.size(); ++i)
        halved += output[i] == 0.5f * input[i];
    EXPECT_EQ(input.size(), halved);
}

INSTANTIATE_TEST_SUITE_P(TestPlugins, PluginSlotDXRestoreHosted, testing::ValuesIn(HostedPlugins()),
                         [](const testing::TestParamInfo<CHosted> &info) { return std::string(info.param.kind); });

// A stored I/O map routes the host's channels: the plug-in's one input reads the right channel and
// its one output writes the left one; the right channel, which no hosted output writes, passes.
TEST_F(PluginSlotDXRestore, AStoredIOMapRoutesTheHostsChannelsThroughThePlugin) {
    const std::string map = "<ioMap inputsCount=\"1\" outputsCount=\"1\"><inputsMap inCount=\"1\" in0=\"1\"/>"
                            "<outputsMap outCount=\"1\" out0=\"0\"/></ioMap>";
    IBaseFilter *instance =
        Restored(SlotValue(VST2ValueClassID,
                           std::string("type=\"vst\" path=\"VST2TestPlugin\" pluginID=\"") + VST2TestPluginID +
                               "\" savedState=\"1\" pluginName=\"Wexel Test Gain\"",
                           map + VST2PluginState("0.25")));
    ASSERT_NE(nullptr, instance);
    const std::string written = SlotContent(StateText(SaveState(instance)), VST2ValueClassID);
    EXPECT_NE(std::string::npos, written.find(map)) << written;
    const std::vector<float> input = Signal(4000);
    const std::vector<float> output = Stream(instance, input);
    ASSERT_GE(output.size(), input.size());
    size_t routed = 0;
    for (size_t frame = 0; frame < input.size() / 2; ++frame)
        routed += output[2 * frame] == 0.5f * input[2 * frame + 1] && output[2 * frame + 1] == input[2 * frame + 1];
    EXPECT_EQ(input.size() / 2, routed);
}

// The copy of the test VST3 module that the slot loads, held with a behaviour switched on for as
// long as the object lives.
class CVST3ModuleBehaviour {
public:
    explicit CVST3ModuleBehaviour(const char *flags)
        : m_module(LoadLibraryA(
              (VST3SubFolder() + "\\WexelTestVST3.vst3\\Contents\\x86_64-win\\WexelTestVST3.vst3").c_str())) {
        EXPECT_NE(nullptr, m_module);
        Configure(flags);
    }
    CVST3ModuleBehaviour(const CVST3ModuleBehaviour &) = delete;
    CVST3ModuleBehaviour &operator=(const CVST3ModuleBehaviour &) = delete;
    ~CVST3ModuleBehaviour() {
        Configure("");
        FreeLibrary(m_module);
    }

private:
    void Configure(const char *flags) {
        using TConfigure = void (*)(const char *);
        if (auto configure = reinterpret_cast<TConfigure>(
                reinterpret_cast<void *>(GetProcAddress(m_module, "WexelTestVST3Configure"))))
            configure(flags);
    }

    HMODULE m_module;
};

const char *const kVST3Attributes =
    "type=\"vst3\" path=\"PluginSlotDXTests/WexelTestVST3\" pluginID=\""
    "6A1C52F03B7D4E219E0F5A44C2D83B17\" savedState=\"1\" pluginName=\"Wexel Test Gain\"";

// A plug-in that reads its state in requests of one size takes the stored state, and again in a
// new instance restored from what the first one saved: both halve their input.
TEST_F(PluginSlotDXRestore, AVST3StateReadInRequestsOfOneSizeComesBackInEveryNewInstance) {
    CVST3ModuleBehaviour behaviour("fixed-size-reads");
    IBaseFilter *first = Restored(SlotValue(VST3ValueClassID, kVST3Attributes, kAutomaticMap + VST3PluginState(0.25)));
    ASSERT_NE(nullptr, first);
    const std::vector<char> kept = SaveState(first);
    const std::vector<float> input = Signal(4000);
    for (IBaseFilter *instance : {first, CreateInstance()}) {
        ASSERT_NE(nullptr, instance);
        if (instance != first) {
            EXPECT_EQ(S_OK, LoadState(instance, kept));
        }
        const std::vector<float> output = Stream(instance, input);
        ASSERT_GE(output.size(), input.size());
        size_t halved = 0;
        for (size_t i = 0; i < input.size(); ++i)
            halved += output[i] == 0.5f * input[i];
        EXPECT_EQ(input.size(), halved);
    }
}

// A state the plug-in refuses (another plug-in's) leaves the slot as a missing module does: the
// plug-in does not run, the audio passes unchanged and the state is written back as it was read.
TEST_F(PluginSlotDXRestore, AVST3StateThePluginRefusesIsKeptAndWrittenBackUnchanged) {
    const std::string chunk = Wexel::Serialization::EncodeBase64("ABCD", 4);
    const std::string state =
        std::string("<plugin") + VST3TestGainID + " version=\"1\" bypassed=\"0\" chunk=\"" + chunk + "\"/>";
    IBaseFilter *instance = CreateInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(S_OK, LoadState(instance,
                              KeptStateWithSlot(SlotValue(VST3ValueClassID, kVST3Attributes, kAutomaticMap + state))));
    const std::string written = SlotContent(StateText(SaveState(instance)), VST3ValueClassID);
    for (const std::string &form :
         {std::string("savedState=\"1\""), "chunk=\"" + chunk + "\"", std::string("pluginName=\"Wexel Test Gain\"")})
        EXPECT_NE(std::string::npos, written.find(form)) << form << " in " << written;
    const std::vector<float> input = Signal(2000);
    EXPECT_EQ(input, Stream(instance, input));
}

// The copy of the test VST 2 plug-in that the slot loads, the plug-ins it makes throwing from a
// request for as long as the object lives.
class CVST2ModuleBehaviour {
public:
    explicit CVST2ModuleBehaviour(int32_t throwOpcode) : m_module(LoadLibraryA(VST2Module().c_str())) {
        EXPECT_NE(nullptr, m_module);
        VST2Test::CConfig config{};
        if (auto defaults = Export<VST2Test::DefaultsFunction>("VST2TestDefaults"))
            defaults(&config);
        config.throwOpcode = throwOpcode;
        Configure(&config);
    }
    CVST2ModuleBehaviour(const CVST2ModuleBehaviour &) = delete;
    CVST2ModuleBehaviour &operator=(const CVST2ModuleBehaviour &) = delete;
    ~CVST2ModuleBehaviour() {
        Configure(nullptr);
        FreeLibrary(m_module);
    }

private:
    template <class Function> Function Export(const char *name) {
        return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(m_module, name)));
    }
    void Configure(const VST2Test::CConfig *config) {
        if (auto configure = Export<VST2Test::ConfigureFunction>("VST2TestConfigure"))
            configure(config);
    }

    HMODULE m_module;
};

// A plug-in that throws while it takes the state a project restores (the VST 2 plug-in at its
// program, the VST3 one at its component's state) leaves the slot as a missing module does: the host
// goes on, the plug-in does not run, the audio passes unchanged and the state is written back as it
// was read.
TEST_F(PluginSlotDXRestore, AStateThePluginThrowsAtIsKeptAndWrittenBackUnchanged) {
    CVST2ModuleBehaviour vst2(VST2::EffectOpcode::SetProgram);
    CVST3ModuleBehaviour vst3("throw-at-processor.setState");
    for (const CHosted &hosted : HostedPlugins()) {
        SCOPED_TRACE(hosted.kind);
        IBaseFilter *instance =
            Restored(SlotValue(hosted.classId, hosted.attributes, kAutomaticMap + hosted.pluginState));
        ASSERT_NE(nullptr, instance);
        const std::string written = SlotContent(StateText(SaveState(instance)), hosted.classId);
        for (const std::string &form : hosted.writtenBack)
            EXPECT_NE(std::string::npos, written.find(form)) << form << " in " << written;
        const size_t chunk = hosted.pluginState.find("chunk=");
        if (chunk != std::string::npos) {
            const std::string form =
                hosted.pluginState.substr(chunk, hosted.pluginState.find("\"", chunk + 7) + 1 - chunk);
            EXPECT_NE(std::string::npos, written.find(form)) << form << " in " << written;
        }
        const std::vector<float> input = Signal(2000);
        EXPECT_EQ(input, Stream(instance, input));
    }
}

// A module that is not there: the slot keeps the plug-in's state and writes it back as it read it,
// an identifier of -1 under "plugin4294967295"; the audio passes unchanged.
TEST_F(PluginSlotDXRestore, AMissingModuleKeepsItsStateAndWritesItBackUnchanged) {
    const struct {
        const char *id;
        const char *key;
    } cases[] = {{"5", "<plugin5 "}, {"-1", "<plugin4294967295 "}};
    for (const auto &c : cases) {
        const std::string id = c.id;
        const std::vector<std::string> forms = {"type=\"vst\"",
                                                "path=\"Vendor/Missing\"",
                                                "pluginID=\"" + id + "\"",
                                                "savedState=\"1\"",
                                                "pluginName=\"Missing Gain\"",
                                                c.key,
                                                "uniqueID=\"" + id + "\"",
                                                "p0=\"0.125\"",
                                                "programNumber=\"2\"",
                                                "programName=\"Kept\""};
        IBaseFilter *first = Restored(SlotValue(
            VST2ValueClassID,
            "type=\"vst\" path=\"Vendor/Missing\" pluginID=\"" + id + "\" savedState=\"1\" pluginName=\"Missing Gain\"",
            kAutomaticMap + std::string(c.key) + "version=\"2\" bypassed=\"0\" uniqueID=\"" + id +
                "\" p0=\"0.125\" programNumber=\"2\" programName=\"Kept\"/>"));
        ASSERT_NE(nullptr, first);
        const std::vector<char> kept = SaveState(first);
        first->Release();
        const std::string written = SlotContent(StateText(kept), VST2ValueClassID);
        for (const std::string &form : forms)
            EXPECT_NE(std::string::npos, written.find(form)) << form << " in " << written;

        IBaseFilter *second = CreateInstance();
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(S_OK, LoadState(second, kept));
        EXPECT_EQ(written, SlotContent(StateText(SaveState(second)), VST2ValueClassID)) << id;
        const std::vector<float> input = Signal(2000);
        EXPECT_EQ(input, Stream(second, input)) << id;
    }
}

// A state that names a module outside the plug-in folders (a path that leaves them with "..", an
// absolute path, a network path) loads nothing: the module stays out of the process, the audio
// passes unchanged and the plug-in's state is written back as it was read.
TEST_F(PluginSlotDXRestore, ModulesOutsideThePluginFoldersAreNeverRun) {
    const std::string tests = TestsFolder();
    const std::string outside = tests.substr(0, tests.rfind('\\')) + "\\PluginSlotDXOutside";
    ASSERT_TRUE(CopyInto(VST2Module(), outside, "VST2TestPlugin.dll"));
    const std::string module = outside + "\\VST2TestPlugin.dll";
    for (const std::string &path : {std::string("../PluginSlotDXOutside/VST2TestPlugin"), outside + "\\VST2TestPlugin",
                                    std::string("//localhost/share/VST2TestPlugin")}) {
        IBaseFilter *instance = Restored(SlotValue(VST2ValueClassID,
                                                   "type=\"vst\" path=\"" + path + "\" pluginID=\"" + VST2TestPluginID +
                                                       "\" savedState=\"1\" pluginName=\"Wexel Test Gain\"",
                                                   kAutomaticMap + VST2PluginState("0.25")));
        ASSERT_NE(nullptr, instance);
        EXPECT_EQ(nullptr, GetModuleHandleA(module.c_str())) << path;
        const std::string written = SlotContent(StateText(SaveState(instance)), VST2ValueClassID);
        for (const std::string &form : {std::string("<plugin") + VST2TestPluginID + " ", std::string("p0=\"0.25\""),
                                        std::string("savedState=\"1\"")})
            EXPECT_NE(std::string::npos, written.find(form)) << path << ": " << form << " in " << written;
        const std::vector<float> input = Signal(2000);
        EXPECT_EQ(input, Stream(instance, input)) << path;
    }
}

} // namespace PluginSlotDXRestoreTest
