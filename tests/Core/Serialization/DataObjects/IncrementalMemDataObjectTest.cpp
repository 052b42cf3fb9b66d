/*
 * Checks snapshots of named values that are written against a parent snapshot and share the
 * parent's entry when the new value is equal. GetShareCount tells how many snapshots hold an
 * entry, and IsUnchanged tells whether what was written matched the parent. SState writes the same
 * small state, with a nested object, wherever it is needed, and Snapshot builds a new object from
 * it against a given parent. MakeDifference then collects what changed between two related
 * snapshots into a third object, which is marked as differential when equal values were left out.
 */
#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"

#include "Support/StreamTestSupport.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace IncrementalMemDataObjectTest {

using Wexel::Serialization::CIncrementalMemDataObject;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

namespace {

using StreamTest::CReader;
using StreamTest::CWriter;
using StreamTest::ReadNestedDouble;
using StreamTest::ReadText;

// A small state with a nested object, written the same way into every snapshot.
struct SState {
    // The defaults matter to the tests below, which change single fields and then expect the
    // others to count as equal. The nested fields are written into the child named "filter" and
    // not beside the outer ones.
    double gain = 0.5;
    int32_t mode = 2;
    std::string name = "lead";
    double nestedFreq = 440.0;
    bool nestedOn = true;

    bool WriteTo(IWriteDataStream &stream) const {
        stream.WriteDouble("gain", gain);
        stream.WriteInt("mode", mode);
        stream.WriteString("name", name.c_str());
        return stream.WriteObject("filter", CWriter([this](IWriteDataStream &nested) {
                                      nested.WriteDouble("freq", nestedFreq);
                                      return nested.WriteBool("on", nestedOn);
                                  }));
    }
};

// A null parent gives a root snapshot with nothing to share. With a parent, each value is compared
// while it is being written, so the parent must be filled before this call.
std::unique_ptr<CIncrementalMemDataObject> Snapshot(const SState &state, const CIncrementalMemDataObject *parent) {
    auto snapshot = std::make_unique<CIncrementalMemDataObject>(parent, false, nullptr);
    state.WriteTo(*snapshot);
    return snapshot;
}

} // namespace

TEST(IncrementalMemDataObject, EveryKindReadsBackOnlyAsWritten) {
    CIncrementalMemDataObject object;
    const unsigned char bytes[] = {1, 2, 3};
    ASSERT_TRUE(object.WriteBool("b", true));
    ASSERT_TRUE(object.WriteInt("i", -7));
    ASSERT_TRUE(object.WriteInt64("l", int64_t(1) << 40));
    ASSERT_TRUE(object.WriteFloat("f", 1.25f));
    ASSERT_TRUE(object.WriteDouble("d", -2.5));
    ASSERT_TRUE(object.WriteString("s", "text"));
    ASSERT_TRUE(object.WriteString("null", nullptr));
    ASSERT_TRUE(object.WriteBinary("bin", bytes, sizeof bytes));
    ASSERT_TRUE(object.WriteBinary("empty", nullptr, 0));

    bool b = false;
    int32_t i = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    // The value is looked at only after the read succeeded, so a failed read is reported as such
    // and not as a wrong value.
    EXPECT_TRUE(object.ReadBool("b", &b) && b);
    EXPECT_TRUE(object.ReadInt("i", &i) && i == -7);
    EXPECT_TRUE(object.ReadInt64("l", &l) && l == int64_t(1) << 40);
    EXPECT_TRUE(object.ReadFloat("f", &f) && f == 1.25f);
    EXPECT_TRUE(object.ReadDouble("d", &d) && d == -2.5);
    EXPECT_EQ("text", ReadText(object, "s"));
    EXPECT_EQ("<null>", ReadText(object, "null"));

    void *data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(object.ReadBinary("bin", &data, &size));
    EXPECT_EQ(3u, size);
    EXPECT_EQ(0, std::memcmp(data, bytes, 3));
    delete[] static_cast<unsigned char *>(data);
    // This uses the overload with an int size. Both the -1 and the old address in the data pointer
    // must be overwritten, with zero and null.
    int narrow = -1;
    ASSERT_TRUE(object.ReadBinary("empty", &data, &narrow));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0, narrow);

    // Integers of both widths share a kind but not a width; other kinds never cross.
    int32_t untouched = 99;
    EXPECT_FALSE(object.ReadInt("l", &untouched));
    EXPECT_FALSE(object.ReadInt("d", &untouched));
    EXPECT_FALSE(object.ReadInt("b", &untouched));
    EXPECT_FALSE(object.ReadInt("missing", &untouched));
    // One check covers the four failed reads above, since the variable is not reset between them.
    EXPECT_EQ(99, untouched);
    int64_t wide = 99;
    EXPECT_FALSE(object.ReadInt64("i", &wide));
    EXPECT_EQ(99, wide);
    double real = 99;
    // Even a float, which a double could hold exactly, is not widened.
    EXPECT_FALSE(object.ReadDouble("f", &real));
    EXPECT_EQ(99, real);
    // The name is present, but bytes are not text, so the text read fails just as it would for an
    // absent name.
    EXPECT_EQ("<missing>", ReadText(object, "bin"));
}

