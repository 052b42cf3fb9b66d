/*
 * Drives an undo history against a small serializable target, running each test once with full and
 * once with differential reads. The tests change the target's public fields directly, have the
 * history store them, then step with Undo and Redo, which put a recorded state back through the
 * target's DeSerializeFrom. The target notes what it sees during these calls, so a test can check
 * the context and the applying flag as well as the restored values. Event counters are read in
 * stages: each Take covers only the events since the previous one.
 */
#include "Wexel/Core/Serialization/IncrementalHistoryManager.h"

#include "Support/EventCounter.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace IncrementalHistoryManagerTest {

using Wexel::Serialization::CIncrementalHistoryManager;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerializable;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;
using WexelTest::CEventCounter;

namespace {

using Values = std::map<std::string, int>;

// A map of named integers, written flat into one nested object, as a plug-in state writes its
// parameters. A full read gives every missing value 0; a differential read keeps it.
class CNestedValues : public ISerializable {
public:
    // Keeps a reference, so the map must outlive this object; both uses below wrap a member of the
    // target for a single call.
    explicit CNestedValues(Values &values) : m_values(values) {}

    bool SerializeTo(IWriteDataStream &stream) const override {
        for (const auto &value : m_values)
            stream.WriteInt(value.first.c_str(), value.second);
        return true;
    }
    // Looks up only names already in the map, so a read never adds or removes a key.
    bool DeSerializeFrom(const IReadDataStream &stream) override {
        for (auto &value : m_values) {
            if (!stream.ReadInt(value.first.c_str(), &value.second) && !stream.IsDifferential())
                value.second = 0;
        }
        return true;
    }

private:
    Values &m_values;
};

// The recorded object: top-level values and a nested "params" object, with a record of the context
// and of the manager's applying flag seen by its reads and writes.
class CTarget : public ISerializable {
public:
    // Writes through a temporary wrapper over params; since that wrapper takes a non-const map,
    // params has to be mutable for this const method.
    bool SerializeTo(IWriteDataStream &stream) const override {
        contextSeen = ContextOf(stream.GetAttributes());
        stream.WriteString("name", name.c_str());
        CNestedValues nested(params);
        return stream.WriteObject("params", nested);
    }
    bool DeSerializeFrom(const IReadDataStream &stream) override {
        contextSeen = ContextOf(stream.GetAttributes());
        applyingSeen = manager && manager->IsApplyingState();
        ++reads;
        // ReadString hands over an array that the caller must release with delete[], hence the
        // copy into name first.
        char *text = nullptr;
        if (stream.ReadString("name", &text)) {
            name = text;
            delete[] text;
        } else if (!stream.IsDifferential()) {
            name.clear();
        }
        CNestedValues nested(params);
        // The result is not checked: a stream without a "params" object, as when no nested value
        // changed, must not make the whole read fail.
        stream.ReadObject("params", nested);
        return true;
    }

    // Gives an empty string both when there are no attributes and when the attribute is absent, so
    // callers need no null check.
    static std::string ContextOf(const Wexel::Containers::IConstNamedAttributes *attributes) {
        const char *value = attributes ? attributes->GetValue("ApplicativeContext") : nullptr;
        return value ? value : "";
    }

    std::string name = "init";
    mutable Values params = {{"a", 0}, {"b", 0}, {"c", 0}};
    mutable std::string contextSeen;
    // Null until the fixture sets it, which is why the read tests it before asking for the flag.
    const CIncrementalHistoryManager *manager = nullptr;
    bool applyingSeen = false;
    // Counts reads so that a test can tell an Undo that did nothing from one that applied an
    // identical state.
    int reads = 0;
};

// The bool parameter selects differential reads. The target is declared before the history because
// the history's constructor takes its address; it is also destroyed after it.
class IncrementalHistoryManagerTest : public ::testing::TestWithParam<bool> {
protected:
    IncrementalHistoryManagerTest() : history(&target) {
        target.manager = &history;
        history.SetDifferential(GetParam());
    }

    // Sets a and stores; each stored state differs from the previous one in a only.
    void StoreWithA(int a) {
        target.params["a"] = a;
        history.StoreState();
    }

    CTarget target;
    CIncrementalHistoryManager history;
};

} // namespace

TEST_P(IncrementalHistoryManagerTest, StartsEmptyAndRecordsNothingWithoutTarget) {
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
    // Undo and Redo on an empty history must not touch the target at all.
    EXPECT_EQ(0, target.reads);

    CIncrementalHistoryManager empty(nullptr);
    empty.StoreState();
    empty.UpdateCurrentState();
    EXPECT_EQ(0, empty.GetStepCount());
    EXPECT_FALSE(empty.CanUndo());
}

