// The dictionary of dynamic objects and its entry events.
#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DynamicObjectsDictionaryTest {

namespace {

using namespace Wexel::Runtime;
using Entry = IConstDynamicObjectsDictionary::Entry;

// A dynamic object that records its teardown in a shared set of deleted names.
class CProbe : public IDynamicObject {
public:
    CProbe(std::string name, std::vector<std::string> &deleted) : name(std::move(name)), deleted(deleted) {}
    ~CProbe() override { deleted.push_back(name); }
    // Probes answer no interface, because the tests compare object pointers and names only.
    const void *GetInterface(const char *) const override { return nullptr; }
    void *GetInterface(const char *) override { return nullptr; }

    const std::string name;

private:
    std::vector<std::string> &deleted;
};

// Turns a function into an event command, so that each test can write its listener as a lambda.
class CListener : public Wexel::Core::TIArgCommand<Entry &> {
public:
    explicit CListener(std::function<void(Entry &)> action) : action(std::move(action)) {}
    void Execute(Entry &entry) override { action(entry); }

private:
    std::function<void(Entry &)> action;
};

class DynamicObjectsDictionaryTest : public testing::Test {
protected:
    CProbe *Probe(const char *name) { return new CProbe(name, deleted); }
    // The cast is unchecked, so it holds only for dictionaries filled with CProbe objects. The
    // object must still be alive, which makes this a test of life time when a removal listener
    // calls it.
    static const std::string &NameOf(IDynamicObject *object) { return static_cast<CProbe *>(object)->name; }

