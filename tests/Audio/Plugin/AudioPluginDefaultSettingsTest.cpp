/*
 * Tests the default settings of a plugin: the controller mapping given to parameters, change
 * notifications, and saving to and loading from the global settings file. The fixture gives each
 * test a settings object over a file in a temporary folder, and further objects built on the same
 * paths read back what the first one saved. SetParamInfos comes before the controller settings are
 * read or edited, because it fixes how many inputs and outputs are held. The failure tests write
 * damaged or older documents to that file and check what Load keeps, replaces and reports.
 */
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"

#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/System/Files/DataFolders.h"
#include "Wexel/Core/System/MessageLog.h"

#include "FilePathsTestSupport.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AudioPluginDefaultSettingsTest {

using namespace Wexel::Audio::Plugin;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::IConstParamInfo;
using WexelTest::CEventCounter;

namespace {

using CInfos = Wexel::CoreUtilities::TOwnedCollection<CParamInfo, IConstParamInfo>;
using CSettings = Wexel::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

// Parameter i ranges from -i to 10 + i.
CInfos MakeInfos(int count) {
    // A different range for each index makes a swapped or shifted setting visible: index 2 has -2
    // to 12.
    CInfos infos;
    for (int i = 0; i < count; ++i)
        infos.Add(new CParamInfo(2, -i, 10 + i, 0.0, "Param", "", ""));
    return infos;
}

// A layout whose global settings file and factory skin lie in the test's folder.
class CTestPaths : public CAudioPluginFilePathsBase {
public:
    CTestPaths(const std::string &settingsFile, const std::string &defaultSkin) {
        m_globalSettingsFile = settingsFile.c_str();
        m_defaultSkinFile = defaultSkin.c_str();
    }
};

// GetSkinFile hands over an array that the caller must delete. The returned string is built before
// owned frees the array, and a null path becomes an empty string.
std::string SkinFile(const IAudioPluginDefaultSettings &settings) {
    char *path = nullptr;
    settings.GetSkinFile(&path);
    std::unique_ptr<char[]> owned(path);
    return path ? path : "";
}

struct CChannelAndNumber {
    int channel;
    int number;
};

class AudioPluginDefaultSettingsTest : public PluginTest::CTempFolderTest {
protected:
    void SetUp() override {
        // The base class goes first, so that the temporary folder is set up before Path is used
        // for the file names.
        CTempFolderTest::SetUp();
        m_paths = std::make_unique<CTestPaths>(Path("global.pref"), Path("Factory\\default.xml"));
        m_settings = std::make_unique<CAudioPluginDefaultSettings>(*m_paths);
    }

    // A settings object over the same file, sized like the first.
    std::unique_ptr<CAudioPluginDefaultSettings> Reopened(int inputs, int outputs) const {
        // Only sized, not loaded: the caller decides when to call Load and can attach event
        // counters before it.
        auto settings = std::make_unique<CAudioPluginDefaultSettings>(*m_paths);
        settings->SetParamInfos(MakeInfos(inputs), MakeInfos(outputs));
        return settings;
    }

    CSettings Inputs(const IAudioPluginDefaultSettings &settings, int count) const {
        // The list has to be sized by the caller, as the getter fills the entries that exist and
        // does not add to them.
        CSettings held(count);
        settings.GetInputCCSettings(held);
        return held;
    }

    // Declared before m_settings, so it is destroyed after the settings object that was built on
    // it.
    std::unique_ptr<CTestPaths> m_paths;
    std::unique_ptr<CAudioPluginDefaultSettings> m_settings;
};

} // namespace

TEST_F(AudioPluginDefaultSettingsTest, InputsMapToControllerIOnAnyChannelDisabled) {
    // 89 inputs fit into the 128 controller numbers, so each keeps its own index as number and the
    // channel stays 0.
    m_settings->SetParamInfos(MakeInfos(89), MakeInfos(3));
    const CSettings inputs = Inputs(*m_settings, 89);
    for (int i = 0; i < 89; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, inputs[i].GetChannel());
        EXPECT_EQ(i, inputs[i].GetNumber());
        EXPECT_FALSE(inputs[i].IsMIDIEnabled());
        EXPECT_TRUE(inputs[i].IsAutomationEnabled());
        EXPECT_EQ(-i, inputs[i].GetMin());
        EXPECT_EQ(10 + i, inputs[i].GetMax());
        EXPECT_EQ(6, inputs[i].GetCurve());
        EXPECT_EQ(0, inputs[i].GetType());
    }
    CSettings outputs(3);
    m_settings->GetOutputCCSettings(outputs);
    // Outputs start at channel 1, number 1, unlike inputs, which start at channel 0, number 0.
    EXPECT_EQ(1, outputs[0].GetChannel());
    EXPECT_EQ(1, outputs[0].GetNumber());
    EXPECT_FALSE(outputs[2].IsAutomationEnabled());
    // The maximum comes from MakeInfos: 10 + 2 for index 2.
    EXPECT_EQ(12.0, outputs[2].GetMax());
}

