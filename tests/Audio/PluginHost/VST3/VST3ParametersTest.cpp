/*
 * Checks how a hosted VST3 plug-in's parameters appear to the framework: which are exposed, how
 * plain values map to the plug-in's normalised ones, and how edits travel in both directions. The
 * fixture opens a plug-in from the test bundle; the module's exports choose its behaviour, log its
 * calls and trigger edits as if the user had made them in the plug-in. Host edits are checked in
 * that log, plug-in edits in the framework's parameters and events. Behaviour has to be configured
 * before the plug-in is created if it affects the parameter list.
 */
#include "Audio/PluginHost/VST3/TestModule.h"
#include "Support/EventCounter.h"

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"
#include "Wexel/Audio/PluginHost/VST3/VST3AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3ComponentHandler.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VST3ParametersTest {

using namespace VST3HostTest;
using Wexel::Audio::VST3Host::CreateVST3PluginAdapter;
using Wexel::Audio::VST3Host::CVST3AudioProcessor;
using Wexel::Audio::VST3Host::CVST3PluginAdapter;
using Wexel::DataModel::Objects::ICaptureParam;
using WexelTest::CEventCounter;
using Lines = std::vector<std::string>;

const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
const Steinberg::FUID SingleClass(0xB38E2A61, 0x7C054F9D, 0xA1D26B8E, 0x44F0E713);

// The text arrives as an array the caller must delete, so it is copied first; a null text becomes
// an empty string.
std::string ToText(const ICaptureParam &param, double value) {
    char *text = nullptr;
    param.GetInfo().GetValueToText().ToText(value, &text);
    const std::string result = text ? text : "";
    delete[] text;
    return result;
}

class VST3ParametersTest : public ::testing::Test {
protected:
    // Each test starts with the gain plug-in. A test that needs the other class or a different
    // parameter list calls Create again.
    void SetUp() override { Create(GainClass); }
    void Create(const Steinberg::FUID &classId) {
        // The new adapter is created before reset deletes the old one, so both exist for a moment.
        m_adapter.reset(CreateVST3PluginAdapter(TestBundle().c_str(), classId));
        ASSERT_NE(nullptr, m_adapter);
        // Creating a plug-in makes calls of its own; they are dropped so that a test's log holds
        // only what it caused.
        m_module.ClearLog();
    }
    ICaptureParam &Param(int index) { return m_adapter->GetAudioProcessor().GetParameters().GetAt(index); }
    // Gives access to the full list of the plug-in's parameters, including those the framework
    // does not show. The cast relies on the adapter's processor being the VST3 one.
    Wexel::Audio::VST3Host::CVST3HostParamsAdapter &HostParams() {
        return static_cast<CVST3AudioProcessor &>(m_adapter->GetAudioProcessor()).GetHostParameters();
    }

    // Declared before the adapter, so it is destroyed after it: the module stays loaded until the
    // plug-in has been released.
    CTestModule m_module;
    std::unique_ptr<CVST3PluginAdapter> m_adapter;
};