// A state is compared with the current step only. Two stores of the same state give one step and
// one event, while going back to "init" after "x" adds a third step although it equals the first.
TEST_P(IncrementalHistoryManagerTest, StoringAnUnchangedStateRecordsNothing) {
    CEventCounter changed(history.GetHistoryChangedEvent());
    history.StoreState();
    history.StoreState();
    EXPECT_EQ(1, history.GetStepCount());
    EXPECT_EQ(1, changed.Take());
    target.name = "x";
    history.StoreState();
    history.StoreState();
    EXPECT_EQ(2, history.GetStepCount());
    EXPECT_EQ(1, changed.Take());
    target.name = "init";
    history.StoreState();
    EXPECT_EQ(3, history.GetStepCount()) << "a return to an older state is a new step";
}

TEST_P(IncrementalHistoryManagerTest, UndoAndRedoWalkEveryStepBothWays) {
    const int count = 20;
    for (int i = 0; i < count; ++i) {
        target.name = "state" + std::to_string(i);
        // b changes only on every fifth store, for example from 0 to 1 between steps 4 and 5, so
        // most steps differ from their neighbour in a and name alone.
        target.params["b"] = i / 5;
        StoreWithA(i);
    }
    EXPECT_EQ(count, history.GetStepCount());
    EXPECT_FALSE(history.CanRedo());

    // The current step is 19, so the first Undo lands on 18. The Undo that reaches step 0 applies
    // it yet returns false, because the result tells whether another undo remains, not whether
    // this one worked.
    for (int i = count - 2; i >= 0; --i) {
        EXPECT_EQ(i > 0, history.Undo()) << "true while a further undo remains";
        EXPECT_EQ(i, target.params["a"]);
        EXPECT_EQ(i / 5, target.params["b"]);
        EXPECT_EQ("state" + std::to_string(i), target.name);
        EXPECT_EQ("Undo", target.contextSeen);
        EXPECT_TRUE(target.applyingSeen);
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo());
    // The flag was true inside each read and must be down again once Undo has returned.
    EXPECT_FALSE(history.IsApplyingState());

    for (int i = 1; i < count; ++i) {
        EXPECT_EQ(i < count - 1, history.Redo());
        EXPECT_EQ(i, target.params["a"]);
        EXPECT_EQ(i / 5, target.params["b"]);
        EXPECT_EQ("state" + std::to_string(i), target.name);
    }
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(count, history.GetStepCount());
}

TEST_P(IncrementalHistoryManagerTest, AvailabilityEventsFireOnlyWhenAvailabilityChanges) {
    CEventCounter undo(history.GetUndoChangedEvent());
    CEventCounter redo(history.GetRedoChangedEvent());
    StoreWithA(1);
    EXPECT_EQ(0, undo.Take()) << "a single step cannot be undone";
    StoreWithA(2);
    EXPECT_EQ(1, undo.Take());
    StoreWithA(3);
    EXPECT_EQ(0, undo.Take());

    // With three steps, going from 3 to 2 makes redo available, and going on to 1 ends undo. Redo
    // then mirrors this: reaching 2 brings undo back, reaching 3 ends redo. Each call therefore
    // fires just one of the two events.
    history.Undo();
    EXPECT_EQ(0, undo.Take());
    EXPECT_EQ(1, redo.Take());
    history.Undo();
    EXPECT_EQ(1, undo.Take());
    EXPECT_EQ(0, redo.Take());
    history.Redo();
    EXPECT_EQ(1, undo.Take());
    EXPECT_EQ(0, redo.Take());
    history.Redo();
    EXPECT_EQ(0, undo.Take());
    EXPECT_EQ(1, redo.Take());

    // Back on the middle step both directions are available, so clearing must fire both events;
    // the Take drops the event caused by this Undo. Clearing again changes nothing and stays
    // silent.
    history.Undo();
    redo.Take();
    history.ClearHistory();
    EXPECT_EQ(1, undo.Take());
    EXPECT_EQ(1, redo.Take());
    EXPECT_EQ(0, history.GetStepCount());
    EXPECT_FALSE(history.CanUndo());
    history.ClearHistory();
    EXPECT_EQ(0, undo.Take() + redo.Take());
}

TEST_P(IncrementalHistoryManagerTest, StoringAfterUndoDiscardsTheRedoBranch) {
    for (int i = 1; i <= 4; ++i)
        StoreWithA(i);
    history.Undo();
    history.Undo();
    ASSERT_TRUE(history.CanRedo());
    CEventCounter redo(history.GetRedoChangedEvent());
    CEventCounter undo(history.GetUndoChangedEvent());
    // Two undos from 4 leave step 2 current, so this store drops 3 and 4 and leaves 1, 2 and 10.
    // Undo was available before and after, hence no undo event.
    StoreWithA(10);
    EXPECT_EQ(3, history.GetStepCount());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(1, redo.Take());
    EXPECT_EQ(0, undo.Take());
    history.Undo();
    EXPECT_EQ(2, target.params["a"]);
    history.Redo();
    EXPECT_EQ(10, target.params["a"]);
}

