// Mapping hosted parameters onto a slot's skin controls: the table rules, the controls that follow
// their parameters through the GUI thread's queue, the labels, indicators and messages, "Map All
// Params", learn mode and what letting go of a plug-in ends.
#include "Wexel/Audio/PluginHost/Mapping/PluginParamsMapping.h"

#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"
#include "Support/GestureLog.h"
#include "Support/QueueingInvoker.h"
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PluginParamsMappingTest {

using namespace Wexel::DataModel::Objects;
using Wexel::Audio::PluginHost::CParamsMappingTable;
using Wexel::Audio::PluginHost::CParamsMappingTargets;
using Wexel::Audio::PluginHost::CPluginParamsMapping;
using Wexel::Audio::PluginHost::IParamsMappingPrompts;
using Pairs = std::vector<std::pair<int, int>>;

// Serves as the hosted parameters, the skin controls and the indicators alike. Each parameter is
// allocated on its own, so its address stays valid when Add grows the vector; the targets keep
// such addresses.
class CParams : public Wexel::Containers::IVector<ICaptureParam> {
public:
    void Add(const char *name, IParamPositionMapper *mapper = nullptr, double min = 0, double max = 1) {
        auto param = std::make_unique<CCaptureParam>();
        param->GetInfoRecord() = CParamInfo(ParamType::Real, min, max, min, name, "", "", nullptr, mapper);
        m_params.push_back(std::move(param));
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const ICaptureParam &GetAt(int index) const override { return *m_params[static_cast<std::size_t>(index)]; }
    ICaptureParam &GetAt(int index) override { return *m_params[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CCaptureParam>> m_params;
};

// Records errors and warnings in one list as "title: text", so a test can check the wording, the
// order and that nothing else was shown.
class CPrompts : public IParamsMappingPrompts {
public:
    void ShowError(const char *text, const char *title) override { shown.push_back(std::string(title) + ": " + text); }
    void ShowWarning(const char *text, const char *title) override {
        shown.push_back(std::string(title) + ": " + text);
    }
    std::vector<std::string> shown;
};

// Counts the calls and passes them on, so the capture still behaves normally while a test checks
// that captures and releases balance.
class CCountingCapture : public Wexel::Core::CCapture {
public:
    void Capture() override {
        ++captures;
        CCapture::Capture();
    }
    void Release() override {
        ++releases;
        CCapture::Release();
    }
    int captures = 0;
    int releases = 0;
};

// A slot (index 2) with three controls, their labels and indicators, and a plug-in of four
// parameters.
class PluginParamsMapping : public ::testing::Test {
protected:
    static constexpr int Slot = 2;

    PluginParamsMapping() {
        for (const char *name : {"Drive", "Tone", "Level", "Mix"})
            hosted.Add(name);
        for (int i = 0; i < 3; ++i) {
            // Names count from 1 while indexes count from 0, so a message about "Knob 2" concerns
            // the control at index 1.
            controls.Add(("Knob " + std::to_string(i + 1)).c_str());
            indicators.Add("On");
            labels.push_back(std::make_unique<CCaptureString>());
            // A label shows "-" while its control has no assignment, and the tests expect that
            // text again after an unassignment.
            labels.back()->GetInfoRecord() = CStringInfo("Label", "", "-");
            labels.back()->SetValue("-");
        }
        message.SetValue("");
    }
    // The mapping lets go of its targets while all of them still exist.
    ~PluginParamsMapping() override { mapping.Disconnect(); }

    // Controls, labels and indicators are parallel lists: index i in each belongs to entry i of
    // the mapping table. The targets hold pointers into this fixture. Without a message string,
    // notices go to the prompts instead.
    CParamsMappingTargets Targets(int controlsCount = 3, bool withMessage = true) {
        CParamsMappingTargets targets;
        targets.mappingProperty = &property;
        for (int i = 0; i < controlsCount; ++i) {
            targets.controls.push_back(&controls.GetAt(i));
            targets.labels.push_back(labels[static_cast<std::size_t>(i)].get());
            targets.indicators.push_back(&indicators.GetAt(i));
        }
        targets.message = withMessage ? &message : nullptr;
        targets.invoker = &invoker;
        targets.skinCapture = &skinCapture;
        targets.prompts = &prompts;
        return targets;
    }
    // The slot is connected before the plug-in's parameters arrive. A test that needs stored
    // assignments calls Store first.
    void ConnectWithPlugin(int controlsCount = 3, bool withMessage = true) {
        mapping.Connect(Targets(controlsCount, withMessage), Slot);
        mapping.SetPluginParameters(&hosted);
    }
    // Writes the table straight into the property, past the mapping's own rules, so a test can
    // start from any state.
    void Store(const Pairs &pairs) {
        CParamsMappingTable table(static_cast<int32_t>(pairs.size()));
        for (std::size_t i = 0; i < pairs.size(); ++i)
            table[static_cast<int32_t>(i)] = CParamsMappingTable::PluginParamIndex(pairs[i].first, pairs[i].second);
        property.SetValue(table);
    }
    // Returns an empty list when the property holds no mapping table, which is the state before
    // anything has been stored.
    Pairs Stored() const {
        Pairs pairs;
        const auto *table =
            static_cast<const CParamsMappingTable *>(property.GetValue().GetInterface(CParamsMappingTable::ClassID));
        for (int32_t i = 0; table && i < table->GetCount(); ++i)
            pairs.emplace_back((*table)[i].pluginPropIndex, (*table)[i].paramIndex);
        return pairs;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> texts;
        for (const auto &label : labels)
            texts.push_back(label->GetValue());
        return texts;
    }
    std::vector<double> Indicators() {
        return {indicators.GetAt(0).GetValue(), indicators.GetAt(1).GetValue(), indicators.GetAt(2).GetValue()};
    }
    // Loops until the queue is empty, because a handler that runs may queue further ones.
    void RunGUIThread() {
        while (!invoker.queue.empty())
            invoker.RunQueued();
    }
    // Moves a hosted parameter as its editor does, then lets the GUI thread run.
    void Move(int p, double value) {
        hosted.GetAt(p).Capture();
        hosted.GetAt(p).SetValue(value);
        hosted.GetAt(p).Release();
        RunGUIThread();
    }

    // Keeps the calls meant for the GUI thread until RunGUIThread runs them, so a test can look at
    // the state in between.
    WexelTest::CQueueingInvoker invoker;
    CParams hosted;
    CParams controls;
    CParams indicators;
    std::vector<std::unique_ptr<CCaptureString>> labels;
    CCaptureString message;
    CCaptureCustomProperty property;
    CCountingCapture skinCapture;
    CPrompts prompts;
    // Declared last and therefore destroyed first, before the objects it points to.
    CPluginParamsMapping mapping;
};

// An entry is free when either field is -1 and its plug-in index is not this slot's, which is why
// {3, -1} is taken over but {Slot, -1} is not. Without a free entry the table grows by one until
// it has as many entries as there are controls, here three.
TEST_F(PluginParamsMapping, TheTableTakesTheFirstFreeEntryOfAnotherSlotThenGrowsUpToTheControls) {
    // Mapping a parameter that is already assigned removes the assignment: with {Slot, 1} stored,
    // mapping 1 leaves {-1, -1} in its place. Parameter -1 clears all of this slot's entries and
    // keeps {1, 1}, which belongs to another. Entries are emptied, not erased, so the others keep
    // their controls.
    struct Case {
        const char *name;
        Pairs before;
        int param;
        bool result;
        Pairs after;
    } cases[] = {
        {"a free entry of another slot", {{1, 4}, {-1, -1}}, 2, true, {{1, 4}, {Slot, 2}}},
        {"an entry of another slot half free", {{1, 4}, {3, -1}}, 2, true, {{1, 4}, {Slot, 2}}},
        {"grows by one", {{1, 4}, {Slot, 2}}, 3, true, {{1, 4}, {Slot, 2}, {Slot, 3}}},
        {"full", {{1, 4}, {Slot, 2}, {Slot, 3}}, 0, false, {{1, 4}, {Slot, 2}, {Slot, 3}}},
        {"the slot's own free entry is not free", {{Slot, -1}, {1, 1}, {1, 2}}, 0, false, {{Slot, -1}, {1, 1}, {1, 2}}},
        {"only -1 marks a free field", {{-2, 5}, {1, 1}, {1, 2}}, 0, false, {{-2, 5}, {1, 1}, {1, 2}}},
        {"assigned again is unassigned", {{Slot, 1}, {Slot, 0}}, 1, true, {{-1, -1}, {Slot, 0}}},
        {"reset all keeps the other slots", {{Slot, 1}, {1, 1}, {Slot, 3}}, -1, true, {{-1, -1}, {1, 1}, {-1, -1}}},
    };
    // Only the targets are needed. No plug-in is set, because MapParameter works on the table
    // passed to it.
    mapping.Connect(Targets(), Slot);
    for (const Case &c : cases) {
        CParamsMappingTable table(static_cast<int32_t>(c.before.size()));
        for (std::size_t i = 0; i < c.before.size(); ++i)
            table[static_cast<int32_t>(i)] = CParamsMappingTable::PluginParamIndex(c.before[i].first, c.before[i].second);
        EXPECT_EQ(c.result, mapping.MapParameter(table, c.param)) << c.name;
        Pairs after;
        for (int32_t i = 0; i < table.GetCount(); ++i)
            after.emplace_back(table[i].pluginPropIndex, table[i].paramIndex);
        EXPECT_EQ(c.after, after) << c.name;
    }
}

TEST_F(PluginParamsMapping, AMenuAssignmentMovesTheControlToTheParametersPositionAndShowsIt) {
    controls.Add("Frequency", new CLogPositionMapper(ParamType::Real, 20, 20000), 20, 20000);
    CParamsMappingTargets targets = Targets();
    // The first control is exchanged before connecting, so entry 0 of the table drives the control
    // with the logarithmic range.
    targets.controls[0] = &controls.GetAt(3);
    mapping.Connect(targets, Slot);
    mapping.SetPluginParameters(&hosted);
    // Set before the mapping exists, so the control can only get there by reading the parameter's
    // position at assignment, not by following a change.
    hosted.GetAt(1).SetValue(0.5);

    mapping.MapParameterFromMenu(1);
    EXPECT_EQ((Pairs{{Slot, 1}}), Stored());
    // Positions are compared, not values: 0.5 is the middle of the hosted range 0 to 1 but lies
    // below this control's minimum of 20, so copying the value would be wrong.
    EXPECT_NEAR(0.5, controls.GetAt(3).GetInfo().GetPositionMapper().ValueToPosition(controls.GetAt(3).GetValue()),
                1e-9);
    EXPECT_STREQ("Tone mapped to Frequency", message.GetValue());
    EXPECT_EQ((std::vector<std::string>{"Tone", "-", "-"}), Labels());
    EXPECT_EQ((std::vector<double>{1, 0, 0}), Indicators());
    EXPECT_EQ(1, mapping.GetMappedParametersCount());

    // Choosing the same parameter again takes the assignment back. The table keeps its one entry,
    // now empty, and the label and indicator return to their idle state.
    mapping.MapParameterFromMenu(1);
    EXPECT_EQ((Pairs{{-1, -1}}), Stored());
    EXPECT_EQ((std::vector<std::string>{"-", "-", "-"}), Labels());
    EXPECT_EQ((std::vector<double>{0, 0, 0}), Indicators());
    EXPECT_EQ(0, mapping.GetMappedParametersCount());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PluginParamsMapping, AMenuAssignmentWithoutAFreeControlShowsAnErrorAndKeepsTheTable) {
    // Three entries of slot 1 use up all three controls, so there is neither a free entry nor room
    // to grow.
    Store({{1, 0}, {1, 1}, {1, 2}});
    ConnectWithPlugin();
    mapping.MapParameterFromMenu(0);
    EXPECT_EQ((Pairs{{1, 0}, {1, 1}, {1, 2}}), Stored());
    EXPECT_EQ((std::vector<std::string>{
                  "Parameter Mapping Failed: Could not map parameter: all controls are already assigned."}),
              prompts.shown);
}

TEST_F(PluginParamsMapping, AMappedControlFollowsItsParameterUnlessTheUserHoldsIt) {
    // Entry 0 names parameter 2, so the first control follows the third parameter.
    Store({{Slot, 2}});
    ConnectWithPlugin();
    ICaptureParam &control = controls.GetAt(0);
    WexelTest::CGestureLog gestures(control);

    hosted.GetAt(2).SetValue(0.25);
    EXPECT_EQ(0.0, control.GetValue()) << "handled on the GUI thread, not the event's";
    RunGUIThread();
    EXPECT_EQ(0.25, control.GetValue());

    // Stands for the user gripping the control. While that lasts, a move of the parameter must not
    // pull it away.
    control.Capture();
    Move(2, 0.75);
    EXPECT_EQ(0.25, control.GetValue()) << "the user holds the control";
    control.Release();
    // Empties the log of the earlier move and of the user's own hold, so the next check sees one
    // followed move only.
    gestures.Take();

    Move(2, 0.5);
    EXPECT_EQ(0.5, control.GetValue());
    // The control's change is wrapped in a capture and release of its own, matching the gesture on
    // the hosted parameter.
    EXPECT_EQ((std::vector<std::string>{"capture", "0.5", "release"}), gestures.Take());
}

TEST_F(PluginParamsMapping, AParameterCapturedWhenMappedHoldsTheControlUntilItIsReleased) {
    Store({{Slot, 0}});
    // Captured before the mapping listens, so no capture event reaches it. It has to read the
    // current state when it connects, or the later release would have no matching capture.
    hosted.GetAt(0).Capture();
    ConnectWithPlugin();
    // Holds without running the queue, so the capture is taken over during the connection itself.
    EXPECT_TRUE(controls.GetAt(0).IsCaptured());
    hosted.GetAt(0).Release();
    RunGUIThread();
    EXPECT_FALSE(controls.GetAt(0).IsCaptured());
}

// The slot's old assignment to parameter 3 is dropped first. Drive then takes entry 0, entry 1
// stays with slot 1, and Tone gets a new entry 2. Level is the first that does not fit.
TEST_F(PluginParamsMapping, MapAllAssignsInOrderAndSaysWhenTheControlsRunOut) {
    Store({{Slot, 3}, {1, 0}});
    ConnectWithPlugin();
    mapping.MapAllParameters();
    EXPECT_EQ((Pairs{{Slot, 0}, {1, 0}, {Slot, 1}}), Stored());
    EXPECT_STREQ("Not enough controls for all parameters.", message.GetValue());
    // The middle label stays "-" because entry 1 belongs to another slot.
    EXPECT_EQ((std::vector<std::string>{"Drive", "-", "Tone"}), Labels());

    // Connected again without a message string, so the same notice has to come as a prompt. The
    // exact list below also shows that the first run, which had a message string, raised none.
    mapping.Connect(Targets(3, false), Slot);
    mapping.SetPluginParameters(&hosted);
    mapping.MapAllParameters();
    EXPECT_EQ((std::vector<std::string>{"Not Enough Controls for All Parameters: All parameters could not be "
                                        "mapped: not enough controls available."}),
              prompts.shown);
}

TEST_F(PluginParamsMapping, LearnModeAssignsTheParameterTheUserMoves) {
    Store({{Slot, 0}});
    ConnectWithPlugin();
    mapping.ToggleLearning();
    EXPECT_TRUE(mapping.IsLearning());

    Move(0, 0.3);
    EXPECT_EQ((Pairs{{Slot, 0}}), Stored()) << "an assigned parameter is not learned again";
    Move(3, 0.6);
    // Parameter 3 gets the second entry and with it the control at index 1, which also takes over
    // the value 0.6.
    EXPECT_EQ((Pairs{{Slot, 0}, {Slot, 3}}), Stored());
    EXPECT_STREQ("Mix mapped to Knob 2", message.GetValue());
    EXPECT_EQ(0.6, controls.GetAt(1).GetValue());
    // Every capture of the skin must be closed. The ignored move of parameter 0 must not have
    // opened one either, or the count would be 2.
    EXPECT_EQ(skinCapture.captures, skinCapture.releases);
    EXPECT_EQ(1, skinCapture.captures) << "one undo step per learned parameter";

    Move(1, 0.1);
    // Parameter 1 has just taken the third and last control, so parameter 2 finds none and the
    // failure is reported in the message.
    Move(2, 0.2);
    EXPECT_EQ((Pairs{{Slot, 0}, {Slot, 3}, {Slot, 1}}), Stored());
    EXPECT_STREQ("Mapping failed: no control available.", message.GetValue());

    mapping.ToggleLearning();
    EXPECT_FALSE(mapping.IsLearning());
    // Cleared so that the old failure text cannot be mistaken for a new one. With learning still
    // on, this move would write it again.
    message.SetValue("");
    Move(2, 0.4);
    EXPECT_STREQ("", message.GetValue());
}

// A plug-in's list with parameters it keeps to itself, in front of and between the others.
class CParamsWithHidden : public CParams, public Wexel::Audio::PluginHost::IHiddenParams {
public:
    // Hides "Slot 1" and "Slot 2" of the list used below and leaves the parameters at 1, 3 and 4
    // on offer.
    bool IsHidden(int index) const override { return index == 0 || index == 2; }
};

TEST_F(PluginParamsMapping, HiddenParametersAreNeitherOfferedMappedAllNorLearned) {
    CParamsWithHidden withHidden;
    for (const char *name : {"Slot 1", "Drive", "Slot 2", "Tone", "Level"})
        withHidden.Add(name);
    std::vector<std::string> offered;
    // Positions in the offered list skip the hidden ones: offered position 0 is the plug-in's
    // parameter 1.
    Wexel::Audio::PluginHost::COfferedParams offeredParams(withHidden);
    for (int i = 0; i < offeredParams.GetCount(); ++i)
        offered.emplace_back(offeredParams.GetAt(i).GetInfo().GetName());
    EXPECT_EQ((std::vector<std::string>{"Drive", "Tone", "Level"}), offered);
    EXPECT_FALSE(Wexel::Audio::PluginHost::IsOfferedToUser(withHidden, 2));
    // A list that does not implement IHiddenParams offers all its parameters.
    EXPECT_TRUE(Wexel::Audio::PluginHost::IsOfferedToUser(hosted, 2));

    mapping.Connect(Targets(), Slot);
    mapping.SetPluginParameters(&withHidden);
    mapping.MapAllParameters();
    // The table stores the plug-in's own indexes 1, 3 and 4, not the offered positions 0, 1 and 2.
    EXPECT_EQ((Pairs{{Slot, 1}, {Slot, 3}, {Slot, 4}}), Stored());

    // Clears the slot's entries so that learning has free ones to take. The table keeps its three
    // places.
    mapping.MapParameterAndStore(-1);
    mapping.ToggleLearning();
    // Parameters 0 and 2 are hidden and moved first. If learning took them, they would occupy the
    // entry that parameter 3 is expected to get.
    for (int p : {0, 2, 3}) {
        withHidden.GetAt(p).Capture();
        withHidden.GetAt(p).SetValue(0.5);
        withHidden.GetAt(p).Release();
    }
    RunGUIThread();
    EXPECT_EQ((Pairs{{Slot, 3}, {-1, -1}, {-1, -1}}), Stored());
    // The local list is destroyed before the fixture's destructor runs, so the mapping has to let
    // go of it here.
    mapping.Disconnect();
}

TEST_F(PluginParamsMapping, AnotherPluginEndsLearnModeAndAnEmptySlotStartsItWhenOneArrives) {
    ConnectWithPlugin();
    mapping.ToggleLearning();
    CParams other;
    other.Add("Other");
    mapping.SetPluginParameters(&other);
    EXPECT_FALSE(mapping.IsLearning());
    Move(0, 0.5);
    // The property never received a table, so the move of the former plug-in must have stored
    // nothing at all.
    EXPECT_EQ(Pairs{}, Stored());

    mapping.SetPluginParameters(nullptr);
    // Learning switched on in an empty slot waits for a plug-in and takes effect when the next one
    // is set.
    mapping.ToggleLearning();
    mapping.SetPluginParameters(&hosted);
    Move(2, 0.5);
    EXPECT_EQ((Pairs{{Slot, 2}}), Stored());
}

TEST_F(PluginParamsMapping, HandlersQueuedBeforeThePluginLeavesNeverRun) {
    Store({{Slot, 1}});
    ConnectWithPlugin();
    mapping.ToggleLearning();
    // Two kinds of handler are now waiting: one would move the control mapped to parameter 1, the
    // other would learn parameter 2.
    hosted.GetAt(1).SetValue(0.9);
    hosted.GetAt(2).SetValue(0.9);
    // The plug-in leaves before the queue runs. The waiting handlers refer to its parameters, so
    // they must do nothing when their turn comes.
    mapping.SetPluginParameters(nullptr);
    RunGUIThread();
    EXPECT_EQ(0.0, controls.GetAt(0).GetValue());
    EXPECT_EQ((Pairs{{Slot, 1}}), Stored());
    EXPECT_EQ((std::vector<std::string>{"Tone", "-", "-"}), Labels()) << "the assignment stays with the table";
}

} // namespace PluginParamsMappingTest