TEST_F(VST3ParametersTest, ParametersUpToTheLastAutomatableOneAreExposed) {
    // Bypass at index 3 is the last automatable parameter, so the list shown ends there: four of
    // the five. Program, not automatable itself, stays in the list because cutting it out would
    // shift the indices behind it.
    EXPECT_EQ(4, m_adapter->GetAudioProcessor().GetParameters().GetCount());
    EXPECT_EQ(5, HostParams().GetParameterCount());
    const struct {
        const char *name;
        const char *unit;
        int type;
        double min, defaultValue, max;
        unsigned id;
        // This is the parameter's place in the whole list, not a count of automatable ones: Bypass
        // has 3, although only two automatable parameters come before it. -1 stands for not
        // automatable.
        int automatableIndex;
    } cases[] = {
        {"Gain", "x", Wexel::DataModel::Objects::ParamType::Real, 0, 1, 2, 100, 0},
        {"Mode", "", Wexel::DataModel::Objects::ParamType::Integer, 0, 0, 3, 101, 1},
        // Not automatable, but before the last automatable parameter.
        {"Program", "", Wexel::DataModel::Objects::ParamType::Integer, 0, 0, 3, 102, -1},
        {"Bypass", "", Wexel::DataModel::Objects::ParamType::Boolean, 0, 0, 1, 103, 3},
    };
    for (int index = 0; index < 4; ++index) {
        const auto &test = cases[index];
        SCOPED_TRACE(test.name);
        const auto &info = Param(index).GetInfo();
        EXPECT_STREQ(test.name, info.GetName());
        EXPECT_STREQ(test.unit, info.GetUnit());
        EXPECT_EQ(test.type, info.GetType());
        EXPECT_DOUBLE_EQ(test.min, info.GetMin());
        EXPECT_DOUBLE_EQ(test.defaultValue, info.GetDefault());
        EXPECT_DOUBLE_EQ(test.max, info.GetMax());
        EXPECT_EQ(test.id, HostParams().GetIdAt(index));
        EXPECT_EQ(test.automatableIndex, HostParams().GetAutomatableIndex(test.id));
    }
    EXPECT_EQ(104u, HostParams().GetIdAt(4));
    // The two views of one value: normalised 0.5 in the range 0 to 2 is the plain value 1.
    EXPECT_DOUBLE_EQ(0.5, HostParams().GetNormalizedValue(0));
    EXPECT_DOUBLE_EQ(1.0, Param(0).GetValue());
}

// A synth's hidden slots for MIDI controllers, behind its parameters, are not exposed: what the
// user lists, maps and learns is the plug-in's parameters alone, at the same indices; the plug-in
// keeps all of them, and its state holds them.
TEST_F(VST3ParametersTest, HiddenParametersBehindTheVisibleOnesAreNotExposed) {
    // The flag must be set before the second Create, since SetUp has already built a plug-in with
    // the ordinary list.
    m_module.Configure("hidden-parameters");
    Create(GainClass);
    const auto &parameters = m_adapter->GetAudioProcessor().GetParameters();
    ASSERT_EQ(4, parameters.GetCount());
    const char *names[] = {"Gain", "Mode", "Program", "Bypass"};
    for (int index = 0; index < 4; ++index)
        EXPECT_STREQ(names[index], Param(index).GetInfo().GetName());
    // The five parameters, and a slot for each of 130 controllers on 16 channels.
    const int all = 5 + 16 * 130;
    EXPECT_EQ(all, HostParams().GetParameterCount());
    // The first hidden slot sits right behind the five ordinary parameters, so the indices 0 to 4
    // mean the same with or without the slots.
    EXPECT_EQ(1000u, HostParams().GetIdAt(5));
    Wexel::Serialization::CMemDataObject state;
    ASSERT_TRUE(m_adapter->SerializeTo(state));
    // The plug-in's chunk grows by 8 bytes per parameter on top of 4. With 5 + 2080 = 2085
    // parameters that is 16684 bytes, so the hidden ones are saved as well.
    EXPECT_EQ(4u + 8u * static_cast<unsigned>(all), Binary(state, "chunk").size());
}