TEST(IncrementalMemDataObject, WritingANameAgainReplacesItsValueWhateverTheKind) {
    CIncrementalMemDataObject object;
    object.WriteInt("x", 1);
    // A name holds one entry, so the text does not sit beside the int but takes its place, and the
    // int can no longer be read.
    object.WriteString("x", "one");
    int32_t value = 5;
    EXPECT_FALSE(object.ReadInt("x", &value));
    EXPECT_EQ(5, value);
    EXPECT_EQ("one", ReadText(object, "x"));
    EXPECT_TRUE(object.Remove("x"));
    // Removing a name that was never written counts as success, so callers need not check for it
    // first.
    EXPECT_TRUE(object.Remove("never"));
    EXPECT_FALSE(object.Contains("x"));
}

TEST(IncrementalMemDataObject, BinaryBufferFormReportsSizeAndRefusesSmallBuffers) {
    CIncrementalMemDataObject object;
    const char bytes[] = {'a', 'b', 'c', 'd'};
    object.WriteBinary("bin", bytes, 4);
    object.WriteBinary("empty", bytes, 0);

    size_t size = 0;
    EXPECT_TRUE(object.ReadBinary("bin", static_cast<void *>(nullptr), &size));
    EXPECT_EQ(4u, size);
    char small[3] = {'x', 'x', 'x'};
    // The capacity of 3 is too small for 4 bytes: the call fails, reports 4 and leaves the
    // caller's memory as it was.
    size = 3;
    EXPECT_FALSE(object.ReadBinary("bin", static_cast<void *>(small), &size));
    EXPECT_EQ(4u, size);
    EXPECT_EQ('x', small[0]);
    char exact[4] = {};
    size = 4;
    EXPECT_TRUE(object.ReadBinary("bin", static_cast<void *>(exact), &size));
    EXPECT_EQ(0, std::memcmp(exact, bytes, 4));
    size = 10;
    EXPECT_TRUE(object.ReadBinary("empty", static_cast<void *>(exact), &size));
    EXPECT_EQ(0u, size);
}