TEST_F(AudioPluginDefaultSettingsTest, PastOneHundredAndTwentyEightTheChannelsCycle) {
    // Up to 128 inputs share channel 0. With more, every input gets a real channel, 1 + (index /
    // 128) % 16, and the number index % 128. Index 0 therefore moves from channel 0 to 1 when the
    // count goes from 128 to 129. Index 2047 gives channel 16, number 127, and index 2048 wraps
    // round to channel 1, number 0.
    const struct {
        int inputs;
        int index;
        CChannelAndNumber expected;
    } inputCases[] = {
        {128, 0, {0, 0}},   {128, 127, {0, 127}},    {129, 0, {1, 0}},     {129, 127, {1, 127}},
        {129, 128, {2, 0}}, {2049, 2047, {16, 127}}, {2049, 2048, {1, 0}},
    };
    for (const auto &c : inputCases) {
        SCOPED_TRACE(std::to_string(c.inputs) + " inputs, index " + std::to_string(c.index));
        CAudioPluginDefaultSettings settings(*m_paths);
        settings.SetParamInfos(MakeInfos(c.inputs), MakeInfos(0));
        const CSettings inputs = Inputs(settings, c.inputs);
        EXPECT_EQ(c.expected.channel, inputs[c.index].GetChannel());
        EXPECT_EQ(c.expected.number, inputs[c.index].GetNumber());
    }

    // Outputs follow the same cycle one step ahead, using index + 1: index 126 is channel 1,
    // number 127, index 127 is channel 2, number 0, and index 2047 is back at channel 1, number 0.
    const struct {
        int index;
        CChannelAndNumber expected;
    } outputCases[] = {{0, {1, 1}}, {126, {1, 127}}, {127, {2, 0}}, {2046, {16, 127}}, {2047, {1, 0}}};
    m_settings->SetParamInfos(MakeInfos(0), MakeInfos(2048));
    CSettings outputs(2048);
    m_settings->GetDefaultOutputCCSettings(outputs);
    for (const auto &c : outputCases) {
        EXPECT_EQ(c.expected.channel, outputs[c.index].GetChannel()) << c.index;
        EXPECT_EQ(c.expected.number, outputs[c.index].GetNumber()) << c.index;
    }
}

TEST_F(AudioPluginDefaultSettingsTest, SettingsAreCopiedForTheCountBothHoldWithOneNotification) {
    m_settings->SetParamInfos(MakeInfos(4), MakeInfos(2));
    CEventCounter inputChanges(m_settings->GetInputCCSettingsChangedEvent());
    CEventCounter outputChanges(m_settings->GetOutputCCSettingsChangedEvent());
    // Six settings against four held inputs and two held outputs: the surplus entries must be
    // dropped, not added.
    CSettings edited(6);
    for (int i = 0; i < 6; ++i)
        edited[i].SetNumber(100 + i);
    m_settings->SetInputCCSettings(edited);
    m_settings->SetOutputCCSettings(edited);
    // One event for the whole list, not one for each copied setting.
    EXPECT_EQ(1, inputChanges.Take());
    EXPECT_EQ(1, outputChanges.Take());

    CSettings read(6);
    m_settings->GetInputCCSettings(read);
    // Index 3 is the last one copied, 100 + 3. Entry 4 of the six read keeps the 0 it was
    // constructed with, as nothing is written there.
    EXPECT_EQ(103, read[3].GetNumber());
    EXPECT_EQ(0, read[4].GetNumber()) << "the held list keeps its four settings";
    CSettings outputs(2);
    m_settings->GetOutputCCSettings(outputs);
    EXPECT_EQ(101, outputs[1].GetNumber());
}

