/*
 * Checks how the host code loads a VST3 module, lists its classes, and creates and tears down an
 * adapter, mainly by comparing the calls that a test module records with an expected sequence. A
 * test typically makes a CTestModule, sets flags through Configure that make it misbehave, calls
 * the host functions and then reads two logs: the module's calls and the host's error messages.
 * Flags meant to disturb creation have to be set before the adapter is made, while ClearLog
 * between creation and reset isolates the teardown calls. Lifecycle reduces the module's log to
 * creation, wiring and teardown, so that parameter reads do not enter those comparisons.
 */
#include "Audio/PluginHost/VST3/TestModule.h"

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Category.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/Core/System/MessageLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace VST3PluginAdapterTest {

using namespace VST3HostTest;
using Wexel::Audio::VST3Host::CreateVST3PluginAdapter;
using Wexel::Audio::VST3Host::CVST3PluginAdapter;
using Wexel::Audio::VST3Host::GetVST3ModuleClasses;
using Lines = std::vector<std::string>;

// The two audio classes of the test module, in the order its factory lists them. GainClass keeps
// its controller in a second object, while SingleClass is component and controller in one, so a
// test picks the class whose wiring it needs.
const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
const Steinberg::FUID SingleClass(0xB38E2A61, 0x7C054F9D, 0xA1D26B8E, 0x44F0E713);

// The calls that make up creation, wiring and teardown, without the queries and reads between them.
const Lines LifecyclePrefixes = {"module.",
                                 "factory.createInstance",
                                 "factory.destroyed",
                                 "processor.initialize",
                                 "processor.getControllerClassId",
                                 "processor.connect",
                                 "processor.disconnect",
                                 "processor.getState",
                                 "processor.terminate",
                                 "processor.destroyed",
                                 "single.initialize",
                                 "single.connect",
                                 "single.disconnect",
                                 "single.getState",
                                 "single.setComponentState",
                                 "single.setComponentHandler",
                                 "single.setKnobMode",
                                 "single.createView",
                                 "single.terminate",
                                 "single.destroyed",
                                 "controller.",
                                 "view.isPlatformTypeSupported",
                                 "view.setFrame",
                                 "view.destroyed"};

// The controller's lines of the lifecycle; its queries and parameter reads are left out.
Lines Lifecycle(CTestModule &module) {
    // The prefix "controller." lets through whatever the controller logs, so its lines need a
    // second filter; lines of the other objects pass at once because their first 11 characters
    // differ. For example, "controller.getParameterCount" contains "getParam" and is dropped,
    // while "controller.connect" stays.
    Lines kept;
    for (const std::string &line : module.Log(LifecyclePrefixes))
        if (line.compare(0, 11, "controller.") != 0 ||
            (line.find("queryInterface") == std::string::npos && line.find("getParam") == std::string::npos &&
             line.find("Unit") == std::string::npos && line.find("Program") == std::string::npos))
            kept.push_back(line);
    return kept;
}

// The buffer holds the 32 hexadecimal digits of an identifier and the closing null. Comparing
// identifiers as text makes a failed expectation print them readably.
std::string Text(const Steinberg::FUID &id) {
    char text[33];
    id.ToString(text);
    return text;
}

// Three class descriptions are read but two classes come back, so the remaining one must be left
// out of the list.
TEST(VST3PluginAdapterTest, ModuleClassesAreItsAudioClassesInFactoryOrder) {
    CTestModule module;
    const auto classes = GetVST3ModuleClasses(TestBundle().c_str());
    ASSERT_EQ(2u, classes.size());
    EXPECT_EQ(GainClass, classes[0].classId);
    EXPECT_STREQ("Wexel Test Gain", classes[0].name.GetCString());
    EXPECT_EQ(SingleClass, classes[1].classId);
    EXPECT_STREQ("Wexel Test Single", classes[1].name.GetCString());
    // The count is asked again before each index, so three classes take four counts, the last of
    // which ends the loop. The factory has to be released before ExitDll, because its code lives
    // in the module.
    EXPECT_EQ((Lines{"module.InitDll", "module.GetPluginFactory", "module.factory made", "factory.countClasses",
                     "factory.getClassInfo 0", "factory.countClasses", "factory.getClassInfo 1", "factory.countClasses",
                     "factory.getClassInfo 2", "factory.countClasses", "factory.destroyed", "module.ExitDll"}),
              module.Log());
}

TEST(VST3PluginAdapterTest, UnusableModulesAreRefusedWithTheirReason) {
    // Each case breaks one thing: either the path is wrong and the flags are empty, or the path is
    // the good bundle and a flag makes the module fail at a later step.
    const struct {
        const char *flags;
        std::string path;
        const char *message;
    } cases[] = {
        {"", NoEntryBundle(), "exports no GetPluginFactory"},
        {"", TestBundle() + "/missing", "could not be loaded"},
        {"init-dll-fails", TestBundle(), "refused to start (InitDll)"},
        {"no-factory", TestBundle(), "gave no plug-in factory"},
        {"no-classes", TestBundle(), "offers no audio plug-in"},
    };
    CTestModule module;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.path + " " + test.flags);
        module.Configure(test.flags);
        Wexel::CoreUtilities::CMemMessageLog log;
        EXPECT_TRUE(GetVST3ModuleClasses(test.path.c_str(), &log).empty());
        // This is an ASSERT because the next lines read entry 0, which must exist.
        ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
        EXPECT_NE(nullptr, std::strstr(log.GetEntry(0).text.GetCString(), test.message))
            << log.GetEntry(0).text.GetCString();
    }
    // The same refusal is now met through creation instead of listing. The log is cleared first so
    // that it holds the calls of this one attempt: ExitDll still follows an InitDll that refused,
    // and the factory is not asked for.
    module.ClearLog();
    module.Configure("init-dll-fails");
    Wexel::CoreUtilities::CMemMessageLog log;
    EXPECT_EQ(nullptr, CreateVST3PluginAdapter(TestBundle().c_str(), GainClass, &log));
    EXPECT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
    EXPECT_EQ((Lines{"module.InitDll", "module.ExitDll"}), module.Log());
}

