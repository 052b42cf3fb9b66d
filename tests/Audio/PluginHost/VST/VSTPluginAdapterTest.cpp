/*
 * Loads the test plug-in through the host's own entry points and checks how adapters are made,
 * described, refused and torn down, and how modules are listed. The driver's log shows both
 * directions: the requests the host sent to the plug-in, and the answers the plug-in got from the
 * host callback. A test sets the driver's configuration first, then either calls Create or, when
 * it calls the host's functions directly, Apply. Tests that check whether a module was freed use
 * the legacy copy and end the driver's scope before looking.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/VST/VSTHostCallback.h"
#include "Wexel/Audio/PluginHost/VST/VSTModule.h"
#include "Wexel/Core/System/MessageLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace VSTPluginAdapterTest {

using VST2TestSupport::CDriver;
using Wexel::Audio::VSTHost::CreateVSTPluginAdapter;
using Wexel::Audio::VSTHost::GetVSTModulePlugins;
using Wexel::Audio::VSTHost::HostCallback;
using namespace VST2;

// The host's answer to one request the plug-in made, found by opcode and can-do text.
int64_t HostAnswer(const CDriver &driver, int32_t opcode, const char *text = nullptr, std::string *written = nullptr) {
    // The first match in log order wins, and a null text matches any text. A request made several
    // times is therefore judged by its earliest answer unless the text tells them apart.
    for (const VST2Test::CLogEntry &entry : driver.Log('H'))
        if (entry.opcode == opcode && (!text || std::strcmp(entry.text, text) == 0)) {
            // For a string request the entry's text is what the host wrote into the plug-in's
            // buffer, not something the plug-in asked about.
            if (written)
                *written = entry.text;
            return entry.answer;
        }
    // The failure is recorded without ending the test, so the caller's loop goes on to the other
    // requests. The value returned matches no expected answer.
    ADD_FAILURE() << "no request " << opcode << (text ? text : "");
    return -12345;
}

TEST(VSTPluginAdapterTest, HostCallbackAnswersThePluginWhileItOpens) {
    CDriver driver;
    auto adapter = driver.Create();
    std::string vendor;
    std::string product;
    const struct {
        int32_t opcode;
        const char *text;
        int64_t answer;
    } answers[] = {{HostOpcode::Version, nullptr, 2400},
                   {HostOpcode::CurrentId, nullptr, 0},
                   {HostOpcode::GetVendorVersion, nullptr, 1000},
                   // The plug-in is still being opened: the defaults, no time record.
                   {HostOpcode::GetSampleRate, nullptr, 44100},
                   {HostOpcode::GetBlockSize, nullptr, 512},
                   {HostOpcode::GetTime, nullptr, 0},
                   {HostOpcode::GetLanguage, nullptr, 1},
                   {HostOpcode::Automate, nullptr, 0},
                   {HostOpcode::CanDo, "sendVstEvents", 1},
                   {HostOpcode::CanDo, "sendVstMidiEvent", 1},
                   {HostOpcode::CanDo, "sendVstTimeInfo", 1},
                   {HostOpcode::CanDo, "receiveVstEvents", 1},
                   {HostOpcode::CanDo, "receiveVstMidiEvent", 1},
                   {HostOpcode::CanDo, "shellCategory", 1},
                   // Answered even before an editor exists.
                   {HostOpcode::CanDo, "sizeWindow", 1},
                   {HostOpcode::CanDo, "bypass", 0},
                   {HostOpcode::CanDo, "openFileSelector", 0},
                   {HostOpcode::CanDo, "", 0}};
    // The order of the table does not matter, as each row searches the whole log. Only the can-do
    // rows need a text, since they share one opcode.
    for (const auto &a : answers)
        EXPECT_EQ(a.answer, HostAnswer(driver, a.opcode, a.text)) << a.opcode << " " << (a.text ? a.text : "");
    // Only the strings matter here, so the answers are dropped. A request that was not made fails
    // inside the helper and leaves its string empty.
    HostAnswer(driver, HostOpcode::GetVendorString, nullptr, &vendor);
    HostAnswer(driver, HostOpcode::GetProductString, nullptr, &product);
    EXPECT_EQ("Vorlin Audio", vendor);
    EXPECT_EQ("Vorlin's VST Host", product);
}

// Calls the callback directly with a null effect, which it has to accept: a plug-in can call the
// host before it has returned its effect record.
TEST(VSTPluginAdapterTest, HostStringsEndWithinSixtyFourBytes) {
    char buffer[128];
    // The fill makes each byte the host leaves alone recognizable. Index 64 is the first byte past
    // the 64 allowed, so an 'x' there shows that neither text nor padding reached it.
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(0, HostCallback(nullptr, HostOpcode::GetProductString, 0, 0, buffer, 0));
    EXPECT_STREQ("Vorlin's VST Host", buffer);
    EXPECT_EQ('x', buffer[64]);
    // An opcode the host does not know is answered with 0, and so is a can-do request without a
    // text.
    EXPECT_EQ(0, HostCallback(nullptr, 9999, 0, 0, nullptr, 0));
    EXPECT_EQ(0, HostCallback(nullptr, HostOpcode::CanDo, 0, 0, nullptr, 0));
}

TEST(VSTPluginAdapterTest, ConstructionAndTeardownMakeTheListedRequests) {
    CDriver driver;
    {
        // The adapter lives in an inner scope so that its teardown is logged while the driver is
        // still there to be read.
        auto adapter = driver.Create();
        // The order counts as well as the content. Name and unit alternate for each of three
        // parameters, then come two input and two output pins.
        const std::vector<int32_t> expected = {
            EffectOpcode::Open,
            // The parameters' names and units.
            EffectOpcode::GetParamName, EffectOpcode::GetParamLabel, EffectOpcode::GetParamName,
            EffectOpcode::GetParamLabel, EffectOpcode::GetParamName, EffectOpcode::GetParamLabel,
            // The pins, then whether it bypasses itself and wants the time.
            EffectOpcode::GetInputProperties, EffectOpcode::GetInputProperties, EffectOpcode::GetOutputProperties,
            EffectOpcode::GetOutputProperties, EffectOpcode::CanDo, EffectOpcode::CanDo,
            // The description.
            EffectOpcode::GetEffectName, EffectOpcode::GetVendorString, EffectOpcode::GetProductString,
            EffectOpcode::GetPlugCategory};
        EXPECT_EQ(expected, driver.Opcodes());
        // The opcode list cannot tell the two can-do requests apart, so their texts are checked
        // here. The size is asserted first because both entries are indexed.
        const auto canDos = driver.Requests(EffectOpcode::CanDo);
        ASSERT_EQ(2u, canDos.size());
        EXPECT_STREQ("bypass", canDos[0].text);
        EXPECT_STREQ("receiveTimeInfo", canDos[1].text);
        // Drops the construction's requests, so that what is left after the scope is the teardown
        // alone.
        driver.ClearLog();
    }
    // The teardown switches nothing off: it only closes.
    EXPECT_EQ(std::vector<int32_t>({EffectOpcode::Close}), driver.Opcodes());
}

TEST(VSTPluginAdapterTest, ProductInformationComesFromThePlugin) {
    CDriver driver;
    auto adapter = driver.Create();
    const auto &info = adapter->GetProductInfo();
    EXPECT_STREQ("Wexel Test Gain", info.GetName());
    EXPECT_STREQ("Wexel Tests", info.GetVendor());
    EXPECT_STREQ("Wexel Tests", info.GetCopyright());
    EXPECT_STREQ("Test Gain Product", info.GetComment());
    EXPECT_EQ(2, info.GetCategory());
    EXPECT_NE(nullptr, adapter->GetEditor());
    EXPECT_NE(nullptr, adapter->GetPresetFileLoader());
    EXPECT_EQ(4, adapter->GetPresets().GetCount());
    EXPECT_STREQ("Program 3", adapter->GetPresets().GetAt(2).GetName());
    // Presets count from 0: index 2 is "Program 3", and applying it sends the program number 2.
    // The last request is the one looked at, whatever was sent before.
    EXPECT_TRUE(adapter->GetPresets().GetAt(2).Apply());
    EXPECT_EQ(2, driver.Requests(EffectOpcode::SetProgram).back().value);
}

// The synth flag outweighs the category: category 1 gives 2 for an effect but 10 for a synth.
// Categories 5 and 8 share 14.
TEST(VSTPluginAdapterTest, CategoriesMapToTheFrameworksAndNamesFallBackToTheModule) {
    const struct {
        int32_t category;
        bool synth;
        int expected;
    } cases[] = {{0, false, 13}, {1, false, 2},   {2, false, 10}, {3, false, 0},  {4, false, 1},
                 {6, false, 7},  {11, false, 11}, {5, false, 14}, {8, false, 14}, {1, true, 10}};
    CDriver driver;
    for (const auto &c : cases) {
        driver.Config().category = c.category;
        driver.Config().synth = c.synth;
        // With an empty effect name the adapter takes the module's file name without its
        // extension.
        driver.Config().effectName[0] = 0;
        driver.Config().hasEditor = false;
        auto adapter = driver.Create();
        ASSERT_NE(nullptr, adapter.get());
        EXPECT_EQ(c.expected, adapter->GetProductInfo().GetCategory()) << c.category;
        EXPECT_STREQ("VST2TestPlugin", adapter->GetProductInfo().GetName());
        EXPECT_EQ(nullptr, adapter->GetEditor());
    }
}

TEST(VSTPluginAdapterTest, AShellIsListedWithoutOpeningItAndMakesThePluginAsked) {
    CDriver driver;
    driver.Config().shell = true;
    driver.Apply();
    // Two plug-ins take three requests for the next one, as the last answer is what ends the list.
    // The shell itself is closed without having been opened.
    const auto plugins = GetVSTModulePlugins(VST2TestSupport::PluginPath);
    ASSERT_EQ(2u, plugins.size());
    EXPECT_EQ(VST2Test::ShellIdA, plugins[0].identifier);
    EXPECT_EQ("Shell Gain A", plugins[0].name);
    EXPECT_EQ(VST2Test::ShellIdB, plugins[1].identifier);
    EXPECT_EQ("Shell Gain B", plugins[1].name);
    EXPECT_EQ(
        std::vector<int32_t>({EffectOpcode::GetPlugCategory, EffectOpcode::ShellGetNextPlugin,
                              EffectOpcode::ShellGetNextPlugin, EffectOpcode::ShellGetNextPlugin, EffectOpcode::Close}),
        driver.Opcodes());

    auto adapter = driver.Create(VST2Test::ShellIdB);
    ASSERT_NE(nullptr, adapter.get());
    EXPECT_STREQ("Shell Gain B", adapter->GetProductInfo().GetName());
    // The identifier asked for during the entry point; 0 again once it returned.
    std::vector<int64_t> answers;
    // Collected in log order, because the sequence is the point: the identifier has to be set
    // while the entry point runs and cleared afterwards, or a later request would still name this
    // plug-in.
    for (const VST2Test::CLogEntry &entry : driver.Log('H')) {
        if (entry.opcode == HostOpcode::CurrentId)
            answers.push_back(entry.answer);
    }
    EXPECT_EQ(std::vector<int64_t>({VST2Test::ShellIdB, 0}), answers);
    EXPECT_EQ(0, HostCallback(&adapter->GetEffect(), HostOpcode::CurrentId, 0, 0, nullptr, 0));
}

TEST(VSTPluginAdapterTest, AnOrdinaryModuleIsListedOnceUnderItsFileName) {
    CDriver driver;
    // The name comes from the file and not from the plug-in's own "Wexel Test Gain", which is why
    // the requests below include none for a name. Identifier 0 stands for a plug-in that is not in
    // a shell.
    const auto plugins = GetVSTModulePlugins(VST2TestSupport::PluginPath);
    ASSERT_EQ(1u, plugins.size());
    EXPECT_EQ(0, plugins[0].identifier);
    EXPECT_EQ("VST2TestPlugin", plugins[0].name);
    EXPECT_EQ(std::vector<int32_t>({EffectOpcode::GetPlugCategory, EffectOpcode::Open, EffectOpcode::Close}),
              driver.Opcodes());
}

TEST(VSTPluginAdapterTest, AModuleWithOnlyTheLegacyEntryPointLoads) {
    CDriver driver(VST2TestSupport::LegacyPluginPath);
    auto adapter = driver.Create(0, VST2TestSupport::LegacyPluginPath);
    ASSERT_NE(nullptr, adapter.get());
    EXPECT_STREQ("Wexel Test Gain", adapter->GetProductInfo().GetName());
}

// Each case spoils one field of an otherwise valid record. Making an adapter must fail with a
// single error naming the field's group, and listing the module must give nothing.
TEST(VSTPluginAdapterTest, RecordsThatAreNoneOrDeclareImpossibleCountsAreRefusedWithAMessage) {
    const struct {
        const char *what;
        void (*change)(VST2Test::CConfig &);
        const char *message;
    } cases[] = {
        {"magic", [](VST2Test::CConfig &c) { c.magic = 0x12345678; }, "wrong magic number"},
        {"inputs", [](VST2Test::CConfig &c) { c.numInputs = -1; }, "inputs or outputs"},
        {"outputs", [](VST2Test::CConfig &c) { c.numOutputs = 1 << 20; }, "inputs or outputs"},
        {"params", [](VST2Test::CConfig &c) { c.numParams = -5; }, "parameters or programs"},
        {"programs", [](VST2Test::CConfig &c) { c.numPrograms = 1 << 30; }, "parameters or programs"},
        {"latency", [](VST2Test::CConfig &c) { c.latency = -3; }, "latency"},
    };
    // A new driver for each case keeps the change of one case out of the next.
    for (const auto &c : cases) {
        CDriver driver;
        c.change(driver.Config());
        driver.Apply();
        Wexel::CoreUtilities::CMemMessageLog log;
        EXPECT_EQ(nullptr, CreateVSTPluginAdapter(VST2TestSupport::PluginPath, 0, &log)) << c.what;
        ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError)) << c.what;
        EXPECT_NE(nullptr, std::strstr(log.GetEntry(0).text.GetCString(), c.message)) << c.what;
        EXPECT_TRUE(GetVSTModulePlugins(VST2TestSupport::PluginPath).empty()) << c.what;
        // Nothing was opened.
        EXPECT_TRUE(driver.Requests(EffectOpcode::Open).empty()) << c.what;
    }
    // One log serves both loads, so the error count goes from 1 to 2. The first file does not
    // exist; the second is a real system library that loads but has no plug-in entry point.
    Wexel::CoreUtilities::CMemMessageLog log;
    EXPECT_EQ(nullptr, CreateVSTPluginAdapter("NoSuchPlugin.dll", 0, &log));
    EXPECT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
    EXPECT_EQ(nullptr, CreateVSTPluginAdapter("kernel32.dll", 0, &log));
    EXPECT_EQ(2, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
}

// The messages of a log, one per line.
std::string Messages(const Wexel::CoreUtilities::CMemMessageLog &log) {
    // Joined so that a test can search for a fragment without knowing which entry holds it or how
    // severe it is.
    std::string text;
    for (int i = 0; i < log.GetMessagesCount(); ++i)
        text += std::string(log.GetEntry(i).text.GetCString()) + "\n";
    return text;
}

TEST(VSTPluginAdapterTest, AShellThatNeverEndsItsListStopsAtAPluginNamedAgainOrIsRefused) {
    // A repeated identifier counts as the end of the list, so the one plug-in is kept and nothing
    // is logged. A shell that keeps inventing new ones loses its whole list, hence 0, and the log
    // says why.
    const struct {
        int32_t endless;
        std::size_t listed;
        const char *message;
    } cases[] = {{VST2Test::SamePluginForEver, 1, nullptr}, {VST2Test::NewPluginForEver, 0, "never ends its list"}};
    for (const auto &c : cases) {
        CDriver driver;
        driver.Config().shell = true;
        driver.Config().endlessShell = c.endless;
        driver.Apply();
        Wexel::CoreUtilities::CMemMessageLog log;
        const auto plugins = GetVSTModulePlugins(VST2TestSupport::PluginPath, &log);
        EXPECT_EQ(c.listed, plugins.size()) << c.endless;
        if (!plugins.empty()) {
            EXPECT_EQ(VST2Test::ShellIdA, plugins[0].identifier);
            EXPECT_EQ("Endless 0", plugins[0].name);
        }
        if (c.message) {
            EXPECT_NE(std::string::npos, Messages(log).find(c.message)) << Messages(log);
        } else {
            EXPECT_EQ(0, log.GetMessagesCount()) << Messages(log);
        }
        // The shell is closed all the same.
        EXPECT_EQ(EffectOpcode::Close, driver.Opcodes().back()) << c.endless;
    }
}

// Whether the copy of the test plug-in with the legacy entry point is still loaded, by anyone: the
// tests that check that the host frees a module use that copy, which no other test leaves loaded
// (a record without the magic number keeps its module for good).
bool LegacyModuleLoaded() {
    // GetModuleHandleA does not raise the module's reference count, so asking does not itself keep
    // the module loaded.
    return GetModuleHandleA(VST2TestSupport::LegacyPluginPath) != nullptr;
}

TEST(VSTPluginAdapterTest, AnExceptionThePluginThrowsWhileItIsMadeFailsTheLoadAndFreesTheModule) {
    // The listing makes no request for parameter or effect names, so in those two cases it still
    // succeeds although making the adapter fails.
    const struct {
        int32_t opcode;
        bool listed; // the listing calls it too
    } cases[] = {{VST2Test::ThrowFromEntry, true},
                 {EffectOpcode::Open, true},
                 {EffectOpcode::GetParamName, false},
                 {EffectOpcode::GetEffectName, false}};
    for (const auto &c : cases) {
        // A copy left loaded by an earlier case would make the check at the end of the loop fail
        // for the wrong reason.
        ASSERT_FALSE(LegacyModuleLoaded());
        {
            // The driver holds the module too, so it has to go out of scope before the test can
            // tell whether the host let go.
            CDriver driver(VST2TestSupport::LegacyPluginPath);
            driver.Config().throwOpcode = c.opcode;
            driver.Apply();
            Wexel::CoreUtilities::CMemMessageLog log;
            EXPECT_EQ(nullptr, CreateVSTPluginAdapter(VST2TestSupport::LegacyPluginPath, 0, &log)) << c.opcode;
            EXPECT_NE(std::string::npos, Messages(log).find("threw an exception")) << c.opcode << Messages(log);
            // What was thrown is told.
            EXPECT_NE(std::string::npos, Messages(log).find("std::runtime_error (\"the test plug-in"))
                << c.opcode << Messages(log);
            // A plug-in that was made is closed.
            if (c.opcode != VST2Test::ThrowFromEntry) {
                // When the entry point itself throws there is no effect to close, so that case is
                // left out.
                EXPECT_EQ(EffectOpcode::Close, driver.Opcodes().back()) << c.opcode;
            }
            // A log of its own, so that the message from the failed load above cannot satisfy the
            // checks on the listing.
            Wexel::CoreUtilities::CMemMessageLog listLog;
            const auto plugins = GetVSTModulePlugins(VST2TestSupport::LegacyPluginPath, &listLog);
            // The flag says that the listing reaches the throwing call, and then its result must
            // be empty; otherwise the module must still be listed.
            EXPECT_EQ(c.listed, plugins.empty()) << c.opcode;
            if (c.listed) {
                EXPECT_NE(std::string::npos, Messages(listLog).find("threw an exception")) << c.opcode;
                EXPECT_NE(std::string::npos, Messages(listLog).find("std::runtime_error (\"the test plug-in"))
                    << c.opcode << Messages(listLog);
            }
        }
        // The test's own hold is gone: the host kept none.
        EXPECT_FALSE(LegacyModuleLoaded()) << c.opcode;
    }
}

TEST(VSTPluginAdapterTest, AnExceptionThePluginThrowsWhileItIsClosedEndsThereAndTheModuleIsFreed) {
    for (const int32_t opcode : {EffectOpcode::Close, EffectOpcode::EditClose}) {
        {
            CDriver driver(VST2TestSupport::LegacyPluginPath);
            driver.Config().throwOpcode = opcode;
            // Neither opcode is sent while the plug-in is made, so this load succeeds and the
            // exception waits for the teardown.
            auto adapter = driver.Create(0, VST2TestSupport::LegacyPluginPath);
            ASSERT_NE(nullptr, adapter.get());
            HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
            // The teardown sends EditClose only for an open editor, so without this the second
            // case would have nothing to throw from.
            adapter->GetEditor()->Open(parent);
            // Destroyed while the parent window and the driver still exist: the editor closes
            // inside a live window, and the throwing request can be read from the log afterwards.
            adapter.reset();
            DestroyWindow(parent);
            // Exactly one request shows that the host does not try again after the exception. The
            // text "throws" is how the log marks the call that threw.
            const auto requests = driver.Requests(opcode);
            ASSERT_EQ(1u, requests.size()) << opcode;
            EXPECT_STREQ("throws", requests[0].text);
        }
        EXPECT_FALSE(LegacyModuleLoaded()) << opcode;
    }
}

} // namespace VSTPluginAdapterTest