// A synth may list its hidden slots for MIDI controllers in front of its parameters: they keep
// their places, so that indices, states and automation stay, but the user is offered the
// plug-in's parameters alone.
TEST_F(VST3ParametersTest, HiddenParametersInFrontOfTheVisibleOnesKeepTheirPlacesButAreNotOffered) {
    m_module.Configure("hidden-parameters-first");
    Create(GainClass);
    // 16 times 130 gives 2080 slots, so the first real parameter is at index 2080.
    const int slots = 16 * 130;
    auto &parameters = m_adapter->GetAudioProcessor().GetParameters();
    // The slots and the parameters up to the last visible automatable one.
    ASSERT_EQ(slots + 4, parameters.GetCount());
    EXPECT_EQ(slots + 5, HostParams().GetParameterCount());
    EXPECT_STREQ("MIDI CC", Param(0).GetInfo().GetName());
    EXPECT_STREQ("Gain", Param(slots).GetInfo().GetName());
    EXPECT_EQ(100u, HostParams().GetIdAt(slots));
    // The slots in front are counted, so Gain has index 2080 here and not 0. Stored automation
    // depends on this number staying put.
    EXPECT_EQ(slots, HostParams().GetAutomatableIndex(100));
    // Filters the exposed list down to what the user may choose from. Positions in it are not
    // parameter indices: offered 0 is parameter 2080.
    Wexel::Audio::PluginHost::COfferedParams offered(parameters);
    ASSERT_EQ(4, offered.GetCount());
    const char *names[] = {"Gain", "Mode", "Program", "Bypass"};
    for (int index = 0; index < 4; ++index) {
        EXPECT_STREQ(names[index], offered.GetAt(index).GetInfo().GetName());
        // Comparing addresses shows that the offered entries are the very same parameter objects,
        // so an edit made through either list reaches the other.
        EXPECT_EQ(&Param(slots + index), &offered.GetAt(index));
    }

    Param(slots).SetValue(1.5);
    // 1.5 in the range 0 to 2 is 0.75 normalised, sent under the identifier 100 and not under the
    // index, so the slots in front cannot misdirect it.
    EXPECT_EQ((Lines{"controller.setParamNormalized 100 0.75"}), m_module.Log({"controller.setParamNormalized"}));
    EXPECT_DOUBLE_EQ(0.75, HostParams().GetNormalizedValue(slots));
    Wexel::Serialization::CMemDataObject state;
    ASSERT_TRUE(m_adapter->SerializeTo(state));
    EXPECT_EQ(4u + 8u * static_cast<unsigned>(slots + 5), Binary(state, "chunk").size());
}

// A plug-in made of one object may answer the old value until its next block: the hosting shows
// the value it set until the plug-in reports another.
TEST_F(VST3ParametersTest, AValueSetThroughTheHostingReadsBackUntilThePluginReportsAnother) {
    // With this flag the plug-in may go on answering the old value after a set, and no audio block
    // is processed in this test to bring it up to date.
    m_module.Configure("values-from-process");
    Create(SingleClass);
    ICaptureParam &drive = Param(1);
    EXPECT_DOUBLE_EQ(25, drive.GetValue());
    CEventCounter changed(drive.GetValueChangedEventProvider());
    drive.SetValue(80);
    EXPECT_DOUBLE_EQ(80, drive.GetValue());
    // The parameter's plain range is a hundred times its normalised one: 80 is held as 0.8, and
    // the plug-in's 0.5 further down reads as 50.
    EXPECT_DOUBLE_EQ(0.8, HostParams().GetNormalizedValue(1));
    EXPECT_EQ(1, changed.Take());
    // Set again, it is no change.
    drive.SetValue(80);
    // The comparison has to use the value the hosting set. Compared with the plug-in's stale
    // answer, 80 would look new and cause a second notification.
    EXPECT_EQ(0, changed.Take());
    m_adapter->GetAudioProcessor().SetBypass(true);
    // The bypass parameter follows the same rule: it reads as set although the plug-in has not
    // processed a block since.
    EXPECT_TRUE(m_adapter->GetAudioProcessor().IsBypassed());
    // The plug-in's own edit is what it reports.
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("perform", 201, 0.5));
    EXPECT_DOUBLE_EQ(50, drive.GetValue());
}

TEST_F(VST3ParametersTest, PositionsAndTextsAreThePluginsOwn) {
    const auto &gain = Param(0).GetInfo();
    // Both directions go through the range 0 to 2: 1.5 sits at position 0.75, and position 0.25 is
    // the value 0.5.
    EXPECT_DOUBLE_EQ(0.75, gain.GetPositionMapper().ValueToPosition(1.5));
    EXPECT_DOUBLE_EQ(0.5, gain.GetPositionMapper().PositionToValue(0.25));
    EXPECT_EQ("1.50 x", ToText(Param(0), 1.5));
    EXPECT_EQ("Hot", ToText(Param(1), 2));
    // The starting value lies outside the range, so the 1.25 must come from the conversion. It
    // then serves as the value that the two refused texts may not touch.
    double value = -1;
    EXPECT_TRUE(gain.GetValueToText().FromText("1.25", &value));
    EXPECT_DOUBLE_EQ(1.25, value);
    // Text the plug-in refuses leaves the value alone.
    EXPECT_FALSE(gain.GetValueToText().FromText("loud", &value));
    // "7" is a number, but above the maximum of 2; it is refused and not clamped.
    EXPECT_FALSE(gain.GetValueToText().FromText("7", &value));
    EXPECT_DOUBLE_EQ(1.25, value);
}