    // Belongs to the fixture and so outlives the dictionaries inside the test bodies. Probes
    // deleted by a dictionary's destructor can still write their names here.
    std::vector<std::string> deleted;
    std::vector<std::string> events;
};

TEST_F(DynamicObjectsDictionaryTest, AddingATakenIdentifierKeepsTheFirstEntryAndDeletesTheNewcomer) {
    CDynamicObjectsDictionary dictionary;
    CListener added(
        [this](Entry &entry) { events.push_back(std::string("+") + entry.id + "=" + NameOf(entry.object)); });
    dictionary.GetEntryAddedEvent().AddListener(&added);

    CProbe *first = Probe("first");
    ASSERT_TRUE(dictionary.Add("a", first, 1));
    // Ownership passes with the call, so the refused probe is deleted although it never became an
    // entry. No added event is raised for it, as the events list below shows.
    EXPECT_FALSE(dictionary.Add("a", Probe("second"), 1));
    EXPECT_EQ(deleted, std::vector<std::string>{"second"});
    EXPECT_EQ(dictionary.Find("a"), first);
    EXPECT_EQ(events, std::vector<std::string>{"+a=first"});

    CProbe borrowed("borrowed", deleted);
    // A refused object with ownership 0 stays with its caller, so the number of deletions remains
    // 1.
    EXPECT_FALSE(dictionary.Add("a", &borrowed, 0));
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_FALSE(dictionary.Add(nullptr, Probe("no id"), 1));
    EXPECT_FALSE(dictionary.Add("b", nullptr, 1));
    EXPECT_EQ(dictionary.Find("b"), nullptr);
    EXPECT_EQ(dictionary.Find(nullptr), nullptr);
    // Identifiers are compared with regard to letter case.
    EXPECT_EQ(dictionary.Find("A"), nullptr);
    dictionary.GetEntryAddedEvent().RemoveListener(added);
}

TEST_F(DynamicObjectsDictionaryTest, AddingTheHeldObjectAgainUnderItsIdentifierLeavesTheEntryIntact) {
    // Left undeleted when the check fails, so that a deleted object is not deleted a second time.
    auto *dictionary = new CDynamicObjectsDictionary;
    CProbe *knob = Probe("knob");
    ASSERT_TRUE(dictionary->Add("knob", knob, 1));
    // Here the refused newcomer is the object already held. Deleting it like any other refused one
    // would leave the entry pointing to a dead object.
    EXPECT_FALSE(dictionary->Add("knob", knob, 1));
    ASSERT_TRUE(deleted.empty()) << "the object of the present entry was deleted";
    EXPECT_EQ(dictionary->Find("knob"), knob);
    delete dictionary;
    EXPECT_EQ(deleted, std::vector<std::string>{"knob"});
}

TEST_F(DynamicObjectsDictionaryTest, AddedListenersFindTheNewEntry) {
    CDynamicObjectsDictionary dictionary;
    IDynamicObject *found = nullptr;
    // Looks the entry up from inside the event, so the dictionary must insert it before it
    // announces it.
    CListener added([&](Entry &entry) { found = dictionary.Find(entry.id); });
    dictionary.GetEntryAddedEvent().AddListener(&added);
    std::string id = "knob";
    CProbe *probe = Probe("knob");
    dictionary.Add(id.c_str(), probe, 1);
    // Changes the caller's text after Add. Finding "knob" afterwards shows that the dictionary
    // does not depend on that buffer.
    id = "changed";
    EXPECT_EQ(found, probe);
    EXPECT_EQ(dictionary.Find("knob"), probe);
}

TEST_F(DynamicObjectsDictionaryTest, RemovalIsAnnouncedWhileTheObjectStillLives) {
    CDynamicObjectsDictionary dictionary;
    // Records how many probes are deleted at the time of the event. Zero means the object can
    // still be used by the listener.
    CListener removed([this](Entry &entry) {
        events.push_back(std::string("-") + entry.id + "=" + NameOf(entry.object) + " deleted " +
                         std::to_string(deleted.size()));
    });
    dictionary.GetEntryRemovedEvent().AddListener(&removed);
    dictionary.Add("a", Probe("A"), 1);
    // Unknown and null identifiers raise no event, so the list below holds the single entry for
    // "a".
    dictionary.Remove("absent");
    dictionary.Remove(nullptr);
    dictionary.Remove("a");
    EXPECT_EQ(events, std::vector<std::string>{"-a=A deleted 0"});
    EXPECT_EQ(deleted, std::vector<std::string>{"A"});
    EXPECT_EQ(dictionary.Find("a"), nullptr);
    // The listener is declared after the dictionary and so destroyed before it, while the
    // dictionary's destructor raises this event for entries still present.
    dictionary.GetEntryRemovedEvent().RemoveListener(removed);
}

TEST_F(DynamicObjectsDictionaryTest, DetachHandsTheObjectAndItsOwnershipBack) {
    CProbe *owned = Probe("owned");
    CProbe borrowed("borrowed", deleted);
    {
        CDynamicObjectsDictionary dictionary;
        CListener removed([this](Entry &entry) { events.push_back(entry.id); });
        dictionary.GetEntryRemovedEvent().AddListener(&removed);
        dictionary.Add("owned", owned, 1);
        dictionary.Add("borrowed", &borrowed, 0);

        // A value that is neither 0 nor 1, so it shows that a failed Detach leaves the output
        // untouched.
        int ownership = -5;
        EXPECT_EQ(dictionary.Detach("absent", ownership), nullptr);
        EXPECT_EQ(ownership, -5);
        // Detach raises the removed event but does not delete. It returns the object and writes
        // the ownership given to Add, 1 here and 0 for the borrowed one.
        EXPECT_EQ(dictionary.Detach("owned", ownership), owned);
        EXPECT_EQ(ownership, 1);
        EXPECT_EQ(dictionary.Detach("borrowed", ownership), &borrowed);
        EXPECT_EQ(ownership, 0);
        EXPECT_EQ(dictionary.Find("owned"), nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"owned", "borrowed"}));
        dictionary.GetEntryRemovedEvent().RemoveListener(removed);
    }
    // The dictionary is gone and neither object was deleted with it, so the owned one is now for
    // the caller to delete.
    EXPECT_TRUE(deleted.empty());
    delete owned;
}