TEST(IncrementalMemDataObject, RewritingTheSameStateSharesEveryEntryAtEveryDepth) {
    SState state;
    auto first = Snapshot(state, nullptr);
    // There is no parent to be equal to, so a first snapshot counts as changed.
    EXPECT_FALSE(first->IsUnchanged());

    auto second = std::make_unique<CIncrementalMemDataObject>(first.get(), false, nullptr);
    // Another order of the same values is still the same state.
    second->WriteObject("filter", CWriter([&](IWriteDataStream &nested) {
                            nested.WriteBool("on", state.nestedOn);
                            return nested.WriteDouble("freq", state.nestedFreq);
                        }));
    second->WriteString("name", state.name.c_str());
    second->WriteInt("mode", state.mode);
    second->WriteDouble("gain", state.gain);

    EXPECT_TRUE(second->IsUnchanged());
    for (const char *name : {"gain", "mode", "name", "filter"}) {
        // The count of 2 stands for the two snapshots holding one common entry. The nested object
        // is shared as a whole because each value inside it matched, whatever the order of
        // writing.
        EXPECT_EQ(2, first->GetShareCount(name)) << name;
        EXPECT_EQ(2, second->GetShareCount(name)) << name;
    }
}

TEST(IncrementalMemDataObject, OnlyAnEqualValueOfTheSameKindAndWidthIsShared) {
    struct SCase {
        const char *what;
        // Both callbacks write under the name "v" except in the last case, where the parent holds
        // only "w" and the child has nothing to compare with.
        std::function<void(IWriteDataStream &)> parent;
        std::function<void(IWriteDataStream &)> child;
        bool shared;
    };
    // Sharing follows numeric equality, which has two edges. 0.0 equals -0.0, so the child takes
    // over the parent's entry and with it the negative zero, while NaN equals nothing, so it gets
    // a new entry each time.
    const SCase cases[] = {
        {"int over int64", [](IWriteDataStream &s) { s.WriteInt64("v", 1); },
         [](IWriteDataStream &s) { s.WriteInt("v", 1); }, false},
        {"equal int64", [](IWriteDataStream &s) { s.WriteInt64("v", 1); },
         [](IWriteDataStream &s) { s.WriteInt64("v", 1); }, true},
        {"zero over negative zero", [](IWriteDataStream &s) { s.WriteDouble("v", -0.0); },
         [](IWriteDataStream &s) { s.WriteDouble("v", 0.0); }, true},
        {"float over double", [](IWriteDataStream &s) { s.WriteDouble("v", 1.0); },
         [](IWriteDataStream &s) { s.WriteFloat("v", 1.0f); }, false},
        {"other double", [](IWriteDataStream &s) { s.WriteDouble("v", 1.0); },
         [](IWriteDataStream &s) { s.WriteDouble("v", 1.5); }, false},
        {"NaN", [](IWriteDataStream &s) { s.WriteDouble("v", std::nan("")); },
         [](IWriteDataStream &s) { s.WriteDouble("v", std::nan("")); }, false},
        {"null text over empty text", [](IWriteDataStream &s) { s.WriteString("v", ""); },
         [](IWriteDataStream &s) { s.WriteString("v", nullptr); }, false},
        {"empty text over null text", [](IWriteDataStream &s) { s.WriteString("v", nullptr); },
         [](IWriteDataStream &s) { s.WriteString("v", ""); }, false},
        {"null text", [](IWriteDataStream &s) { s.WriteString("v", nullptr); },
         [](IWriteDataStream &s) { s.WriteString("v", nullptr); }, true},
        {"equal bytes", [](IWriteDataStream &s) { s.WriteBinary("v", "ab", 2); },
         [](IWriteDataStream &s) { s.WriteBinary("v", "ab", 2); }, true},
        {"longer bytes", [](IWriteDataStream &s) { s.WriteBinary("v", "ab", 2); },
         [](IWriteDataStream &s) { s.WriteBinary("v", "abc", 3); }, false},
        {"bool over int", [](IWriteDataStream &s) { s.WriteInt("v", 1); },
         [](IWriteDataStream &s) { s.WriteBool("v", true); }, false},
        {"value the parent lacks", [](IWriteDataStream &s) { s.WriteInt("w", 1); },
         [](IWriteDataStream &s) { s.WriteInt("v", 1); }, false},
    };
    for (const SCase &c : cases) {
        // The parent is declared before the child, so it is destroyed after it and stays valid for
        // the child's whole life.
        CIncrementalMemDataObject parent;
        c.parent(parent);
        CIncrementalMemDataObject child(&parent, false, nullptr);
        c.child(child);
        EXPECT_EQ(c.shared, child.IsUnchanged()) << c.what;
        // A count of 1 means the child made an entry of its own; 2 means that the parent holds the
        // same one.
        EXPECT_EQ(c.shared ? 2 : 1, child.GetShareCount("v")) << c.what;
    }
}

