// The load-plugin action in a skin: its attributes, its lookups, and how it mirrors the slot's
// plug-in (none, missing, loaded) into the skin's objects and the undo history.
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

#include <algorithm>
#include <map>
#include <memory>

namespace LoadPluginActionTest {

using Wexel::DataModel::Objects::CEmptyDynamicPropertyValue;

// The fixture base supplies the slot, the skin's objects and the log, so nothing is added here.
// Tests that touch the slot assert OpenSlot() first, put a value in with SetSlot() and then read
// the skin through Objects(). The attributes test opens no slot and makes its action from a
// factory instead.
class LoadPluginActionTest : public CSlotFixture, public testing::Test {};

TEST_F(LoadPluginActionTest, ReadsItsAttributesWithTheirDefaults) {
    Wexel::Containers::CNamedAttributes attributes;
    // Identifiers that hold a single name. Each is given a value built from its own name, so two
    // attributes read into each other's place would show up as a mismatch.
    const char *const identifiers[] = {
        "plugin_property_id",
        "plugin_name_string_id",
        "plugin_custom_name_string_id",
        "plugin_error_param_id",
        "plugin_bypass_param_id",
        "plugin_show_editor_param_id",
        "plugin_editor_h_position_param_id",
        "plugin_editor_v_position_param_id",
        "plugin_loaded_param_id",
        "track_plugin_undo_param_id",
        "vst_path_string_id",
        "message_string_id",
        "param_mapping_property_id",
        "midi_routing_property_id",
        "display_prefix",
        "generic_editor_skin_path",
        "sample_rate_param_id",
        "max_block_size_param_id",
    };
    for (const char *name : identifiers)
        attributes.SetValue(name, (std::string("value of ") + name).c_str());
    // The empty item between the two semicolons is kept: "a;;b" reads as three items, "a", "" and
    // "b", so "b" stays at index 2.
    attributes.SetValue("mapping_parameters_ids", "a;;b");
    attributes.SetValue("mapping_parameters_names_strings_ids", "la;lb");
    attributes.SetValue("mapping_enabled_param_ids", "ea");
    attributes.SetValue("midi_input_ports", "In 1;In 2");
    attributes.SetValue("midi_output_ports", "Out");
    CLoadAudioPluginActionFactory factory(nullptr, nullptr, nullptr);
    std::unique_ptr<Wexel::AppEngine::ICustomAction> made(factory.Create(attributes));
    // The cast to a reference throws std::bad_cast if the factory makes another type, which fails
    // the test here rather than at a null pointer later.
    auto &action = dynamic_cast<CLoadAudioPluginAction &>(*made);
    for (const char *name : identifiers)
        EXPECT_EQ(std::string("value of ") + name, action.GetIdentifier(name)) << name;
    const struct {
        const char *name;
        std::vector<std::string> items;
    } lists[] = {
        {"mapping_parameters_ids", {"a", "", "b"}},
        {"mapping_parameters_names_strings_ids", {"la", "lb"}},
        {"mapping_enabled_param_ids", {"ea"}},
        {"midi_input_ports", {"In 1", "In 2"}},
        {"midi_output_ports", {"Out"}},
    };
    for (const auto &list : lists)
        EXPECT_EQ(list.items, action.GetList(list.name)) << list.name;

    Wexel::Containers::CNamedAttributes empty;
    // An attribute present but empty gets the same default as one that is absent: the sample rate
    // is written as "" here, the maximum block size is not written at all, and both fall back to
    // their "dsp." names.
    empty.SetValue("sample_rate_param_id", "");
    std::unique_ptr<Wexel::AppEngine::ICustomAction> plain(factory.Create(empty));
    auto &defaults = dynamic_cast<CLoadAudioPluginAction &>(*plain);
    EXPECT_EQ("dsp.sample_rate", defaults.GetIdentifier("sample_rate_param_id"));
    EXPECT_EQ("dsp.max_block_size", defaults.GetIdentifier("max_block_size_param_id"));
    EXPECT_EQ("", defaults.GetIdentifier("plugin_property_id"));
    EXPECT_TRUE(defaults.GetList("mapping_parameters_ids").empty());
    EXPECT_EQ(nullptr, factory.SetMessageLog(nullptr));
}

// The objects of a skin by identifier, without a skin: what the action's lookups find.
class CFakeModel final : public Wexel::AppEngine::IAppModelConnect {
public:
    template <class I> void Add(const char *id, I *object) {
        auto *dynamic = new Wexel::Runtime::CDynamicObject();
        dynamic->AddInterface<I>(object, 1);
        m_objects[id].reset(dynamic);
    }
    // Uses find() because operator[] would insert an empty entry for an unknown identifier. The
    // caller borrows the pointer, which ends with the model, so the tests disconnect while the
    // model is still in scope.
    Wexel::Runtime::IDynamicObject *FindObject(const char *id) override {
        auto found = m_objects.find(id);
        return found == m_objects.end() ? nullptr : found->second.get();
    }
    // Neither an invoker nor a timer provider exists here, and the connections expected to succeed
    // below do so without them.
    Wexel::System::IThreadInvoker *GetThreadInvoker() override { return nullptr; }
    Wexel::System::ITimerProvider *GetTimerProvider() override { return nullptr; }

private:
    std::map<std::string, std::unique_ptr<Wexel::Runtime::IDynamicObject>> m_objects;
};

class CTextLog final : public Wexel::Core::IMessageLog {
public:
    // The kind of message becomes a prefix, so a comparison of texts also checks that it was
    // reported as an error. The last argument is dropped.
    void AddMessage(int type, const char *text, uint32_t) override {
        texts.push_back((type == kError ? "error: " : "other: ") + std::string(text));
    }
    // Kept in order of arrival and compared as a whole, so an extra, absent or reordered message
    // fails the test.
    std::vector<std::string> texts;
};

// What the skin lacks is reported under its identifier; the slot works as far as its objects exist.
TEST(LoadPluginActionConnection, FailuresAreReportedPerIdentifier) {
    using Wexel::DataModel::Objects::CCaptureParam;
    using Wexel::DataModel::Objects::CCaptureString;
    using Wexel::DataModel::Objects::ICaptureCustomProperty;
    using Wexel::DataModel::Objects::ICaptureParam;
    using Wexel::DataModel::Objects::ICaptureString;
    // The three objects a connection cannot do without, as the loop over absent identifiers
    // further down shows by leaving out one at a time.
    const auto fixed = [](CFakeModel &model) {
        model.Add<ICaptureCustomProperty>("dsp.input_property12",
                                          new Wexel::DataModel::Objects::CCaptureCustomProperty());
        model.Add<ICaptureParam>("dsp.sample_rate", new CCaptureParam());
        model.Add<ICaptureParam>("alive", new CCaptureParam());
    };
    const std::string missing = ": Unknown identifier (object does not exist).";
    // Listed in the order the action looks them up. Their absence is reported but does not make
    // Connect() fail.
    const std::vector<std::string> fixedMissing = {
        "error: dsp.max_block_size" + missing,          "error: dsp.connected_inputs_count" + missing,
        "error: dsp.connected_outputs_count" + missing, "error: dsp.input_busses_count" + missing,
        "error: dsp.output_busses_count" + missing,     "error: wexelUI.widget" + missing,
    };
    CLoadAudioPluginActionFactory factory(nullptr, nullptr, nullptr);

    // Only the plug-in property: the fixed objects are looked up, the optional ones are not.
    {
        CFakeModel model;
        fixed(model);
        Wexel::Containers::CNamedAttributes attributes;
        attributes.SetValue("plugin_property_id", "dsp.input_property12");
        std::unique_ptr<Wexel::AppEngine::ICustomAction> action(factory.Create(attributes));
        CTextLog log;
        // The log has to be in place before Connect(), since the lookups report while connecting.
        action->SetMessageLog(&log);
        EXPECT_TRUE(action->Connect(model));
        // Equality with the fixed list also proves that attributes left unset, such as the plug-in
        // name, cause no message.
        EXPECT_EQ(fixedMissing, log.texts);
        EXPECT_EQ(12, dynamic_cast<CLoadAudioPluginAction &>(*action).GetSlotIndex());
        action->Disconnect();
    }
    // Named objects that are missing or of another kind; a list with an empty item.
    {
        CFakeModel model;
        fixed(model);
        model.Add<ICaptureString>("text", new CCaptureString());
        model.Add<ICaptureParam>("number", new CCaptureParam());
        Wexel::Containers::CNamedAttributes attributes;
        attributes.SetValue("plugin_property_id", "dsp.input_property12");
        // The kinds are crossed on purpose: the error parameter names a string object and the name
        // string names a parameter, so both identifiers are found but neither has the interface
        // asked for.
        attributes.SetValue("plugin_error_param_id", "text");
        attributes.SetValue("plugin_name_string_id", "number");
        attributes.SetValue("plugin_loaded_param_id", "gone");
        attributes.SetValue("mapping_parameters_ids", "number;;number");
        std::unique_ptr<Wexel::AppEngine::ICustomAction> action(factory.Create(attributes));
        CTextLog log;
        action->SetMessageLog(&log);
        EXPECT_TRUE(action->Connect(model));
        std::vector<std::string> expected = fixedMissing;
        // The messages follow the action's lookup order, not the order the attributes were set in:
        // the name comes before the error although the error was set first, and the list items
        // come last.
        expected.push_back("error: number: Unknown object identifier (wrong object type).");
        expected.push_back("error: text: Unknown object identifier (wrong object type).");
        expected.push_back("error: gone" + missing);
        // The empty list item is looked up like a name, so its identifier is blank and the text
        // reads "error: : Unknown identifier (object does not exist)."
        expected.push_back("error: " + missing);
        EXPECT_EQ(expected, log.texts);
        auto &connected = dynamic_cast<CLoadAudioPluginAction &>(*action);
        // A failed item keeps its place as a null entry, so "number;;number" gives three controls
        // with index 1 null. Code that walks this list must allow for nulls. The size is asserted
        // first because the next lines index into it.
        ASSERT_EQ(3u, connected.GetObjects().mappingControls.size());
        EXPECT_NE(nullptr, connected.GetObjects().mappingControls[0]);
        EXPECT_EQ(nullptr, connected.GetObjects().mappingControls[1]);
        EXPECT_EQ(nullptr, connected.GetObjects().error);
        action->Disconnect();
        // Disconnect() clears the looked-up pointers while the action itself lives on, so nothing
        // in it still points into the model.
        EXPECT_EQ(nullptr, connected.GetObjects().pluginProperty);
    }
    // Without the property, the sample rate or "alive" the connection fails.
    for (const char *absent : {"dsp.input_property12", "dsp.sample_rate", "alive"}) {
        CFakeModel model;
        // Converted to std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(absent) != "dsp.input_property12")
            model.Add<ICaptureCustomProperty>("dsp.input_property12",
                                              new Wexel::DataModel::Objects::CCaptureCustomProperty());
        if (std::string(absent) != "dsp.sample_rate")
            model.Add<ICaptureParam>("dsp.sample_rate", new CCaptureParam());
        if (std::string(absent) != "alive")
            model.Add<ICaptureParam>("alive", new CCaptureParam());
        Wexel::Containers::CNamedAttributes attributes;
        attributes.SetValue("plugin_property_id", "dsp.input_property12");
        std::unique_ptr<Wexel::AppEngine::ICustomAction> action(factory.Create(attributes));
        EXPECT_FALSE(action->Connect(model)) << absent;
        // After a failed connection both calls must still return normally. There is no expectation
        // on them; reaching the next pass is the check.
        action->Execute();
        action->Disconnect();
    }
    // The slot index: the number after "dsp.input_property", -1 without one.
    const struct {
        const char *id;
        int slot;
    } slots[] = {{"dsp.input_property0", 0}, {"dsp.input_property2", 2}, {"dsp.input_property7x", 7}, {"plugin", -1},
                 {"dsp.input_property", -1}, {"my_property3", -1}};
    // The model is empty, so the result of Connect() is ignored: the index comes from the
    // identifier's text alone. Digits are read up to the first other character, so "7x" gives 7,
    // while a bare prefix or a different prefix gives -1.
    for (const auto &c : slots) {
        CFakeModel model;
        Wexel::Containers::CNamedAttributes attributes;
        attributes.SetValue("plugin_property_id", c.id);
        std::unique_ptr<Wexel::AppEngine::ICustomAction> action(factory.Create(attributes));
        action->Connect(model);
        EXPECT_EQ(c.slot, dynamic_cast<CLoadAudioPluginAction &>(*action).GetSlotIndex()) << c.id;
        action->Disconnect();
    }
}

// None, missing, loaded: the name, error, loaded and bypass objects follow the slot.
TEST_F(LoadPluginActionTest, TheSkinsObjectsFollowTheSlotsPlugin) {
    ASSERT_TRUE(OpenSlot());
    const auto &o = Objects();
    EXPECT_EQ("No Plug-in", Text(o.name));
    EXPECT_EQ(0.0, Value(o.error));
    EXPECT_EQ(0.0, Value(o.loaded));

    auto loaded = LoadedVST2();
    // Bypass is set on the plug-in before it enters the slot, so the 1.0 read from the skin below
    // can only have come from the plug-in.
    loaded->GetAudioPlugin()->GetAudioProcessor().SetBypass(true);
    SetSlot(*loaded);
    EXPECT_EQ("Wexel Test Gain", Text(o.name));
    EXPECT_EQ(0.0, Value(o.error));
    EXPECT_EQ(1.0, Value(o.loaded));
    EXPECT_EQ(1.0, Value(o.bypass));
    EXPECT_TRUE(Action().IsPluginLoaded());
    // Now the other direction, from skin to plug-in. The change is visible through the test's own
    // value, so the slot drives the same plug-in instance and not a duplicate.
    o.bypass->SetValue(0.0);
    EXPECT_FALSE(loaded->GetAudioPlugin()->GetAudioProcessor().IsBypassed());
    o.customName->SetValue("Lead Gain");
    EXPECT_EQ("Lead Gain", Text(o.name));
    // An empty custom name counts as none, and the plug-in's own name returns.
    o.customName->SetValue("");
    EXPECT_EQ("Wexel Test Gain", Text(o.name));

    // A value whose module is missing.
    SetSlot(*MissingVST2());
    EXPECT_EQ("Plug-In Missing!", Text(o.name));
    EXPECT_EQ(1.0, Value(o.error));
    EXPECT_EQ(0.0, Value(o.loaded));
    EXPECT_EQ(0.0, Value(o.bypass));
    EXPECT_FALSE(Action().IsPluginLoaded());

    // Emptying the slot after a missing plug-in must also take back the error flag, which was 1.0
    // until here.
    SetSlot(CEmptyDynamicPropertyValue());
    EXPECT_EQ("No Plug-in", Text(o.name));
    EXPECT_EQ(0.0, Value(o.error));
    EXPECT_EQ(0.0, Value(o.loaded));
}

// The hosted plug-in keeps the action's reference while the property holds another copy.
TEST_F(LoadPluginActionTest, TheSameHeldPluginIsNotAdoptedTwice) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    Wexel::Audio::Plugin::IAudioPlugin *plugin = Action().GetPlugin();
    ASSERT_NE(nullptr, plugin);
    // The test gives up its own value, so the plug-in now lives through the slot, and the pointer
    // kept above can still be compared afterwards.
    loaded.reset();
    std::unique_ptr<Wexel::DataModel::Objects::IDynamicPropertyValue> copy(
        Objects().pluginProperty->GetValue().Clone());
    // The clone is a different value object that refers to the same plug-in. Setting it must leave
    // the action with the identical pointer.
    SetSlot(*copy);
    EXPECT_EQ(plugin, Action().GetPlugin());
    EXPECT_EQ("Wexel Test Gain", Text(Objects().name));
}

