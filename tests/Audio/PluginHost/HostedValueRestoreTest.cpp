// A hosted plug-in kept in a plug-in's state, restored by a new instance of the plug-in: the value
// the state makes is set up before it reads its module, so a VST 2 module named relative to the
// preference "vst_plugins_path" of the plug-in's global model loads from that folder, and a VST3
// module from the common VST3 folder; either way the hosted plug-in runs at the instance's sample
// rate and block size, whether the state came before or after the instance was prepared.
#include "Audio/DSP/Support/TestStreams.h"
#include "Audio/Plugin/FilePathsTestSupport.h"
#include "Audio/Plugin/Support/ParamsAdapter.h"
#include "Audio/PluginHost/Support/ScopedProgramFiles.h"
#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/Plugin/ConnectDynamicValue.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginPropertyValue.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include "Audio/DSP/Support/TestFilter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HostedValueRestoreTest {

namespace Plugin = Wexel::Audio::Plugin;
using Wexel::Audio::DSP::AudioInitConfig;
using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Wexel::Serialization::CMemDataObject;

std::string CurrentFolder() {
    char buffer[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}

// The plug-in's folders in the test's own folder: its global model, which names the VST plug-ins
// folder (the tests' folder, where the test VST 2 plug-in lies) in a persistent preference, and its
// user data folder.
class CHostingPaths : public Plugin::CAudioPluginFilePathsBase {
public:
    explicit CHostingPaths(const std::string &root) {
        m_globalModelFile = (root + "\\global.model").c_str();
        m_userDataFolder = (root + "\\user\\").c_str();
        PluginTest::WriteFile(root + "\\global.model", "<MODEL><STRING id='vst_plugins_path' default='" +
                                                           CurrentFolder() + "' persistent='true'/></MODEL>");
    }
};
using CHostingSettings = Plugin::TAudioPluginConfig<CHostingPaths>;

// A stereo gain with one custom property, "Slot", empty by default, where a hosted plug-in lives.
class CHostingFilter : public DSPTest::CGainTestFilter {
public:
    CHostingFilter() {
        Wexel::DataModel::Objects::CCustomPropertyInfo slot("Slot", "");
        slot.SetDefaultValue(Wexel::DataModel::Objects::CEmptyDynamicPropertyValue());
        m_inputCustomPropertyInfos.Add(slot);
    }
};

// One instance of the hosting plug-in, connected as the format wrapper connects it.
class CInstance {
public:
    explicit CInstance(CHostingSettings &settings) {
        Plugin::CPluginDefinition definition;
        definition.dsp = new CHostingFilter;
        internals = std::make_unique<Plugin::CAudioPluginInternals>(definition, settings);
        m_inputs = std::make_unique<PluginTest::CInputAdapter>(internals->GetInputParamInfos());
        m_outputs = std::make_unique<PluginTest::COutputAdapter>(internals->GetOutputParamInfos());
        internals->Connect(m_inputs.get(), m_outputs.get(), nullptr, nullptr);
    }
    ~CInstance() { internals->Shutdown(); }

    void Prepare(double sampleRate, int maxBlock) {
        Wexel::Audio::DSP::CFilterSetup setup;
        setup.maxBlockSize = maxBlock;
        internals->Prepare(sampleRate, setup);
    }
    // The slot's value as the DSP gets it.
    const Wexel::Audio::PluginHost::CAudioPluginPropertyValue *Slot() {
        auto &factory = internals->GetInputCustomProperties()[0];
        Wexel::Core::CAutoLock guard(factory);
        const IDynamicPropertyValue &value = factory.GetCurrentItem()->GetValue();
        return static_cast<const Wexel::Audio::PluginHost::CAudioPluginPropertyValue *>(
            value.GetInterface(Wexel::Audio::PluginHost::CAudioPluginPropertyValue::ClassID));
    }
    // Loads a value into the slot as the load-plugin action does: set up first, then loaded.
    template <class Value, class Load> void LoadSlot(Load &&load) {
        Value value;
        const AudioInitConfig config = internals->GetAudioInitConfig();
        Plugin::ConnectDynamicValue(value, &internals->GetInputCustomProperties()[0].GetInfo(),
                                    internals->GetModel().GetPreferences(), &config);
        ASSERT_TRUE(load(value));
        internals->GetInputCustomProperties()[0].SetValue(value);
    }

    std::unique_ptr<Plugin::CAudioPluginInternals> internals;

private:
    std::unique_ptr<PluginTest::CInputAdapter> m_inputs;
    std::unique_ptr<PluginTest::COutputAdapter> m_outputs;
};

// One block of a stereo input through the hosted plug-in; channel 0 of its output.
std::vector<float> Through(Plugin::IAudioPlugin &plugin, const std::vector<float> &input) {
    auto in = DSPTest::MakeStreams({input, input});
    auto out = DSPTest::MakeStreams({std::vector<float>(input.size()), std::vector<float>(input.size())});
    Wexel::Audio::DSP::CProcessContext context;
    context.inputs = &in;
    context.outputs = &out;
    context.samplesCount = static_cast<int32_t>(input.size());
    plugin.GetAudioProcessor().Process(context);
    return DSPTest::Read(out[0]);
}

const std::vector<float> Input = {0.5f, -0.25f, 1.0f, 0.0f, -1.0f, 0.125f, 0.75f, -0.5f};

class HostedValueRestoreTest : public PluginTest::CTempFolderTest {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        m_settings = std::make_unique<CHostingSettings>(m_root);
    }
    void TearDown() override {
        m_settings.reset();
        CTempFolderTest::TearDown();
    }

    // The state of an instance whose slot was loaded, read by a new instance prepared for 48 kHz
    // and blocks of 256 before or after the read; the new instance's slot.
    template <class Value, class Load>
    void Restore(bool preparedFirst, Load &&load, const std::function<void(CInstance &)> &check) {
        CMemDataObject state;
        {
            CInstance saved(*m_settings);
            saved.Prepare(44100.0, 512);
            saved.LoadSlot<Value>(load);
            ASSERT_NE(nullptr, saved.Slot());
            ASSERT_NE(nullptr, saved.Slot()->GetAudioPlugin());
            saved.Slot()->GetAudioPlugin()->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.25);
            ASSERT_TRUE(saved.internals->WriteState(state));
        }
        CInstance restored(*m_settings);
        if (preparedFirst)
            restored.Prepare(48000.0, 256);
        restored.internals->ReadState(state);
        if (!preparedFirst)
            restored.Prepare(48000.0, 256);
        ASSERT_NE(nullptr, restored.Slot());
        EXPECT_EQ(restored.internals->GetAudioInitConfig(), restored.Slot()->GetAudioInitConfig());
        EXPECT_EQ(48000.0, restored.Slot()->GetAudioInitConfig().sampleRate);
        EXPECT_EQ(256, restored.Slot()->GetAudioInitConfig().maxBlockSize);
        EXPECT_EQ(2, restored.Slot()->GetAudioInitConfig().connectedInputs);
        ASSERT_NE(nullptr, restored.Slot()->GetAudioPlugin()) << restored.Slot()->GetLoadRefusal().GetCString();
        check(restored);
    }

    std::unique_ptr<CHostingSettings> m_settings;
};