// Whether the test module is still loaded, by anyone.
bool TestLibraryLoaded() {
    // GetModuleHandleA finds a library already mapped into the process without adding a reference,
    // so asking does not itself keep the module loaded. A null answer means that the last
    // reference is gone.
    return GetModuleHandleA("WexelTestVST3.vst3") != nullptr;
}

TEST(VST3PluginAdapterTest, AnExceptionTheModuleThrowsWhileItIsMadeFailsTheLoadAndUnloadsIt) {
    // The flags throw at successively later steps of a load. Listing the classes reads
    // descriptions without making an instance, so it meets the first two exceptions and not those
    // of createInstance and initialize.
    const struct {
        const char *flags;
        bool listed; // listing the classes meets it too
    } cases[] = {{"throw-init-dll", true},
                 {"throw-factory", true},
                 {"throw-create", false},
                 {"throw-initialize", false}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.flags);
        {
            // The inner block ends the CTestModule and the logs before the library is looked for,
            // so that nothing local to the case can still be holding it.
            CTestModule module;
            module.Configure(test.flags);
            Wexel::CoreUtilities::CMemMessageLog log;
            EXPECT_EQ(nullptr, CreateVST3PluginAdapter(TestBundle().c_str(), GainClass, &log));
            ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
            EXPECT_NE(nullptr, std::strstr(log.GetEntry(0).text.GetCString(), "threw an exception"))
                << log.GetEntry(0).text.GetCString();
            // What was thrown is told.
            EXPECT_NE(nullptr, std::strstr(log.GetEntry(0).text.GetCString(), "std::runtime_error (\""))
                << log.GetEntry(0).text.GetCString();
            // ExitDll as the last line shows that no recorded call into the module came after it,
            // even though the load was abandoned halfway.
            EXPECT_EQ("module.ExitDll", module.Log().back());
            Wexel::CoreUtilities::CMemMessageLog listLog;
            EXPECT_EQ(test.listed, GetVST3ModuleClasses(TestBundle().c_str(), &listLog).empty());
            // With "throw-create" and "throw-initialize" the listing succeeds, so no error may be
            // logged for it, although creation with the same flag has just failed.
            EXPECT_EQ(test.listed ? 1 : 0, listLog.GetMessagesCount(Wexel::Core::IMessageLog::kError));
        }
        EXPECT_FALSE(TestLibraryLoaded());
    }
}

