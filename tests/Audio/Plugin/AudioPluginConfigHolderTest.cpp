/*
 * Checks how plugin configurations are shared between holders and when they go away. Holders are
 * created with equal or different names and packages, and the tests compare the settings pointers
 * they return. Whether a configuration is the earlier one or a new one is told by IsInitialized,
 * which a test sets through Initialize and looks for again after holders have been released. The
 * last test does the same with four threads creating and releasing holders at once.
 */
#include "Wexel/Audio/Plugin/AudioPluginConfigHolder.h"

#include "Wexel/Audio/Plugin/AudioPluginConfig.h"
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"
#include "Wexel/Audio/Plugin/PackageInfo.h"
#include "Wexel/Core/Containers/OwnedCollection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace AudioPluginConfigHolderTest {

using namespace Wexel::Audio::Plugin;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::IConstParamInfo;

namespace {

using CInfos = Wexel::CoreUtilities::TOwnedCollection<CParamInfo, IConstParamInfo>;

// The descriptions are all alike; the tests tell lists apart by their count alone.
CInfos MakeInfos(int count) {
    CInfos infos;
    for (int i = 0; i < count; ++i)
        infos.Add(new CParamInfo(2, 0.0, 1.0, 0.0, "Param", "", ""));
    return infos;
}

// Finds the number of inputs from outside: the probe is filled with -1, the configuration
// overwrites the entries it holds, and the leading entries that are no longer negative are
// counted. Three inputs leave 0, 1, 2, -1, ... and give 3. The result cannot exceed the probe's
// 64.
int InputCount(IAudioPluginStaticSettings &config) {
    Wexel::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> probe(64);
    for (int i = 0; i < probe.GetCount(); ++i)
        probe[i].SetNumber(-1);
    config.GetDefaultSettings().GetInputCCSettings(probe);
    int count = 0;
    while (count < probe.GetCount() && probe[count].GetNumber() >= 0)
        ++count;
    return count;
}

} // namespace

TEST(AudioPluginConfigHolder, HoldersOfOneNameAndPackageShareTheirConfiguration) {
    const CPackageInfo package("Vorlin Audio", "Vorlin's Quarvex", "Sub");
    CAudioPluginConfigHolder first("Wexel Shared", &package);
    CAudioPluginConfigHolder second("Wexel Shared", &package);
    CAudioPluginConfigHolder other("Wexel Other", &package);
    CAudioPluginConfigHolder unpackaged("Wexel Shared", nullptr);
    // Name and sub-folder are joined without a separator, so "Wexel Shared" with "Sub" and this
    // plain name both make "Wexel SharedSub".
    CAudioPluginConfigHolder sameKey("Wexel SharedSub", nullptr);

    ASSERT_NE(nullptr, first.GetStaticSettings());
    EXPECT_EQ(first.GetStaticSettings(), second.GetStaticSettings());
    EXPECT_NE(first.GetStaticSettings(), other.GetStaticSettings());
    EXPECT_NE(first.GetStaticSettings(), unpackaged.GetStaticSettings()) << "the key holds the sub-folder";
    EXPECT_EQ(first.GetStaticSettings(), sameKey.GetStaticSettings()) << "the key is the name and sub-folder text";
    EXPECT_STREQ("Wexel Shared", first.GetName());

    first.GetStaticSettings()->GetDefaultSettings().SetProgramChangeChannel(5);
    EXPECT_EQ(5, second.GetStaticSettings()->GetDefaultSettings().GetProgramChangeChannel());
    // The settings file name starts with the same joined text as the key.
    const std::string settingsFile = first.GetStaticSettings()->GetFilePaths().GetGlobalSettingsFilePath();
    EXPECT_NE(std::string::npos, settingsFile.find("Wexel SharedSub-globalSettings.xml")) << settingsFile;
}

TEST(AudioPluginConfigHolder, LastHolderTakesTheConfigurationWithIt) {
    // Held by pointer so that the test can release it before its scope ends.
    auto first = std::make_unique<CAudioPluginConfigHolder>("Wexel Released", nullptr);
    first->GetStaticSettings()->Initialize(MakeInfos(2), MakeInfos(0));
    {
        // Lives only in this block: its end must not remove the configuration while first still
        // holds it.
        CAudioPluginConfigHolder second("Wexel Released", nullptr);
        EXPECT_TRUE(second.GetStaticSettings()->IsInitialized());
    }
    EXPECT_TRUE(first->GetStaticSettings()->IsInitialized()) << "a holder remains";
    first.reset();
    // The flag is checked rather than the address, since a new configuration could be allocated
    // where the old one was.
    CAudioPluginConfigHolder again("Wexel Released", nullptr);
    EXPECT_FALSE(again.GetStaticSettings()->IsInitialized());
}

TEST(AudioPluginConfig, InitializeKeepsTheFirstDescriptions) {
    TAudioPluginConfig<CAudioPluginDummyFilePaths> config("Wexel Initialize", nullptr);
    EXPECT_FALSE(config.IsInitialized());
    config.Initialize(MakeInfos(3), MakeInfos(1));
    // The second call must have no effect: the input count stays 3 and does not become 7.
    config.Initialize(MakeInfos(7), MakeInfos(2));
    EXPECT_TRUE(config.IsInitialized());
    EXPECT_EQ(3, InputCount(config));
    EXPECT_STREQ(config.GetFilePaths().GetGlobalSettingsFilePath(), config.GetLayout().GetGlobalSettingsFilePath());
}

TEST(AudioPluginConfigHolder, ThreadsCreatingOneNameAtOnceShareOneConfiguration) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ready{0};
        // Sized before the threads start, so each thread writes its own element and the vector
        // never reallocates under them.
        std::vector<std::unique_ptr<CAudioPluginConfigHolder>> holders(4);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < holders.size(); ++i)
            threads.emplace_back([&, i] {
                ++ready;
                // Every thread waits here until all four have arrived, which makes the
                // constructions overlap as far as possible.
                while (ready < static_cast<int>(holders.size()))
                    std::this_thread::yield();
                holders[i] = std::make_unique<CAudioPluginConfigHolder>("Wexel Concurrent", nullptr);
                // Thread i offers 3 + i inputs, so the counts are 3, 4, 5 and 6 and any one of
                // them may win.
                holders[i]->GetStaticSettings()->Initialize(MakeInfos(3 + static_cast<int>(i)), MakeInfos(1));
            });
        for (auto &thread : threads)
            thread.join();
        IAudioPluginStaticSettings *shared = holders[0]->GetStaticSettings();
        for (const auto &holder : holders)
            ASSERT_EQ(shared, holder->GetStaticSettings()) << "round " << round;
        const int count = InputCount(*shared);
        EXPECT_TRUE(count >= 3 && count <= 6) << count;

        // Released at once as well: the last one out removes the configuration.
        threads.clear();
        for (auto &holder : holders)
            threads.emplace_back([&holder] { holder.reset(); });
        for (auto &thread : threads)
            thread.join();
        // All holders are gone by now, so an initialized configuration here would be one left
        // behind. This holder ends with the round, and the next round starts without a
        // configuration.
        CAudioPluginConfigHolder fresh("Wexel Concurrent", nullptr);
        EXPECT_FALSE(fresh.GetStaticSettings()->IsInitialized()) << "round " << round;
    }
}

} // namespace AudioPluginConfigHolderTest