// The plug-in's own edits become edit gestures of the editor: the first change of a gesture
// reports the state changed, the release of the last capture commits one undo step.
TEST_F(LoadPluginActionTest, HostedEditsMakeOneUndoStepPerGesture) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    auto &param = Action().GetPlugin()->GetAudioProcessor().GetParameters().GetAt(0);
    const auto gesture = [&] {
        param.Capture();
        for (double value : {0.1, 0.2, 0.3})
            param.SetValue(value);
        param.Release();
        // The messages are pumped before the log is read, so that work the gesture posted to the
        // window is done by then.
        GUITest::PumpMessages();
    };
    // Drops what opening and filling the slot may have logged.
    log.clear();
    gesture();
    // Three values were set, yet the log holds one report ahead of the step and one inside it: the
    // entries count gestures, not values.
    EXPECT_EQ((std::vector<std::string>{"state changed", "capture", "state changed", "release"}), log);

    // Without tracking the first change still reports, and no step follows.
    Objects().trackUndo->SetValue(0.0);
    EXPECT_FALSE(Action().IsTrackingUndo());
    log.clear();
    param.Capture();
    param.SetValue(0.7);
    param.Release();
    GUITest::PumpMessages();
    EXPECT_EQ(std::vector<std::string>{"state changed"}, log);

    // Back on: the change left pending by the untracked gesture is committed with the next one.
    Objects().trackUndo->SetValue(1.0);
    // Cleared after tracking is switched on, so the expectation below covers the gesture alone.
    log.clear();
    param.Capture();
    param.SetValue(0.9);
    param.Release();
    GUITest::PumpMessages();
    // The leading "state changed" is absent because the change to 0.7 already reported it and is
    // still pending. This release commits 0.7 and 0.9 as one step.
    EXPECT_EQ((std::vector<std::string>{"capture", "state changed", "release"}), log);
    log.clear();
    // With the pending change committed, a new gesture reports at its start again and gives the
    // full four entries.
    gesture();
    EXPECT_EQ((std::vector<std::string>{"state changed", "capture", "state changed", "release"}), log);
}

} // namespace LoadPluginActionTest