TEST(IncrementalMemDataObject, ASnapshotWithoutParentIsNeverUnchanged) {
    CIncrementalMemDataObject root;
    EXPECT_FALSE(root.IsUnchanged());
    CIncrementalMemDataObject parent;
    CIncrementalMemDataObject child(&parent, false, nullptr);
    // Nothing has been written, so nothing differs yet, and an empty child of an empty parent
    // counts as unchanged.
    EXPECT_TRUE(child.IsUnchanged());
    child.SetParent(nullptr);
    EXPECT_FALSE(child.IsUnchanged());
    // The reset cannot turn the answer back to true here, because there is still no parent to
    // compare with.
    child.ResetUnchanged();
    EXPECT_FALSE(child.IsUnchanged());
}

TEST(IncrementalMemDataObject, ClearAndResetLetASnapshotBeFilledAgainInPlace) {
    SState state;
    auto first = Snapshot(state, nullptr);
    CIncrementalMemDataObject second(first.get(), false, nullptr);
    // 0.75 differs from the parent's 0.5, which marks the snapshot as changed and gives it its own
    // entry.
    second.WriteDouble("gain", 0.75);
    EXPECT_FALSE(second.IsUnchanged());
    second.Clear();
    EXPECT_FALSE(second.Contains("gain"));
    // Clearing the child must not take anything from its parent, which remains the one holder of
    // its entry.
    EXPECT_EQ(1, first->GetShareCount("gain"));
    // Refilling takes both steps: Clear drops the entries, and this forgets the earlier mismatch,
    // so that only the values written from here on decide.
    second.ResetUnchanged();
    state.WriteTo(second);
    EXPECT_TRUE(second.IsUnchanged());
}

TEST(IncrementalMemDataObject, AChangedNestedValueKeepsTheUnchangedSiblingsShared) {
    SState state;
    auto first = Snapshot(state, nullptr);
    state.nestedFreq = 880.0;
    auto second = Snapshot(state, first.get());

    EXPECT_FALSE(second->IsUnchanged());
    // One changed value inside is enough to give the nested object a new entry, although its "on"
    // value is still equal. The outer siblings are judged one by one and stay shared.
    EXPECT_EQ(1, second->GetShareCount("filter"));
    EXPECT_EQ(2, second->GetShareCount("gain"));
    bool found = false;
    EXPECT_EQ(880.0, ReadNestedDouble(*second, "filter", "freq", &found));
    EXPECT_TRUE(found);
    // The parent must keep its own 440, which shows that writing the child did not alter the
    // nested object they might have shared.
    EXPECT_EQ(440.0, ReadNestedDouble(*first, "filter", "freq", &found));
}

TEST(IncrementalMemDataObject, AFailedNestedWriteLeavesTheNameEmpty) {
    CIncrementalMemDataObject object;
    object.WriteInt("x", 1);
    EXPECT_FALSE(object.WriteObject("x", CWriter([](IWriteDataStream &nested) {
                                        nested.WriteInt("partial", 1);
                                        return false;
                                    })));
    // Neither the old int nor the partial object remains: the failed write removes the name
    // altogether and does not bring back the earlier value.
    EXPECT_FALSE(object.Contains("x"));
}

