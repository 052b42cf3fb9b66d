// The plug-in's objects in a skin model: the "dsp." and "midi." identifiers with their records,
// made only for what a document uses, each a timer proxy that follows the plug-in at its ticks,
// writes through to it and tells the editor's commands; and model files of the plug-in, which see
// the plug-in's constants and set their proxies' periods.
#include "Audio/Plugin/FilePathsTestSupport.h"
#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "SkinEngine/Support/ActionTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginModelFile.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginObjectsExport.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/ObjectLookup.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>

namespace PluginObjectsExportTest {

namespace {

using namespace PluginTest;
namespace AppEngine = Wexel::AppEngine;
namespace ParamType = Objects::ParamType;
using Plugin::CPluginExportListeners;

// Formats a value with the record's own converter. The converter hands back an array that the
// caller must free, so the text is copied before delete[]; a pointer left null becomes an empty
// string.
std::string Text(const Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    const std::string copy = text ? text : "";
    delete[] text;
    return copy;
}

// A value of the parameter's range that it does not hold.
double OtherValue(const Objects::IConstCaptureParam &param) {
    const Objects::IConstParamInfo &info = param.GetInfo();
    // Gives the maximum, or the minimum when the parameter already stands at its maximum. A
    // controller number with range 0 to 127 that holds 65 gets 127. This works only where the two
    // limits differ.
    return param.GetValue() == info.GetMax() ? info.GetMin() : info.GetMax();
}

// Exports a connected and prepared plug-in into an empty model. Time passes only when a test calls
// TickAll, so each test can look at a proxy both before and after it has followed its source.
class PluginExport : public testing::Test {
protected:
    PluginExport() {
        plugin.Connect();
        DSP::CFilterSetup setup;
        setup.maxBlockSize = 256;
        // These two numbers, 48000 and 256, are what the exported scalars are expected to show
        // until a test prepares the plug-in again.
        plugin.internals->Prepare(48000.0, setup);
    }

    const Plugin::IPluginGUIConnections &Connections() { return plugin.internals->GetGUIConnections(); }
    // Everything, or only the identifiers named.
    bool Export(std::initializer_list<const char *> used = {}) {
        // A null list means no filter, so calling Export without arguments exports the whole
        // table. The list is filled before the call because it decides which proxies are made.
        AppEngine::CSkinModelExposure *names = nullptr;
        if (used.size() > 0) {
            names = &usedNames;
            for (const char *id : used)
                usedNames.AddExposed(id);
        }
        return Plugin::ExportPluginObjects(Connections(), model, names, listeners);
    }
    // Collects the identifiers the model really holds, so a test can also prove that nothing else
    // was exported.
    std::set<std::string> Identifiers() {
        std::set<std::string> ids;
        AppEngine::ForEachObject(model.GetObjectsDictionary(),
                                 [&](const char *id, Wexel::Runtime::IDynamicObject &) { ids.insert(id); });
        return ids;
    }
    // Finds writable parameters only: a read-only one gives null here and has to be looked up with
    // ConstParam.
    Objects::ICaptureParam *Param(const char *id) {
        return AppEngine::FindParam(model.GetObjectsDictionary(), id, nullptr, "parameter");
    }
    const Objects::IConstCaptureParam *ConstParam(const char *id) {
        return AppEngine::FindConstParam(model.GetObjectsDictionary(), id, nullptr, "parameter");
    }
    // Looks an object up by the interface it offers. The result is null when the identifier is
    // unknown and also when the object lacks that interface, which tests use to prove that
    // something is read-only.
    template <class T> T *Object(const char *id) {
        return AppEngine::FindObject<T>(model.GetObjectsDictionary(), id, nullptr, "object");
    }