// An exception after the component was initialised fails the load with what was thrown, and what
// was initialised is terminated before the module is unloaded.
TEST(VST3PluginAdapterTest, AnExceptionAfterInitialisationTerminatesWhatWasInitialised) {
    // The flag names the call that throws, and controllerInitialised says whether the controller
    // was already initialised by then. The component is asked for its controller's class before a
    // controller exists, so in the first case there is no controller to terminate.
    const struct {
        const char *flags;
        const char *thrown;
        bool controllerInitialised;
    } cases[] = {{"throw-at-processor.getControllerClassId", "processor.getControllerClassId throws", false},
                 {"throw-at-controller.connect", "controller.connect throws", true},
                 {"throw-at-controller.setComponentState", "controller.setComponentState throws", true},
                 {"throw-at-controller.getParameterCount", "controller.getParameterCount throws", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        {
            CTestModule module;
            module.Configure(c.flags);
            Wexel::CoreUtilities::CMemMessageLog log;
            // The pointer is declared outside the macro so that the test can check both that
            // nothing was thrown to the caller and that the result is null.
            CVST3PluginAdapter *adapter = nullptr;
            EXPECT_NO_THROW(adapter = CreateVST3PluginAdapter(TestBundle().c_str(), GainClass, &log));
            EXPECT_EQ(nullptr, adapter);
            ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
            const std::string message = log.GetEntry(0).text.GetCString();
            EXPECT_NE(std::string::npos, message.find("threw an exception")) << message;
            EXPECT_NE(std::string::npos, message.find(std::string("std::runtime_error (\"") + c.thrown + "\")"))
                << message;
            // What was initialised last is terminated first. For "throw-at-controller.connect" the
            // expected lines are controller.terminate, processor.terminate, module.ExitDll; for
            // the class identifier case the first of these is absent.
            const Lines lines = module.Log({"processor.terminate", "controller.terminate", "module.ExitDll"});
            Lines expected = {"processor.terminate", "module.ExitDll"};
            if (c.controllerInitialised)
                expected.insert(expected.begin(), "controller.terminate");
            EXPECT_EQ(expected, lines);
        }
        EXPECT_FALSE(TestLibraryLoaded());
    }
}

TEST(VST3PluginAdapterTest, AnExceptionThePluginThrowsWhileItEndsGoesNoFurther) {
    {
        CTestModule module;
        std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        ASSERT_NE(nullptr, adapter);
        // The flag is set after creation has succeeded, so the exception arises in the teardown
        // that reset starts. It must be caught inside: a destructor is noexcept by default, and an
        // exception leaving it would end the whole test process.
        module.Configure("throw-terminate");
        module.ClearLog();
        adapter.reset();
        const Lines log = module.Log();
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "processor.terminate"));
        EXPECT_EQ("module.ExitDll", log.back());
    }
    EXPECT_FALSE(TestLibraryLoaded());
}

TEST(VST3PluginAdapterTest, APluginRefusingInitialisationIsTerminatedAndUnloaded) {
    CTestModule module;
    module.Configure("refuse-initialize");
    Wexel::CoreUtilities::CMemMessageLog log;
    EXPECT_EQ(nullptr, CreateVST3PluginAdapter(TestBundle().c_str(), GainClass, &log));
    ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
    EXPECT_STREQ("The VST3 plug-in \"Wexel Test Gain\" refused to initialise", log.GetEntry(0).text.GetCString());
    // The component is terminated although it refused to initialise, and it is released before the
    // factory and the module. There is one createInstance line, because the controller is not made
    // once the component has refused.
    EXPECT_EQ(
        (Lines{"module.InitDll", "module.GetPluginFactory", "module.factory made",
               "factory.createInstance Wexel Test Gain IComponent", "processor.initialize host=Vorlin's VST3 Host",
               "processor.terminate", "processor.destroyed", "factory.destroyed", "module.ExitDll"}),
        Lifecycle(module));
}

TEST(VST3PluginAdapterTest, AClassOutsideTheModuleIsRefused) {
    CTestModule module;
    Wexel::CoreUtilities::CMemMessageLog log;
    // This identifier matches neither class of the module. The module itself loads, so the failure
    // has to unwind it again, which the closing ExitDll line shows.
    EXPECT_EQ(nullptr, CreateVST3PluginAdapter(TestBundle().c_str(), Steinberg::FUID(1, 2, 3, 4), &log));
    EXPECT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
    EXPECT_EQ("module.ExitDll", module.Log().back());
}