TEST(IncrementalMemDataObject, ReleasingTheOldestSnapshotKeepsSharedValues) {
    SState state;
    auto first = Snapshot(state, nullptr);
    // Only the gain changes, so the other entries are held by both snapshots when the older one
    // goes away.
    state.gain = 0.25;
    auto second = Snapshot(state, first.get());
    first.reset();
    // Detaching makes sure that nothing later compares against the destroyed parent.
    second->SetParent(nullptr);

    // The count drops from 2 to 1 when the older snapshot is released, and the entry lives on
    // because the remaining holder keeps it.
    EXPECT_EQ(1, second->GetShareCount("mode"));
    int32_t mode = 0;
    EXPECT_TRUE(second->ReadInt("mode", &mode));
    EXPECT_EQ(2, mode);
    EXPECT_EQ("lead", ReadText(*second, "name"));
    bool found = false;
    EXPECT_EQ(440.0, ReadNestedDouble(*second, "filter", "freq", &found));
}

TEST(IncrementalMemDataObject, DifferenceHoldsOnlyTheChangedNestedValue) {
    SState state;
    auto first = Snapshot(state, nullptr);
    state.nestedFreq = 880.0;
    auto second = Snapshot(state, first.get());

    // Both directions are tried although only the second snapshot has the other as its parent, so
    // the link must be recognised whichever side it is on.
    for (bool undo : {false, true}) {
        const CIncrementalMemDataObject &from = undo ? *second : *first;
        const CIncrementalMemDataObject &to = undo ? *first : *second;
        CIncrementalMemDataObject out;
        ASSERT_TRUE(CIncrementalMemDataObject::MakeDifference(from, to, out));
        EXPECT_TRUE(out.IsDifferential());
        EXPECT_FALSE(out.Contains("gain"));
        EXPECT_FALSE(out.Contains("mode"));
        EXPECT_FALSE(out.Contains("name"));

        bool nestedDifferential = false;
        // Starts as true, so finding it false proves that the nested read ran and did not find the
        // unchanged value.
        bool hasOn = true;
        double freq = 0;
        ASSERT_TRUE(out.ReadObject("filter", *std::make_unique<CReader>([&](const IReadDataStream &nested) {
                                       nestedDifferential = nested.IsDifferential();
                                       bool on = false;
                                       hasOn = nested.ReadBool("on", &on);
                                       return nested.ReadDouble("freq", &freq);
                                   })));
        EXPECT_TRUE(nestedDifferential);
        EXPECT_FALSE(hasOn);
        // The values are taken from the target side: going forward gives 880, and going back gives
        // the earlier 440.
        EXPECT_EQ(undo ? 440.0 : 880.0, freq);
    }
}

TEST(IncrementalMemDataObject, DifferenceOfAFullyChangedStateIsNotDifferential) {
    SState state;
    auto first = Snapshot(state, nullptr);
    // Each field differs from its default, so no entry can be shared with the first snapshot.
    SState other{1.0, 3, "bass", 100.0, false};
    auto second = Snapshot(other, first.get());
    second->WriteInt("added", 4);

    CIncrementalMemDataObject out;
    ASSERT_TRUE(CIncrementalMemDataObject::MakeDifference(*first, *second, out));
    // Nothing was equal and so nothing was left out, which makes the result a complete state and
    // not a partial one.
    EXPECT_FALSE(out.IsDifferential());
    EXPECT_EQ("bass", ReadText(out, "name"));
    // The difference holds the second snapshot's entry itself and not a copy, hence two holders.
    EXPECT_EQ(2, out.GetShareCount("added"));
    bool found = false;
    EXPECT_EQ(100.0, ReadNestedDouble(out, "filter", "freq", &found));
    EXPECT_TRUE(found);
}