TEST_F(VST3ParametersTest, SettingAValueReachesThePluginAndTheCacheOnce) {
    CEventCounter changed(Param(0).GetValueChangedEventProvider());
    Param(0).SetValue(1.5);
    EXPECT_EQ((Lines{"controller.setParamNormalized 100 0.75"}), m_module.Log({"controller.setParamNormalized"}));
    EXPECT_EQ(1, changed.Take());
    EXPECT_DOUBLE_EQ(0.75, HostParams().GetNormalizedValue(0));
    EXPECT_DOUBLE_EQ(1.5, Param(0).GetValue());
    // The value the plug-in already holds changes nothing.
    m_module.ClearLog();
    // An equal value is stopped before the plug-in: no call in the log and no event.
    Param(0).SetValue(1.5);
    EXPECT_TRUE(m_module.Log({"controller.setParamNormalized"}).empty());
    EXPECT_EQ(0, changed.Take());
    // A plug-in that answers with an edit of its own still gives one notification.
    m_module.Configure("echo-perform");
    Param(0).SetValue(0.5);
    EXPECT_EQ(1, changed.Take());
    EXPECT_DOUBLE_EQ(0.25, HostParams().GetNormalizedValue(0));
}

TEST_F(VST3ParametersTest, ThePluginsOwnEditsReachTheFrameworkParameters) {
    CEventCounter changed(Param(0).GetValueChangedEventProvider());
    CEventCounter captured(Param(0).GetCaptureEvent());
    CEventCounter released(Param(0).GetReleaseEvent());
    // A gesture made in the plug-in: begin, one value, end. Each step gives one framework event,
    // and the normalised 0.25 appears as the plain value 0.5.
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("begin", 100));
    EXPECT_TRUE(Param(0).IsCaptured());
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("perform", 100, 0.25));
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("end", 100));
    EXPECT_FALSE(Param(0).IsCaptured());
    EXPECT_EQ(1, captured.Count());
    EXPECT_EQ(1, changed.Count());
    EXPECT_EQ(1, released.Count());
    EXPECT_DOUBLE_EQ(0.25, HostParams().GetNormalizedValue(0));
    EXPECT_DOUBLE_EQ(0.5, Param(0).GetValue());

    // Parameters that are not automatable, exposed or not, update the cache only.
    CEventCounter programChanged(Param(2).GetValueChangedEventProvider());
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("begin", 102));
    // Parameter 102 is exposed but not automatable, so the gesture is accepted without the
    // framework's parameter becoming captured.
    EXPECT_FALSE(Param(2).IsCaptured());
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("perform", 102, 1.0));
    // Identifier 104 is at index 4, behind the exposed list. There is no framework parameter to
    // notify, but the cached value must still follow.
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("perform", 104, 0.5));
    EXPECT_EQ(0, programChanged.Count());
    EXPECT_DOUBLE_EQ(1.0, HostParams().GetNormalizedValue(2));
    EXPECT_DOUBLE_EQ(0.5, HostParams().GetNormalizedValue(4));
    // Unknown identifiers are answered with success too.
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("perform", 999, 0.5));
    // The restart flags travel in the value argument, since the module's one export serves all of
    // these calls.
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("restart", 0, Steinberg::Vst::kParamValuesChanged));
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("handler2", 0));
    EXPECT_EQ(Steinberg::kResultOk, m_module.HandlerCall("unithandler", 0));
    EXPECT_EQ(Steinberg::kNoInterface, m_module.HandlerCall("view", 0));
}