    // Members are destroyed in reverse order, so the model goes before the log, the timers and the
    // plug-in. Keep it declared after them, since it is given the addresses of the timers and the
    // log.
    CTestPlugin plugin;
    ActionTest::CManualTimers timers;
    Wexel::CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinModel model{&timers, nullptr, &log};
    AppEngine::CSkinModelExposure usedNames;
    CPluginExportListeners listeners;
};

TEST_F(PluginExport, TheScalarsCarryTheirRecordsAndFollowThePluginAtTheNextTick) {
    ASSERT_TRUE(Export());
    // The sample rate and block size have no real upper limit, so their records carry the largest
    // double as maximum.
    const double largest = std::numeric_limits<double>::max();
    struct CCase {
        const char *id;
        const char *name;
        const char *unit;
        int type;
        double max;
        double value;
    };
    // The test DSP is stereo in and out, one bus each.
    for (const CCase &c :
         {CCase{"dsp.sample_rate", "Sample Rate", "Hz", ParamType::Real, largest, 48000.0},
          CCase{"dsp.max_block_size", "Max Block Size", "samples", ParamType::Real, largest, 256.0},
          CCase{"dsp.connected_inputs_count", "Connected Audio Inputs", "", ParamType::Integer, 2, 2},
          CCase{"dsp.connected_outputs_count", "Connected Audio Outputs", "", ParamType::Integer, 2, 2},
          CCase{"dsp.input_busses_count", "Audio Input Busses", "", ParamType::Integer, 1, 1},
          CCase{"dsp.output_busses_count", "Audio Output Busses", "", ParamType::Integer, 1, 1}}) {
        SCOPED_TRACE(c.id);
        const Objects::IConstCaptureParam *param = ConstParam(c.id);
        ASSERT_NE(nullptr, param);
        // The writable lookup must fail for an object that the const lookup has just found.
        EXPECT_EQ(nullptr, Param(c.id)) << "read-only";
        const Objects::IConstParamInfo &info = param->GetInfo();
        EXPECT_STREQ(c.name, info.GetName());
        // A record without a unit may return null, which is treated like an empty unit because
        // EXPECT_STREQ tells the two apart.
        EXPECT_STREQ(c.unit, info.GetUnit() ? info.GetUnit() : "");
        EXPECT_EQ(c.type, info.GetType());
        EXPECT_EQ(0.0, info.GetMin());
        EXPECT_EQ(c.max, info.GetMax());
        EXPECT_EQ(c.value, param->GetValue());
        // Made as real records: two decimals, whatever the type.
        EXPECT_NE(std::string::npos, Text(info, c.value).find('.')) << Text(info, c.value);
    }

    // Preparing again changes the source behind proxies that already exist. They keep showing
    // 48000 until their timer fires, then take the new rate and block size without another export.
    DSP::CFilterSetup setup;
    setup.maxBlockSize = 64;
    plugin.internals->Prepare(44100.0, setup);
    EXPECT_EQ(48000.0, ConstParam("dsp.sample_rate")->GetValue()) << "before the tick";
    timers.TickAll();
    EXPECT_EQ(44100.0, ConstParam("dsp.sample_rate")->GetValue());
    EXPECT_EQ(64.0, ConstParam("dsp.max_block_size")->GetValue());
}

TEST_F(PluginExport, EveryObjectOfTheTableIsExportedWhenNoListIsGiven) {
    ASSERT_TRUE(Export());
    const std::set<std::string> ids = Identifiers();
    // Input 0 is the instance's "Bypass"; the test DSP has one gain and four more inputs.
    for (const char *id : {"dsp.sample_rate",
                           "dsp.max_block_size",
                           "dsp.connected_inputs_count",
                           "dsp.connected_outputs_count",
                           "dsp.input_busses_count",
                           "dsp.output_busses_count",
                           "dsp.input0",
                           "dsp.input5",
                           "dsp.input5.paused",
                           "dsp.output0",
                           "dsp.output0.paused",
                           "dsp.private_output0",
                           "dsp.input_curve0",
                           "dsp.output_curve0",
                           "dsp.input_string0",
                           "dsp.input_string1",
                           "dsp.input_surface0",
                           "dsp.input_property0",
                           "dsp.input_property0.paused",
                           "midi.last_message",
                           "midi.last_message.channel",
                           "midi.last_message.cc",
                           "midi.input0.channel",
                           "midi.input5.cc",
                           "midi.input3.min",
                           "midi.input3.max",
                           "midi.input3.enabled",
                           "midi.output0.channel",
                           "midi.output0.enabled"})
        EXPECT_EQ(1u, ids.count(id)) << id;
    // Indices are zero-based, so six inputs end at dsp.input5 and one output ends at dsp.output0.
    // The last two names show that the scalars and the MIDI settings have no pause switch.
    for (const char *id : {"dsp.input6", "dsp.output1", "dsp.output_string0", "dsp.output_surface0",
                           "dsp.output_property0", "midi.input6.cc", "dsp.sample_rate.paused", "midi.input0.cc.paused"})
        EXPECT_EQ(0u, ids.count(id)) << id;
    // Kinds of which the plug-in has none, such as output strings, are passed over without an
    // error in the log.
    EXPECT_EQ(0, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));
}

TEST_F(PluginExport, ASkinThatUsesOnlyOneInputGetsOneProxyAndNothingElse) {
    ASSERT_TRUE(Export({"dsp.input2"}));
    // The pause switch dsp.input2.paused is missing too: using a proxy does not bring in its
    // companion, which has to be named itself.
    EXPECT_EQ(std::set<std::string>{"dsp.input2"}, Identifiers());
    // One proxy costs one timer, so leaving out unused identifiers also saves the timers they
    // would run on.
    EXPECT_EQ(1u, timers.timers.size());
    ASSERT_NE(nullptr, Param("dsp.input2"));
    EXPECT_STREQ(plugin.Param(2).GetInfo().GetName(), Param("dsp.input2")->GetInfo().GetName());
}

TEST_F(PluginExport, WritesReachThePluginAtOnceAndThePluginsChangesShowAtTheTick) {
    ASSERT_TRUE(Export());
    Objects::ICaptureParam *level = Param("dsp.input5");
    ASSERT_NE(nullptr, level);
    // No tick stands between this write and the check on the plug-in: the proxy passes a new value
    // straight to its source.
    level->SetValue(12.0);
    EXPECT_EQ(12.0, plugin.Param(5).GetValue());

    // The other direction waits. The source now holds -6 while the proxy still shows the 12
    // written before, until the tick brings them together.
    plugin.Param(5).SetValue(-6.0);
    EXPECT_EQ(12.0, level->GetValue());
    timers.TickAll();
    EXPECT_EQ(-6.0, level->GetValue());

    auto *title = Object<Objects::ICaptureString>("dsp.input_string0");
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("untitled", title->GetValue());
    title->SetValue("Lead");
    // CreateValue returns a new array that belongs to the caller, hence the array form of
    // unique_ptr.
    std::unique_ptr<char[]> stored(Connections().GetInputStrings()->GetAt(0).CreateValue());
    EXPECT_STREQ("Lead", stored.get());

    auto *response = Object<Objects::IConstCaptureCurve>("dsp.output_curve0");
    ASSERT_NE(nullptr, response);
    // The same identifier answers to the const interface and not to the writable one, because
    // output curves are set by the DSP.
    EXPECT_EQ(nullptr, Object<Objects::ICaptureCurve>("dsp.output_curve0")) << "read-only";
    EXPECT_EQ(1.0, response->GetValue().Compute(0.3));
}

TEST_F(PluginExport, APausedProxyStopsFollowingItsSourceAndCatchesUpWhenResumed) {
    ASSERT_TRUE(Export());
    const Objects::IConstCaptureParam *meter = ConstParam("dsp.output0");
    Objects::ICaptureParam *paused = Param("dsp.output0.paused");
    ASSERT_NE(nullptr, meter);
    ASSERT_NE(nullptr, paused);
    EXPECT_STREQ("dsp.output0.paused", paused->GetInfo().GetName());
    EXPECT_EQ(ParamType::Boolean, paused->GetInfo().GetType());
    EXPECT_EQ(0.0, paused->GetValue()) << "a new proxy runs";

    // The switch is itself a parameter, and its new value reads back at once, without a tick.
    paused->SetValue(1.0);
    EXPECT_EQ(1.0, paused->GetValue());
    (*plugin.outputs)[0].SetValue(0.75);
    timers.TickAll();
    // The tick has passed and the source stands at 0.75, yet the meter keeps its old 0.
    EXPECT_EQ(0.0, meter->GetValue());

    // Nothing needs to change in the source after resuming: the next tick picks up the 0.75 that
    // was set during the pause.
    paused->SetValue(0.0);
    timers.TickAll();
    EXPECT_EQ(0.75, meter->GetValue());
}

TEST_F(PluginExport, TheEditorsCommandsHearWhatTheyAreGivenOnceEach) {
    CCountingCommand input, state, midiInput, midiOutput;
    // The commands must be in place before Export, which is handed the listeners. Their order is
    // input, state, MIDI input, MIDI output, the same as the columns of the cases below.
    listeners = {&input, &state, &midiInput, &midiOutput};
    // Input 1 made a command: it changes no state.
    plugin.Param(1).GetInfoRecord().SetType(ParamType::Trigger);
    ASSERT_TRUE(Export());
    struct CCase {
        const char *id;
        int input, state, midiInput, midiOutput;
    };
    // Each of these writes tells the input command. The state command hears all but the trigger,
    // and the MIDI commands hear only the settings of their own direction.
    for (const CCase &c : {CCase{"midi.input0.cc", 1, 1, 1, 0}, CCase{"midi.output0.channel", 1, 1, 0, 1},
                           CCase{"dsp.input2", 1, 1, 0, 0}, CCase{"dsp.input1", 1, 0, 0, 0}}) {
        SCOPED_TRACE(c.id);
        Objects::ICaptureParam *param = Param(c.id);
        ASSERT_NE(nullptr, param);
        // The value has to differ from the current one, so that the write is a real change. The
        // tick that follows must not report it a second time.
        param->SetValue(OtherValue(*param));
        timers.TickAll();
        // Reading with exchange also sets the counter back to zero, so each case starts fresh and
        // its numbers do not add up with those before.
        EXPECT_EQ(c.input, input.count.exchange(0));
        EXPECT_EQ(c.state, state.count.exchange(0));
        EXPECT_EQ(c.midiInput, midiInput.count.exchange(0));
        EXPECT_EQ(c.midiOutput, midiOutput.count.exchange(0));
    }
    // OtherValue moved both settings to their maximum, 127 for the controller number and 16 for
    // the channel, and the writes arrived in the plug-in's own settings.
    EXPECT_EQ(127, plugin.internals->GetMIDIController().GetInputSettings().GetAt(0).GetNumber());
    EXPECT_EQ(16, plugin.internals->GetMIDIController().GetOutputSettings().GetAt(0).GetChannel());
}

TEST_F(PluginExport, MIDISettingsAreParametersNamedAfterTheirParameter) {
    ASSERT_TRUE(Export());
    const Objects::IConstParamInfo &level = plugin.Param(5).GetInfo();
    const std::string name = level.GetName();
    struct CCase {
        const char *id;
        std::string name;
        int type;
        double min, max, defaultValue;
        double shown;
        const char *text;
    };
    // Channel, controller number and switch have fixed ranges, while min and max take type and
    // range from the parameter itself, here -24 to 24.
    for (const CCase &c : {CCase{"midi.input5.channel", name + " Channel", ParamType::Integer, 0, 16, 0, 3, "3"},
                           CCase{"midi.input5.cc", name + " CC", ParamType::Integer, 0, 127, 65, 74, "74"},
                           CCase{"midi.input5.min", name + " min", level.GetType(), -24, 24, 0, -12, nullptr},
                           CCase{"midi.input5.max", name + " max", level.GetType(), -24, 24, 0, 12, nullptr},
                           CCase{"midi.input5.enabled", name + " Enabled", ParamType::Boolean, 0, 1, 0, 1, "On"}}) {
        SCOPED_TRACE(c.id);
        Objects::ICaptureParam *param = Param(c.id);
        ASSERT_NE(nullptr, param);
        const Objects::IConstParamInfo &info = param->GetInfo();
        EXPECT_EQ(c.name, info.GetName());
        EXPECT_EQ(c.type, info.GetType());
        EXPECT_EQ(c.min, info.GetMin());
        EXPECT_EQ(c.max, info.GetMax());
        EXPECT_EQ(c.defaultValue, info.GetDefault());
        // The cases for min and max give no text, so their formatting is not compared.
        if (c.text) {
            EXPECT_EQ(c.text, Text(info, c.shown));
        }
        param->SetValue(c.shown);
    }
    // All five proxies wrote to one setting, so it is read once after the loop, when channel,
    // number, both limits and the switch have been set.
    const Plugin::IMIDICCSetting &setting = plugin.internals->GetMIDIController().GetInputSettings().GetAt(5);
    EXPECT_EQ(3, setting.GetChannel());
    EXPECT_EQ(74, setting.GetNumber());
    EXPECT_EQ(-12.0, setting.GetMin());
    EXPECT_EQ(12.0, setting.GetMax());
    EXPECT_TRUE(setting.IsMIDIEnabled());
}

TEST_F(PluginExport, TheLastMessageFollowsTheMIDIThreadAtTheTick) {
    // Only two fields are asked for, yet midi.last_message is found below: the fields bring along
    // the object they share, which carries the refresh period for both.
    ASSERT_TRUE(Export({"midi.last_message.channel", "midi.last_message.cc"}));
    const Objects::IConstCaptureParam *channel = ConstParam("midi.last_message.channel");
    const Objects::IConstCaptureParam *cc = ConstParam("midi.last_message.cc");
    ASSERT_NE(nullptr, channel);
    ASSERT_NE(nullptr, cc);
    EXPECT_STREQ("Channel", channel->GetInfo().GetName());
    EXPECT_EQ(1.0, channel->GetInfo().GetMin());
    EXPECT_EQ(16.0, channel->GetInfo().GetMax());
    EXPECT_STREQ("CC", cc->GetInfo().GetName());
    auto *period = Object<Wexel::Core::IRefreshTime>("midi.last_message");
    ASSERT_NE(nullptr, period);
    EXPECT_EQ(50, period->GetRefreshTime());

    // The counter is attached before the message is set, so it would catch an event raised too
    // early.
    WexelTest::CEventCounter changes(cc->GetValueChangedEventProvider());
    Plugin::CMIDICCMessage message;
    message.SetChannel(3);
    message.SetController(74);
    message.SetValue(100);
    plugin.internals->GetMIDIController().GetLastMessage().Set(message, false);
    EXPECT_EQ(0, changes.Count()) << "nothing on the MIDI thread";
    timers.TickAll();
    // One message gives one change event, raised in the tick. Take is used here where the check
    // before the tick used Count.
    EXPECT_EQ(1, changes.Take());
    EXPECT_EQ(3.0, channel->GetValue());
    EXPECT_EQ(74.0, cc->GetValue());
}

TEST_F(PluginExport, WithoutSourcesTheirObjectsAreLeftOut) {
    Plugin::CGUIConnections empty;
    // Having nothing to export counts as success: the call returns true and leaves neither objects
    // nor timers behind.
    ASSERT_TRUE(Plugin::ExportPluginObjects(empty, model, nullptr, listeners));
    EXPECT_TRUE(Identifiers().empty());
    EXPECT_TRUE(timers.timers.empty());

    // The proxies need timers, so a model built without them makes the export fail even though the
    // plug-in has everything to offer.
    AppEngine::CSkinModel untimed(nullptr, nullptr, &log);
    EXPECT_FALSE(Plugin::ExportPluginObjects(Connections(), untimed, nullptr, listeners));
}

TEST_F(PluginExport, WithoutProcessInformationTheCountsHaveNoLimit) {
    Plugin::CGUIConnections table;
    // Only the channel count is connected. With the full connections the same parameter had a
    // maximum of 2, the DSP's inputs.
    table.inputChannelsCount = Connections().GetInputChannelsCount();
    ASSERT_TRUE(Plugin::ExportPluginObjects(table, model, nullptr, listeners));
    ASSERT_NE(nullptr, ConstParam("dsp.connected_inputs_count"));
    // Without that limit the maximum is 2147483647, the largest 32-bit signed integer.
    EXPECT_EQ(2147483647.0, ConstParam("dsp.connected_inputs_count")->GetInfo().GetMax());
}

TEST_F(PluginExport, AnIdentifierTheModelHoldsIsRefusedAndTheExportGoesOn) {
    // Takes the identifier first, so that the export meets a name already in use.
    ASSERT_TRUE(model.AddConstParam("dsp.output0", new Objects::CCaptureParam(), nullptr, 1));
    // The result is false because one object was refused, but it does not mean that nothing was
    // exported: dsp.input3 must still be there.
    EXPECT_FALSE(Export({"dsp.output0", "dsp.input3"}));
    EXPECT_GT(log.GetMessagesCount(Wexel::Core::IMessageLog::kError), 0);
    EXPECT_NE(nullptr, Param("dsp.input3"));
}

// Loads model files from a temporary folder against a connected plug-in. Here the file itself
// decides which proxies are made, through the identifiers its links use.
class PluginModelFile : public CTempFolderTest {
protected:
    PluginModelFile() { plugin.Connect(); }