TEST(IncrementalMemDataObject, AValueThatBecameAnObjectGoesIntoTheDifferenceWhole) {
    CIncrementalMemDataObject first;
    first.WriteInt("filter", 1);
    first.WriteInt("mode", 2);
    CIncrementalMemDataObject second(&first, false, nullptr);
    SState().WriteTo(second);
    // The state has already written mode as 2. Writing the same number again must not make it
    // count as changed.
    second.WriteInt("mode", 2);

    CIncrementalMemDataObject out;
    ASSERT_TRUE(CIncrementalMemDataObject::MakeDifference(first, second, out));
    // The first snapshot has an int under this name, so there are no nested values to compare and
    // the new object is shared whole with the difference.
    EXPECT_EQ(2, out.GetShareCount("filter"));
    EXPECT_FALSE(out.Contains("mode"));
    EXPECT_TRUE(out.IsDifferential());
    EXPECT_EQ(440.0, ReadNestedDouble(out, "filter", "freq"));
}

TEST(IncrementalMemDataObject, DifferenceOfUnrelatedSnapshotsFailsAndAddsNothing) {
    SState state;
    auto a = Snapshot(state, nullptr);
    auto b = Snapshot(state, nullptr);
    CIncrementalMemDataObject out;
    out.WriteInt("kept", 1);
    // The two states are equal in content, but neither is the other's parent. The relation is what
    // counts, so the call fails, and what the output already held is kept.
    EXPECT_FALSE(CIncrementalMemDataObject::MakeDifference(*a, *b, out));
    EXPECT_TRUE(out.Contains("kept"));
    EXPECT_FALSE(out.Contains("gain"));
    EXPECT_FALSE(out.IsDifferential());
}

TEST(IncrementalMemDataObject, UnrelatedNestedSnapshotsGoIntoTheDifferenceWhole) {
    SState state;
    auto first = Snapshot(state, nullptr);
    state.nestedFreq = 220.0;
    auto second = Snapshot(state, first.get());
    // Re-parented: second's nested object was written against first's, not against other's.
    auto other = Snapshot(SState(), nullptr);
    second->SetParent(other.get());

    CIncrementalMemDataObject out;
    // The outer snapshots are related through SetParent, so the call succeeds, but their nested
    // objects are not. These cannot be reduced to the changed values.
    ASSERT_TRUE(CIncrementalMemDataObject::MakeDifference(*other, *second, out));
    bool on = false;
    double freq = 0;
    ASSERT_TRUE(out.ReadObject("filter", *std::make_unique<CReader>([&](const IReadDataStream &nested) {
                                   return nested.ReadDouble("freq", &freq) && nested.ReadBool("on", &on);
                               })));
    EXPECT_EQ(220.0, freq);
    // This value is the same in both nested objects, so its presence shows that the whole object
    // was taken and not only the changed frequency.
    EXPECT_TRUE(on);
}

TEST(IncrementalMemDataObject, ContextAttributesReachEveryNestedSnapshotAndDifference) {
    Wexel::Containers::CNamedAttributes attributes;
    attributes.SetValue("ApplicativeContext", "Undo");
    SState state;
    CIncrementalMemDataObject first(nullptr, false, &attributes);
    state.WriteTo(first);
    state.nestedFreq = 880.0;
    CIncrementalMemDataObject second(&first, false, &attributes);
    state.WriteTo(second);

    const Wexel::Containers::IConstNamedAttributes *seen = nullptr;
    // The same reader serves both reads below and records the address through its captured
    // reference.
    CReader reader([&](const IReadDataStream &nested) {
        seen = nested.GetAttributes();
        return true;
    });
    ASSERT_TRUE(second.ReadObject("filter", reader));
    EXPECT_EQ(&attributes, seen);

    CIncrementalMemDataObject out(&attributes);
    ASSERT_TRUE(CIncrementalMemDataObject::MakeDifference(first, second, out));
    // Cleared so that the address left by the first read cannot satisfy the check on the
    // difference.
    seen = nullptr;
    ASSERT_TRUE(out.ReadObject("filter", reader));
    // Here the nested object belongs to the difference, whose attributes were given to its own
    // constructor, and they must reach it as the same object.
    EXPECT_EQ(&attributes, seen);
    EXPECT_STREQ("Undo", seen->GetValue("ApplicativeContext"));
}

} // namespace IncrementalMemDataObjectTest