TEST_F(VST3ParametersTest, TheComponentHandlerAnswersWhatItOffers) {
    // Made without an adapter to pass edits on to, so the answers below are the handler's own. It
    // is reference counted: the test ends it with release and does not delete it.
    auto *handler = new Wexel::Audio::VST3Host::CVST3ComponentHandler(nullptr);
    EXPECT_EQ(Steinberg::kNotImplemented, handler->requestOpenEditor("editor"));
    EXPECT_EQ(Steinberg::kResultOk, handler->restartComponent(Steinberg::Vst::kLatencyChanged));
    EXPECT_EQ(Steinberg::kResultOk, handler->performEdit(100, 0.5));
    EXPECT_EQ(Steinberg::kResultOk, handler->setDirty(true));
    EXPECT_EQ(Steinberg::kResultOk, handler->startGroupEdit());
    EXPECT_EQ(Steinberg::kResultOk, handler->finishGroupEdit());
    const struct {
        const Steinberg::InterfaceID &iid;
        bool answered;
    } cases[] = {
        {Steinberg::FUnknown::iid, true},
        {Steinberg::Vst::IComponentHandler::iid, true},
        {Steinberg::Vst::IComponentHandler2::iid, true},
        {Steinberg::Vst::IUnitHandler::iid, true},
        {Steinberg::Vst::IEditController::iid, false},
    };
    for (const auto &test : cases) {
        // Starts as a non-null dummy, so that a refused query has to write null itself to pass.
        void *object = reinterpret_cast<void *>(1);
        const Steinberg::tresult result = handler->queryInterface(test.iid.bytes, &object);
        EXPECT_EQ(test.answered ? Steinberg::kResultOk : Steinberg::kNoInterface, result);
        EXPECT_EQ(test.answered, object != nullptr);
        // Each answered query added a reference, which is given back here.
        if (object)
            static_cast<Steinberg::FUnknown *>(object)->release();
    }
    // A count of 0 shows that the references from the queries were all returned and that the last
    // one was the test's own.
    EXPECT_EQ(0u, handler->release());
}

TEST_F(VST3ParametersTest, ProgramsOfTheRootListArePresets) {
    auto &presets = m_adapter->GetPresets();
    ASSERT_EQ(4, presets.GetCount());
    const char *names[] = {"Init", "Bright", "Dark", "Wide"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], presets.GetAt(i).GetName());
    // Applying a preset sets the program parameter. Entry 2 of four is 2 / (4 - 1), which the log
    // prints as 0.666667. Parameter 102 is not automatable, but that does not keep the host from
    // setting it.
    EXPECT_TRUE(presets.GetAt(2).Apply());
    EXPECT_EQ((Lines{"controller.setParamNormalized 102 0.666667"}), m_module.Log({"controller.setParamNormalized"}));
    EXPECT_DOUBLE_EQ(2.0 / 3.0, HostParams().GetNormalizedValue(2));
}

// A program-change parameter at index 0 is as good as any other.
TEST_F(VST3ParametersTest, AProgramChangeParameterAtIndexZeroGivesPresets) {
    // Guards against index 0 being taken for "no program parameter".
    Create(SingleClass);
    auto &presets = m_adapter->GetPresets();
    ASSERT_EQ(5, presets.GetCount());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(presets.GetAt(i).Apply());
        // Five programs span the range 0 to 1 in steps of 1 / 4, so entry 3 gives 0.75 and the
        // last entry exactly 1.
        EXPECT_DOUBLE_EQ(i * 0.25, HostParams().GetNormalizedValue(0)) << presets.GetAt(i).GetName();
    }
    EXPECT_STREQ("Three", presets.GetAt(2).GetName());
    // The program-change parameter is exposed (an automatable one follows it), the last is bypass.
    EXPECT_EQ(3, m_adapter->GetAudioProcessor().GetParameters().GetCount());
    m_adapter->GetAudioProcessor().SetBypass(true);
    EXPECT_TRUE(m_adapter->GetAudioProcessor().IsBypassed());
    // Bypass is a parameter like the others, at index 2, and turning it on sets its normalised
    // value to 1.
    EXPECT_DOUBLE_EQ(1.0, HostParams().GetNormalizedValue(2));
}

} // namespace VST3ParametersTest