    // Writes the text to a file and loads that, since the loader takes a path. The two MIDI
    // commands are null, so only the input and state commands can be counted.
    bool Load(const std::string &text) {
        WriteFile(Path("plugin.model"), text);
        return Plugin::LoadPluginModelFile(Path("plugin.model").c_str(), model, plugin.internals->GetGUIConnections(),
                                           log, &input, &state, nullptr, nullptr);
    }
    template <class T> T *Object(const char *id) {
        return AppEngine::FindObject<T>(model.GetObjectsDictionary(), id, nullptr, "object");
    }

    // The order matters here as well: the model is declared after the timers and the log whose
    // addresses it receives, and so is destroyed before them.
    CTestPlugin plugin;
    ActionTest::CManualTimers timers;
    Wexel::CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinModel model{&timers, nullptr, &log};
    CCountingCommand input, state;
};

TEST_F(PluginModelFile, ItsAttributesSetThePeriodsOfTheProxiesItUses) {
    // An attribute made of an identifier and _refresh_time sets that proxy's period, and
    // refresh_time_ms serves those without one. The specific attribute stands first in the text
    // and still wins: dsp.input2 gets 200 and dsp.output0 gets 100.
    ASSERT_TRUE(Load("<MODEL dsp.input2_refresh_time='200' refresh_time_ms='100' "
                     "midi.last_message_refresh_time='300'>"
                     "<PARAM id='a'/><PARAM id='b'/><PARAM id='c'/>"
                     "<PARAM_LINK from='dsp.input2' to='a'/><PARAM_LINK from='dsp.output0' to='b'/>"
                     "<PARAM_LINK from='midi.last_message.cc' to='c'/></MODEL>"));
    struct CCase {
        const char *id;
        int period;
    };
    // The file links only midi.last_message.cc, but the period belongs to the shared
    // midi.last_message, so that is the identifier to look up.
    for (const CCase &c : {CCase{"dsp.input2", 200}, CCase{"dsp.output0", 100}, CCase{"midi.last_message", 300}}) {
        SCOPED_TRACE(c.id);
        auto *refreshed = Object<Wexel::Core::IRefreshTime>(c.id);
        ASSERT_NE(nullptr, refreshed);
        EXPECT_EQ(c.period, refreshed->GetRefreshTime());
    }
    EXPECT_EQ(nullptr, Object<Wexel::Core::IRefreshTime>("dsp.input0")) << "not used";
    // Counts the timers that really run at 200 ms, so the period must have reached the timer and
    // not just the value the proxy reports.
    int at200 = 0;
    for (const auto &timer : timers.timers)
        at200 += timer.milliseconds == 200 ? 1 : 0;
    EXPECT_EQ(1, at200);
}

TEST_F(PluginModelFile, ItSeesThePluginsConstantsAndTellsTheEditorsCommands) {
    // The name between dollar signs is replaced by the plug-in's constant before the attribute is
    // read as a number, so the maximum equals the number of inputs.
    ASSERT_TRUE(Load("<MODEL><PARAM id='count' max='$PLUGIN_INPUT_PARAMS_COUNT$' default='3'/>"
                     "<PARAM_LINK from='dsp.input3' to='count'/></MODEL>"));
    auto *count = Object<Objects::IConstCaptureParam>("count");
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(static_cast<double>(plugin.inputs->GetCount()), count->GetInfo().GetMax());
    Objects::ICaptureParam *mix = Object<Objects::ICaptureParam>("dsp.input3");
    mix->SetValue(OtherValue(*mix));
    timers.TickAll();
    // The counters are not reset after loading, so a total of one also shows that the load told
    // the commands nothing, and that the linked parameter caused no second call.
    EXPECT_EQ(1, input.count.load());
    EXPECT_EQ(1, state.count.load());
}

TEST_F(PluginModelFile, AFailedPreParseExportsNothing) {
    // MODEL is left open, so the text is not well-formed XML. The link in it names a real input,
    // which would get a proxy if the export ran.
    EXPECT_FALSE(Load("<MODEL><PARAM_LINK from='dsp.input2' to='a'>"));
    bool any = false;
    AppEngine::ForEachObject(model.GetObjectsDictionary(),
                             [&](const char *, Wexel::Runtime::IDynamicObject &) { any = true; });
    EXPECT_FALSE(any);
    // No timers means that no proxy was started, in addition to none being listed in the model.
    EXPECT_TRUE(timers.timers.empty());
}

} // namespace

} // namespace PluginObjectsExportTest