TEST_F(HostedValueRestoreTest, AVST2PluginLoadsFromThePreferredFolderAtTheInstancesRateAndBlockSize) {
    for (const bool preparedFirst : {true, false}) {
        SCOPED_TRACE(preparedFirst ? "prepared, then restored" : "restored, then prepared");
        VST2TestSupport::CDriver driver;
        const std::string module = CurrentFolder() + "\\" + VST2TestSupport::PluginPath;
        Restore<Wexel::Audio::VSTHost::CVSTPluginPropertyValue>(
            preparedFirst,
            [&](Wexel::Audio::VSTHost::CVSTPluginPropertyValue &value) {
                // Stored relative to the preferred folder.
                EXPECT_EQ(CurrentFolder(), value.GetVSTPluginsFolder().GetCString());
                return value.LoadPlugin(module.c_str(), 0);
            },
            [&](CInstance &restored) {
                auto *value = static_cast<const Wexel::Audio::VSTHost::CVSTPluginPropertyValue *>(restored.Slot());
                EXPECT_EQ(module, value->GetModulePath().GetCString());
                const auto rates = driver.Requests(VST2::EffectOpcode::SetSampleRate);
                const auto blocks = driver.Requests(VST2::EffectOpcode::SetBlockSize);
                ASSERT_FALSE(rates.empty());
                ASSERT_FALSE(blocks.empty());
                EXPECT_EQ(48000.0f, rates.back().opt);
                EXPECT_EQ(256, blocks.back().value);
                const std::vector<float> output = Through(*value->GetAudioPlugin(), Input);
                for (size_t k = 0; k < Input.size(); ++k)
                    EXPECT_FLOAT_EQ(Input[k] * 0.5f, output[k]) << k;
            });
    }
}

TEST_F(HostedValueRestoreTest, AVST3PluginLoadsFromTheCommonFolderAtTheInstancesRateAndBlockSize) {
    const std::string contents = m_root + "\\Common Files\\VST3\\WexelTestVST3.vst3\\Contents\\x86_64-win";
    ASSERT_TRUE(Wexel::System::CreateFolderTree(contents.c_str()));
    std::string built = "Z:" + std::string(WexelTestVST3_BUNDLE) + "/Contents/x86_64-win/WexelTestVST3.vst3";
    for (char &c : built)
        c = c == '/' ? '\\' : c;
    ASSERT_TRUE(CopyFileA(built.c_str(), (contents + "\\WexelTestVST3.vst3").c_str(), FALSE)) << built;
    const PluginHostTest::CScopedProgramFiles folders(m_root);
    const Steinberg::FUID gain(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
    for (const bool preparedFirst : {true, false}) {
        SCOPED_TRACE(preparedFirst ? "prepared, then restored" : "restored, then prepared");
        Restore<Wexel::Audio::VST3Host::CVST3PluginPropertyValue>(
            preparedFirst,
            [&](Wexel::Audio::VST3Host::CVST3PluginPropertyValue &value) {
                return value.LoadPlugin((m_root + "\\Common Files\\VST3\\WexelTestVST3.vst3").c_str(), gain);
            },
            [&](CInstance &restored) {
                const std::vector<float> output = Through(*restored.Slot()->GetAudioPlugin(), Input);
                ASSERT_NE(0.0f, output[0]);
                const float factor = output[0] / Input[0];
                for (size_t k = 0; k < Input.size(); ++k)
                    EXPECT_FLOAT_EQ(Input[k] * factor, output[k]) << k;
            });
    }
}

} // namespace HostedValueRestoreTest
