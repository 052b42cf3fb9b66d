// A plug-in slot restored by a new instance from a stored state that names the test VST 2 DLL or
// the test VST3 module in the plug-ins folder: the plug-in loads with its state, audio passes
// through it, and its editor opens from the slot's menu command.
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Audio/DSP/Support/TestStreams.h"
#include "Audio/PluginHost/Support/ScopedProgramFiles.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include "GUI/Support/WindowPictures.h"

namespace LoadPluginActionTest {

using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Wexel::Serialization::CMemDataObject;

class LoadPluginActionRestoreTest : public CSlotFixture, public testing::Test {
protected:
    // The stored form of the value, read by a value the object factory makes, as a new instance
    // of the hosting plug-in reads its state, set into the slot. True when the slot holds a plug-in.
    bool RestoreIntoSlot(const IDynamicPropertyValue &value) {
        CMemDataObject stored;
        EXPECT_TRUE(dynamic_cast<const Wexel::Serialization::ISerialize &>(value).SerializeTo(stored));
        std::unique_ptr<IDynamicPropertyValue> restored(
            Wexel::Runtime::CreateObjectAs<IDynamicPropertyValue>(value.GetTypeID()));
        if (!restored)
            return false;
        if (auto *preferences = static_cast<Wexel::Audio::Plugin::IPreferencesConnect *>(
                restored->GetInterface(Wexel::Audio::Plugin::IPreferencesConnect::InterfaceID)))
            preferences->Connect(m_preferences);
        EXPECT_TRUE(dynamic_cast<Wexel::Serialization::IDeSerialize &>(*restored).DeSerializeFrom(stored));
        SetSlot(*restored);
        EXPECT_EQ("Wexel Test Gain", Text(Objects().name));
        return Action().IsPluginLoaded();
    }
    // The factor by which the slot's plug-in, prepared for the skin's audio set-up, scales a block:
    // the same for every sample.
    float GainThrough() {
        auto *init = static_cast<Wexel::Audio::DSP::IAudioInit *>(
            const_cast<IDynamicPropertyValue &>(Objects().pluginProperty->GetValue())
                .GetInterface(Wexel::Audio::DSP::IAudioInit::InterfaceID));
        EXPECT_NE(nullptr, init);
        if (init)
            init->Init(Action().GetAudioInitConfig());
        auto &processor = Action().GetPlugin()->GetAudioProcessor();
        const std::vector<float> input = {0.5f, -0.25f, 1.0f, 0.0f, -1.0f, 0.125f, 0.75f, -0.5f};
        auto in = DSPTest::MakeStreams({input, input});
        auto out = DSPTest::MakeStreams({std::vector<float>(input.size()), std::vector<float>(input.size())});
        Wexel::Audio::DSP::CProcessContext context;
        context.inputs = &in;
        context.outputs = &out;
        context.samplesCount = static_cast<int32_t>(input.size());
        processor.Process(context);
        const std::vector<float> output = DSPTest::Read(out[0]);
        const float gain = output[0] / input[0];
        for (size_t k = 1; k < input.size(); ++k)
            EXPECT_FLOAT_EQ(input[k] * gain, output[k]) << k;
        return gain;
    }
    // Opens the editor as the menu's "Show Editor" does and saves its picture.
    void OpenEditor(const std::string &picture) {
        HWND window = ToggleEditorOpen();
        ASSERT_NE(nullptr, window);
        char title[128] = {};
        GetWindowTextA(window, title, sizeof title);
        EXPECT_EQ("Test: Wexel Test Gain", std::string(title));
        EXPECT_EQ(GetAncestor(SkinWindow(), GA_ROOT), GetWindow(window, GW_OWNER));
        GUITest::CWindowPicture shot(window, picture);
        Action().ToggleEditor();
        GUITest::PumpMessages();
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(0.0, Value(Objects().showEditor));
    }
};

TEST_F(LoadPluginActionRestoreTest, AStateNamingTheTestVST2PluginRestoresItInANewInstance) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    loaded->GetAudioPlugin()->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.25);
    ASSERT_TRUE(RestoreIntoSlot(*loaded));
    loaded.reset();
    EXPECT_FLOAT_EQ(0.5f, GainThrough());
    OpenEditor("PluginHostActions-VST2Editor");
}

TEST_F(LoadPluginActionRestoreTest, AStateNamingTheTestVST3ModuleRestoresItInANewInstance) {
    // The common VST3 folder of a program files folder of the test's own, with the test module.
    const std::string root = SkinUITest::SkinPath("ProgramFiles");
    const std::string contents = root + "\\Common Files\\VST3\\WexelTestVST3.vst3\\Contents\\x86_64-win";
    for (size_t at = contents.find('\\', 3); at != std::string::npos; at = contents.find('\\', at + 1))
        CreateDirectoryA(contents.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(contents.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((VST3Bundle() + "\\Contents\\x86_64-win\\WexelTestVST3.vst3").c_str(),
                          (contents + "\\WexelTestVST3.vst3").c_str(), FALSE));
    const PluginHostTest::CScopedProgramFiles folders(root);
    {
        ASSERT_TRUE(OpenSlot());
        Wexel::Audio::VST3Host::CVST3PluginPropertyValue loaded;
        const Steinberg::FUID gain(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
        ASSERT_TRUE(loaded.LoadPlugin((root + "\\Common Files\\VST3\\WexelTestVST3.vst3").c_str(), gain));
        CMemDataObject stored;
        ASSERT_TRUE(loaded.SerializeTo(stored));
        char *path = nullptr;
        ASSERT_TRUE(stored.ReadString("path", &path));
        EXPECT_STREQ("WexelTestVST3", path);
        delete[] path;
        ASSERT_TRUE(RestoreIntoSlot(loaded));
        EXPECT_NE(0.0f, GainThrough());
        OpenEditor("PluginHostActions-VST3Editor");
        Close();
    }
}

} // namespace LoadPluginActionTest