TEST(VST3PluginAdapterTest, APluginWithASeparateControllerIsCreatedWiredAndTornDownInOrder) {
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    // The order carries dependencies. The component must name its controller's class before the
    // controller can be made, and the factory is released once both exist. The controller is
    // connected first, so it can already receive the message that is logged right after
    // processor.connect. The component's state is read before it is handed to the controller, and
    // the view is asked about HWND before it gets its frame.
    EXPECT_EQ(
        (Lines{"module.InitDll", "module.GetPluginFactory", "module.factory made",
               "factory.createInstance Wexel Test Gain IComponent", "processor.initialize host=Vorlin's VST3 Host",
               "processor.getControllerClassId", "factory.createInstance Wexel Test Gain Controller IEditController",
               "controller.initialize host=Vorlin's VST3 Host", "factory.destroyed", "controller.connect",
               "processor.connect", "controller.notify hello answer=42 ratio=0.5 text=from the processor blob=abc",
               "processor.getState", "controller.setComponentState", "controller.setComponentHandler handler",
               "controller.setKnobMode 2", "controller.createView editor", "view.isPlatformTypeSupported HWND",
               "view.setFrame frame"}),
        Lifecycle(module));
    EXPECT_NE(nullptr, adapter->GetEditor());
    EXPECT_NE(adapter->GetController(), nullptr);

    module.ClearLog();
    adapter.reset();
    // Teardown cuts the connections first, so that neither side can message an object that is
    // going away. The view goes before the controller that made it, the controller before the
    // component, and ExitDll comes after the last object is destroyed.
    EXPECT_EQ((Lines{"controller.disconnect", "processor.disconnect", "view.destroyed", "controller.terminate",
                     "controller.destroyed", "processor.terminate", "processor.destroyed", "module.ExitDll"}),
              Lifecycle(module));
}

// A component that is its own controller is initialised and terminated once, not twice, also when
// it answers FUnknown with another of its bases.
TEST(VST3PluginAdapterTest, APluginInOneObjectIsInitialisedAndTerminatedOnce) {
    for (const char *identity : {"", "foreign-identity"}) {
        SCOPED_TRACE(identity);
        CTestModule module;
        module.Configure(identity);
        std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), SingleClass));
        ASSERT_NE(nullptr, adapter);
        // The one object stands at both ends of the connection, so connect is logged twice, as is
        // disconnect in the teardown below, while initialize appears once. It also receives its
        // own state through setComponentState.
        EXPECT_EQ(
            (Lines{"module.InitDll", "module.GetPluginFactory", "module.factory made",
                   "factory.createInstance Wexel Test Single IComponent", "single.initialize host=Vorlin's VST3 Host",
                   "factory.destroyed", "single.connect", "single.connect", "single.getState",
                   "single.setComponentState", "single.setComponentHandler handler", "single.setKnobMode 2",
                   "single.createView editor", "view.isPlatformTypeSupported HWND", "view.setFrame frame"}),
            Lifecycle(module));
        // Under the COM identity rule, asking one object for FUnknown through different interfaces
        // gives the same pointer. With "foreign-identity" the object answers with another of its
        // bases, so the pointers are compared in the plain case alone.
        if (!*identity) {
            Steinberg::IPtr<Steinberg::FUnknown> component(
                Steinberg::QueryInterface<Steinberg::FUnknown>(adapter->GetComponent()));
            Steinberg::IPtr<Steinberg::FUnknown> controller(
                Steinberg::QueryInterface<Steinberg::FUnknown>(adapter->GetController()));
            EXPECT_EQ(component.Get(), controller.Get());
        }
        module.ClearLog();
        adapter.reset();
        EXPECT_EQ((Lines{"single.disconnect", "single.disconnect", "view.destroyed", "single.terminate",
                         "single.destroyed", "module.ExitDll"}),
                  Lifecycle(module));
    }
}

// Modules whose buses cannot be hosted are refused with the reason, the module unloaded and the
// host running on: a bus count beyond what can be wired, and buses whose proposals do not end.
TEST(VST3PluginAdapterTest, PluginsWithBusesThatCannotBeHostedAreRefused) {
    // The count 2147483647 is the largest 32-bit signed value, far above the limit of 256 that the
    // message names. The second case is stopped by elapsed time, so it can take about 10 seconds
    // to run.
    const struct {
        const char *flag;
        const char *message;
    } cases[] = {
        {"huge-bus-count", "The VST3 plug-in \"Wexel Test Gain\" has 2147483647 audio input and 1 audio output "
                           "buses: at most 256 in each direction can be hosted"},
        {"many-buses", "The VST3 plug-in \"Wexel Test Gain\" was still answering proposals of bus arrangements "
                       "after 10 s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        CTestModule module;
        module.Configure(c.flag);
        Wexel::CoreUtilities::CMemMessageLog log;
        EXPECT_EQ(nullptr, CreateVST3PluginAdapter(TestBundle().c_str(), GainClass, &log));
        ASSERT_EQ(1, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
        // Searching backwards from position 0 can match at the very start alone, so the result is
        // 0 exactly when the text begins with the message. Whatever follows that beginning is left
        // open.
        EXPECT_EQ(0, std::string(log.GetEntry(0).text.GetCString()).rfind(c.message, 0))
            << log.GetEntry(0).text.GetCString();
        const Lines lines = module.Log();
        EXPECT_EQ("module.ExitDll", lines.back());
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "processor.terminate"));
    }
    // The same module, with buses it can have, still loads.
    CTestModule module;
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    EXPECT_NE(nullptr, adapter);
}