TEST_F(DynamicObjectsDictionaryTest, ClearAndTeardownAnnounceEveryEntryAndDeleteOnlyOwnedObjects) {
    CProbe borrowed("borrowed", deleted);
    // A map, so that the test does not depend on the order in which entries are announced.
    std::map<std::string, std::string> announced;
    // Declared outside the block so that it outlives the dictionary, whose destructor still calls
    // it.
    CListener removed([&](Entry &entry) { announced[entry.id] = NameOf(entry.object); });
    {
        CDynamicObjectsDictionary dictionary;
        dictionary.GetEntryRemovedEvent().AddListener(&removed);
        dictionary.Add("x", Probe("X"), 1);
        dictionary.Add("y", &borrowed, 0);
        dictionary.Clear();
        EXPECT_EQ(announced, (std::map<std::string, std::string>{{"x", "X"}, {"y", "borrowed"}}));
        // Both entries were announced, but the borrowed object is not deleted.
        EXPECT_EQ(deleted, std::vector<std::string>{"X"});
        EXPECT_EQ(dictionary.Find("x"), nullptr);

        announced.clear();
        // Left in place on purpose: the destructor at the end of the block must announce and
        // delete it just as Clear does.
        dictionary.Add("z", Probe("Z"), 1);
    }
    EXPECT_EQ(announced, (std::map<std::string, std::string>{{"z", "Z"}}));
    EXPECT_EQ(deleted, (std::vector<std::string>{"X", "Z"}));
}

TEST_F(DynamicObjectsDictionaryTest, ListenersMayRemoveOtherEntriesWhileTheDictionaryClears) {
    CDynamicObjectsDictionary dictionary;
    CListener removed([&](Entry &entry) {
        events.push_back(entry.id);
        // Removing one entry takes its partner with it.
        const std::string partner = std::string(entry.id) == "a" ? "b" : "a";
        // Changes the dictionary from within Clear. The event for "a" removes "b", whose event
        // asks to remove "a" again, so an entry must no longer be removable once its event is
        // raised, or the two would call each other without end.
        dictionary.Remove(partner.c_str());
    });
    dictionary.GetEntryRemovedEvent().AddListener(&removed);
    dictionary.Add("a", Probe("A"), 1);
    dictionary.Add("b", Probe("B"), 1);
    dictionary.Add("c", Probe("C"), 1);
    dictionary.Clear();
    EXPECT_EQ(dictionary.Find("a"), nullptr);
    EXPECT_EQ(dictionary.Find("c"), nullptr);
    // Three deletions for three probes: an entry taken out by the listener is not deleted again by
    // Clear.
    EXPECT_EQ(deleted.size(), 3u);
    dictionary.GetEntryRemovedEvent().RemoveListener(removed);
}

TEST_F(DynamicObjectsDictionaryTest, ObjectAndIdentifierIteratorsWalkInStep) {
    CDynamicObjectsDictionary dictionary;
    // The caller owns the iterators that the dictionary creates.
    std::unique_ptr<Wexel::Containers::IConstIterator<IDynamicObject>> none(dictionary.CreateConstIterator());
    none->Reset();
    EXPECT_TRUE(none->IsDone());

    for (const char *name : {"one", "two", "three", "four", "five"})
        dictionary.Add(name, Probe(name), 1);
    std::unique_ptr<Wexel::Containers::IIterator<IDynamicObject>> objects(dictionary.CreateIterator());
    std::unique_ptr<Wexel::Containers::IConstIterator<IDynamicObject>> constObjects(dictionary.CreateConstIterator());
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> ids(dictionary.CreateIdsIterator());
    // A new iterator reports done even though there are five entries, so Reset must come before
    // the first read.
    EXPECT_TRUE(objects->IsDone());
    EXPECT_TRUE(ids->IsDone());

    int count = 0;
    for (objects->Reset(), constObjects->Reset(), ids->Reset(); !objects->IsDone() && !ids->IsDone();
         objects->Next(), constObjects->Next(), ids->Next()) {
        // Each probe bears its identifier as its name, so equality shows that both iterators stand
        // on the same entry. The order of the entries is not checked.
        EXPECT_EQ(NameOf(&objects->GetValue()), ids->GetValue());
        EXPECT_EQ(&constObjects->GetValue(), &objects->GetValue());
        EXPECT_EQ(dictionary.Find(ids->GetValue()), &objects->GetValue());
        ++count;
    }
    // Guards against a loop that ends early, since the checks inside it would then pass on fewer
    // entries.
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(objects->IsDone() && ids->IsDone() && constObjects->IsDone());
}

} // namespace

} // namespace DynamicObjectsDictionaryTest