TEST_F(AudioPluginDefaultSettingsTest, RefreshRateNotifiesOnlyAChange) {
    CEventCounter changes(m_settings->GetOutputRefreshRateChangedEvent());
    CEventCounter spare(m_settings->GetSettingsEvent());
    // A new object already has the rate 50, so setting it again is no change and must stay quiet.
    m_settings->SetOutputRefreshRate(50.0);
    EXPECT_EQ(0, changes.Take());
    m_settings->SetOutputRefreshRate(25.0);
    // Take also starts the count afresh, which is why 0 is expected further down although one
    // change has happened.
    EXPECT_EQ(1, changes.Take());
    EXPECT_EQ(25.0, m_settings->GetOutputRefreshRate());
    // The default rate is stored apart from the current one: changing it neither moves the current
    // rate nor raises its event.
    m_settings->SetDefaultOutputRefreshRate(30.0);
    EXPECT_EQ(25.0, m_settings->GetOutputRefreshRate());
    EXPECT_EQ(30.0, m_settings->GetDefaultOutputRefreshRate());
    EXPECT_EQ(0, changes.Take());
    EXPECT_EQ(0, spare.Take());
}

TEST_F(AudioPluginDefaultSettingsTest, SavedSettingsLoadBackWithTheSkinRelativeToTheDataFolder) {
    m_settings->SetParamInfos(MakeInfos(5), MakeInfos(2));
    const std::string dataFolder = Wexel::System::GetModuleDataFolder().GetCString();
    // A path inside the data folder is written without that folder, as Skins\dark.xml, and Load
    // puts the folder in front again.
    const std::string skin = dataFolder + "\\Skins\\dark.xml";
    m_settings->SetSkinFile(skin.c_str());
    // Starting from the current settings keeps the other four entries at their defaults, so the
    // comparison after loading covers changed and unchanged ones.
    CSettings edited = Inputs(*m_settings, 5);
    edited[2].SetMIDIEnabled(true);
    edited[2].SetChannel(9);
    edited[2].SetCurve(11);
    m_settings->SetInputCCSettings(edited);
    CSettings outputs(2);
    outputs[1].SetMIDIEnabled(true);
    outputs[1].SetNumber(42);
    m_settings->SetOutputCCSettings(outputs);
    m_settings->SetOutputRefreshRate(20.0);
    m_settings->SetProgramChangeChannel(7);
    ASSERT_TRUE(m_settings->Save());

    const std::string text = PluginTest::ReadFile(Path("global.pref"));
    EXPECT_NE(std::string::npos, text.find("<GlobalSettings version=\"4\" skinFile=\"Skins\\dark.xml\"")) << text;

    auto loaded = Reopened(5, 2);
    // Attached before Load to show that loading does not raise the input event.
    CEventCounter changes(loaded->GetInputCCSettingsChangedEvent());
    EXPECT_TRUE(loaded->Load());
    EXPECT_EQ(0, changes.Take());
    EXPECT_EQ(skin, SkinFile(*loaded));
    const CSettings inputs = Inputs(*loaded, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(edited[i], inputs[i]) << i;
    CSettings loadedOutputs(2);
    loaded->GetOutputCCSettings(loadedOutputs);
    EXPECT_TRUE(loadedOutputs[1].IsMIDIEnabled());
    EXPECT_EQ(42, loadedOutputs[1].GetNumber());
    EXPECT_EQ(20.0, loaded->GetOutputRefreshRate());
    EXPECT_EQ(7, loaded->GetProgramChangeChannel());

    // A skin elsewhere is stored as it is; a file saved for more or fewer parameters is read by index.
    m_settings->SetSkinFile("D:\\Skins\\mine.xml");
    ASSERT_TRUE(m_settings->Save());
    // The file holds five inputs. With 3, the last one read is stored entry 2, whose number is
    // still 2; with 8, entry 7 has nothing stored and keeps its default number 7. Entry 2 has the
    // stored channel 9 in both cases.
    for (const int count : {3, 8}) {
        auto resized = Reopened(count, 2);
        resized->Load();
        EXPECT_EQ("D:\\Skins\\mine.xml", SkinFile(*resized));
        const CSettings read = Inputs(*resized, count);
        EXPECT_EQ(9, read[2].GetChannel());
        EXPECT_EQ(count - 1, read[count - 1].GetNumber()) << "settings past the stored ones keep their defaults";
    }
}

TEST_F(AudioPluginDefaultSettingsTest, DamagedFileIsRefusedAndTheSettingsAreKept) {
    m_settings->SetParamInfos(MakeInfos(3), MakeInfos(1));
    m_settings->SetSkinFile("C:\\Skins\\kept.xml");
    m_settings->SetOutputRefreshRate(12.0);
    m_settings->SetProgramChangeChannel(4);
    ASSERT_TRUE(m_settings->Save());
    const std::string saved = PluginTest::ReadFile(Path("global.pref"));

    // Changed after saving, so memory holds 33 and the file 12. If Load applied anything before
    // finding the damage, the rate would show it.
    m_settings->SetOutputRefreshRate(33.0);
    // Half of the document leaves its root element unclosed, so it cannot be parsed.
    PluginTest::WriteFile(Path("global.pref"), saved.substr(0, saved.size() / 2));
    Wexel::CoreUtilities::CMemMessageLog log;
    EXPECT_FALSE(m_settings->Load(&log));
    // An assertion that ends the test, because entry 0 is read next and must exist.
    ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
    EXPECT_NE(std::string::npos, std::string(log.GetEntry(0).text.GetCString()).find(Path("global.pref")))
        << log.GetEntry(0).text.GetCString();
    EXPECT_EQ("C:\\Skins\\kept.xml", SkinFile(*m_settings));
    EXPECT_EQ(33.0, m_settings->GetOutputRefreshRate());
    EXPECT_EQ(4, m_settings->GetProgramChangeChannel());
}

TEST_F(AudioPluginDefaultSettingsTest, OlderDocumentsFallBackToTheDefaultRateAndNoProgramChannel) {
    // The same attributes under three versions: version 2 uses neither, version 3 uses the rate,
    // version 4 uses the rate and the channel. An unused rate becomes the default 30, an unused
    // channel -1.
    const struct {
        const char *document;
        double rate;
        int channel;
    } cases[] = {
        {"<GlobalSettings version=\"2\" outputRefreshRate=\"20\" programChangeChannel=\"3\"/>", 30.0, -1},
        {"<GlobalSettings version=\"3\" outputRefreshRate=\"20\" programChangeChannel=\"3\"/>", 20.0, -1},
        {"<GlobalSettings version=\"4\" outputRefreshRate=\"20\" programChangeChannel=\"3\"/>", 20.0, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        PluginTest::WriteFile(Path("global.pref"), c.document);
        m_settings->SetDefaultOutputRefreshRate(30.0);
        // The values set here differ from both the document and the fallbacks, so whatever is seen
        // afterwards was put there by Load. They are set in each round because all cases share one
        // object.
        m_settings->SetOutputRefreshRate(40.0);
        m_settings->SetProgramChangeChannel(9);
        m_settings->SetSkinFile("C:\\Skins\\other.xml");
        Wexel::CoreUtilities::CMemMessageLog log;
        // False does not mean that nothing was applied: the attributes found are used, the missing
        // ones get defaults, and one warning is logged.
        EXPECT_FALSE(m_settings->Load(&log)) << "values are missing";
        EXPECT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kWarning));
        EXPECT_EQ(c.rate, m_settings->GetOutputRefreshRate());
        EXPECT_EQ(c.channel, m_settings->GetProgramChangeChannel());
        EXPECT_EQ(Path("Factory\\default.xml"), SkinFile(*m_settings)) << "a missing skin is the default";
    }
}

TEST_F(AudioPluginDefaultSettingsTest, WithoutAFilePathNothingIsReadOrWritten) {
    const CTestPaths noFile("", Path("Factory\\default.xml"));
    CAudioPluginDefaultSettings settings(noFile);
    settings.SetParamInfos(MakeInfos(2), MakeInfos(0));
    settings.SetOutputRefreshRate(10.0);
    // The two calls answer differently when there is no file: Save reports failure because nothing
    // was stored, while Load reports success and leaves the rate at 10.
    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(10.0, settings.GetOutputRefreshRate());
    // A bare name, so this looks in the working directory and not in the test's folder.
    EXPECT_FALSE(Wexel::System::FileExists("global.pref"));
}

} // namespace AudioPluginDefaultSettingsTest