TEST(VST3PluginAdapterTest, WithoutAControllerClassIdTheControllerClassesAreTried) {
    CTestModule module;
    // The component does not name its controller's class here, so the host has to find one among
    // the factory's classes. The log shows that the controller it settles on is created and
    // initialised as usual.
    module.Configure("no-controller-id");
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    ASSERT_NE(nullptr, adapter->GetController());
    const Lines created = module.Log({"factory.createInstance", "controller.initialize"});
    EXPECT_EQ((Lines{"factory.createInstance Wexel Test Gain IComponent",
                     "factory.createInstance Wexel Test Gain Controller IEditController",
                     "controller.initialize host=Vorlin's VST3 Host"}),
              created);
    EXPECT_EQ(4, adapter->GetAudioProcessor().GetParameters().GetCount());
}

TEST(VST3PluginAdapterTest, ProductInformationComesFromTheClassDescription) {
    CTestModule module;
    const struct {
        const char *flags;
        const Steinberg::FUID &classId;
        const char *name;
        const char *vendor;
        const char *version;
        int category;
    } cases[] = {
        {"", GainClass, "Wexel Test Gain", "Wexel Tests", "1.2.3", 0},
        {"", SingleClass, "Wexel Test Single", "Wexel Tests", "0.9", 2},
        // Without the second factory interface: the first description's name, the factory's vendor.
        {"no-factory2", GainClass, "Wexel Test Gain", "Wexel Test Factory", "", 13},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(std::string(test.name) + " " + test.flags);
        module.Configure(test.flags);
        std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), test.classId));
        ASSERT_NE(nullptr, adapter);
        const auto &info = adapter->GetProductInfo();
        EXPECT_STREQ(test.name, info.GetName());
        EXPECT_STREQ(test.vendor, info.GetVendor());
        EXPECT_STREQ(test.vendor, info.GetCopyright());
        EXPECT_STREQ(test.version, info.GetVersion());
        EXPECT_EQ(test.category, info.GetCategory());
        EXPECT_EQ(Text(test.classId), Text(adapter->GetClassId()));
    }
}

TEST(VST3PluginAdapterTest, SubCategoriesGiveTheFrameworkCategory) {
    // The first part decides how the rest is read: "Fx|Spatial" gives 2 but "Spatial|Fx" gives 14,
    // and "Analyzer" alone gives 14 where "Fx|Analyzer" gives 0. A further part does not disturb a
    // match, as "Fx|Delay|Mono" shows with 6.
    const struct {
        const char *subCategories;
        int category;
    } cases[] = {
        {"Fx|Analyzer", 0},
        {"Fx|Dynamics", 1},
        {"Fx|Filter", 4},
        {"Fx|Distortion", 5},
        {"Fx|Delay|Mono", 6},
        {"Fx|Reverb", 7},
        {"Fx|Modulation", 8},
        {"Instrument|Synth", 10},
        {"Fx|Generator", 11},
        {"Fx", 2},
        {"Fx|Spatial", 2},
        {"Spatial|Fx", 14},
        {"", 14},
        {"Analyzer", 14},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.category, Wexel::Audio::VST3Host::CategoryFromSubCategories(test.subCategories))
            << test.subCategories;
}

TEST(VST3PluginAdapterTest, AViewWithoutNativeWindowsGivesNoEditor) {
    CTestModule module;
    // Whether the view declines HWND or there is no view at all, the adapter is still created and
    // just its editor is null. Callers must therefore check GetEditor even after a successful
    // load.
    for (const char *flags : {"view-no-hwnd", "no-view"}) {
        module.Configure(flags);
        std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        ASSERT_NE(nullptr, adapter) << flags;
        EXPECT_EQ(nullptr, adapter->GetEditor()) << flags;
    }
}

} // namespace VST3PluginAdapterTest