TEST_P(IncrementalHistoryManagerTest, TheStepLimitDropsTheOldestAndKeepsTheNextComplete) {
    history.SetMaxSteps(128);
    // c and name are set before the first store and never change again, so the step in which they
    // first appeared is the one the limit drops.
    target.params["c"] = 7;
    target.name = "kept";
    // One store more than the limit: the step with a = 1 goes, and 127 undos lead from 129 down to
    // 2.
    for (int i = 1; i <= 129; ++i)
        StoreWithA(i);
    EXPECT_EQ(128, history.GetStepCount());
    int undos = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undos;
    }
    EXPECT_EQ(127, undos);
    EXPECT_EQ(2, target.params["a"]);

    // The oldest step, whose parent was dropped, still reads back whole on a full read.
    target.params = {{"a", -1}, {"b", -1}, {"c", -1}};
    target.name = "lost";
    history.SetDifferential(false);
    // The oldest step is already current, so another Undo would not read it; stepping forward and
    // back makes it be read again over the spoiled values. c and name carry the proof, since a
    // full read gives b its 0 even when the value is missing.
    history.Redo();
    history.Undo();
    EXPECT_EQ(2, target.params["a"]);
    EXPECT_EQ(0, target.params["b"]);
    EXPECT_EQ(7, target.params["c"]);
    EXPECT_EQ("kept", target.name);
}

TEST_P(IncrementalHistoryManagerTest, ALimitOfOneKeepsOnlyTheNewestStep) {
    history.SetMaxSteps(1);
    // There are never two steps at once, so undo never becomes available and its event must not
    // fire.
    CEventCounter undo(history.GetUndoChangedEvent());
    for (int i = 1; i <= 5; ++i)
        StoreWithA(i);
    EXPECT_EQ(1, history.GetStepCount());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(0, undo.Take());
}

TEST_P(IncrementalHistoryManagerTest, ALimitOfZeroRecordsNothing) {
    history.SetMaxSteps(0);
    CEventCounter changed(history.GetHistoryChangedEvent());
    for (int i = 1; i <= 3; ++i)
        StoreWithA(i);
    EXPECT_EQ(0, history.GetStepCount());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(0, changed.Take());
}

TEST_P(IncrementalHistoryManagerTest, UpdatingTheCurrentStepAfterUndoKeepsTheLaterSteps) {
    for (int i = 1; i <= 3; ++i)
        StoreWithA(i);
    history.Undo();
    CEventCounter changed(history.GetHistoryChangedEvent());
    // All three steps were stored with b = 0. Once step 2 is rewritten with 42, it differs from
    // step 3 in b as well as a. A differential Redo keeps values the stream lacks, so b returns to
    // 0 only if the difference now includes it.
    target.params["b"] = 42;
    history.UpdateCurrentState();
    EXPECT_EQ(0, changed.Take());
    EXPECT_EQ(3, history.GetStepCount());
    ASSERT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_EQ(3, target.params["a"]);
    EXPECT_EQ(0, target.params["b"]) << "b differs between the rewritten step and the next";
    history.Undo();
    EXPECT_EQ(2, target.params["a"]);
    EXPECT_EQ(42, target.params["b"]) << "the rewritten step holds the updated state";
}

TEST_P(IncrementalHistoryManagerTest, UpdatingAnEmptyHistoryStoresTheFirstStep) {
    history.UpdateCurrentState();
    EXPECT_EQ(1, history.GetStepCount());
    target.params["a"] = 5;
    // The second update rewrites the only step instead of adding one; the later Undo finds a = 5,
    // not the 0 first stored.
    history.UpdateCurrentState();
    EXPECT_EQ(1, history.GetStepCount());
    StoreWithA(6);
    history.Undo();
    EXPECT_EQ(5, target.params["a"]);
}

TEST_P(IncrementalHistoryManagerTest, OnlyADifferentialUndoKeepsValuesChangedSince) {
    StoreWithA(1);
    StoreWithA(2);
    // These edits are never stored. Steps 1 and 2 differ only in a, so a differential Undo has no
    // value for c or name and leaves them, while a full one restores 0 and "init".
    target.params["c"] = 99;
    target.name = "edited";
    history.Undo();
    EXPECT_EQ(1, target.params["a"]);
    if (GetParam()) {
        EXPECT_EQ(99, target.params["c"]);
        EXPECT_EQ("edited", target.name);
    } else {
        EXPECT_EQ(0, target.params["c"]);
        EXPECT_EQ("init", target.name);
    }
}

// Bool() supplies false and true, and the lambda turns them into readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(FullAndDifferential, IncrementalHistoryManagerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Differential" : "Full";
                         });

} // namespace IncrementalHistoryManagerTest
