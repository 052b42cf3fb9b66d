// The objects dictionary of skin models: duplicate identifiers reported to the log, and the
// read-only view that chains two dictionaries.
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/ConstObjectsDictionaryMux.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace AppObjectsDictionaryTest {

using Wexel::AppEngine::CAppObjectsDictionary;
using Wexel::AppEngine::CConstObjectsDictionaryMux;
using Wexel::Runtime::IConstDynamicObjectsDictionary;
using Wexel::Runtime::IDynamicObject;

namespace {

// A dynamic object that counts its destructions.
class CCountedObject : public IDynamicObject {
public:
    // The counter is held by reference and must outlive the object, so the tests declare it before
    // the objects and dictionaries.
    explicit CCountedObject(int &destroyed) : m_destroyed(destroyed) {}
    ~CCountedObject() override { ++m_destroyed; }
    // The dictionary tests need only the address and the destruction of an object, so it offers no
    // interface.
    const void *GetInterface(const char *) const override { return nullptr; }
    void *GetInterface(const char *) override { return nullptr; }

private:
    int &m_destroyed;
};

// The id is copied into a string, so the notes stay valid after the entry itself has gone.
struct CEntryNotes : Wexel::Core::TIArgCommand<IConstDynamicObjectsDictionary::Entry &> {
    void Execute(IConstDynamicObjectsDictionary::Entry &entry) override { ids.emplace_back(entry.id); }
    std::vector<std::string> ids;
};

// Takes over the iterator, which the Create methods return as a raw pointer for the caller to
// delete. A multiset ignores the order but keeps repeated ids, which the view over two
// dictionaries can give.
template <class Iterator> std::multiset<std::string> Ids(Iterator *iterator) {
    std::unique_ptr<Iterator> owned(iterator);
    std::multiset<std::string> ids;
    for (owned->Reset(); !owned->IsDone(); owned->Next())
        ids.insert(owned->GetValue());
    return ids;
}

} // namespace

TEST(AppObjectsDictionary, ADuplicateIdentifierKeepsTheFirstObjectAndIsReported) {
    SkinTest::CLog log;
    int destroyed = 0;
    // These objects live on the stack and are added with 0 as the last argument, so the dictionary
    // must not delete them. An object added with 1 becomes its own.
    CCountedObject first(destroyed), kept(destroyed);
    {
        CAppObjectsDictionary dictionary(&log);
        EXPECT_TRUE(dictionary.Add("gain", &first, 0));
        // Add deletes a refused object that it was to own, so the caller has nothing to free and
        // the count is 1 at once.
        EXPECT_FALSE(dictionary.Add("gain", new CCountedObject(destroyed), 1));
        EXPECT_EQ(1, destroyed);
        EXPECT_FALSE(dictionary.Add("gain", &kept, 0));
        EXPECT_EQ(&first, dictionary.Find("gain"));
        // Ids are case-sensitive, so "Gain" is a new entry and not a third duplicate.
        EXPECT_TRUE(dictionary.Add("Gain", &kept, 0));
        EXPECT_EQ(&kept, dictionary.Find("Gain"));
        EXPECT_EQ(
            std::vector<std::string>(2, "'gain' : this object identifier already exists, use another identifier."),
            log.Errors());

        // SetMessageLog returns the log used until now. With none set, a duplicate is still
        // refused but nothing is written, so the log keeps its two entries.
        EXPECT_EQ(&log, dictionary.SetMessageLog(nullptr));
        EXPECT_FALSE(dictionary.Add("gain", &kept, 0));
        EXPECT_EQ(2u, log.Entries().size());
    }
    // The count has not moved since the refused object, so teardown left both borrowed objects
    // alone.
    EXPECT_EQ(1, destroyed);
}

TEST(AppObjectsDictionary, RemovalAndTeardownNotifyFirstAndDeleteOnlyOwnedObjects) {
    int destroyed = 0;
    CCountedObject borrowed(destroyed);
    // The notes are declared outside the block because the dictionary still calls them from its
    // destructor.
    CEntryNotes removed;
    {
        CAppObjectsDictionary dictionary;
        dictionary.GetEntryRemovedEvent().AddListener(removed);
        dictionary.Add("borrowed", &borrowed, 0);
        dictionary.Add("owned", new CCountedObject(destroyed), 1);
        dictionary.Add("last", new CCountedObject(destroyed), 1);
        dictionary.Remove("borrowed");
        EXPECT_EQ(0, destroyed);
        dictionary.Remove("owned");
        EXPECT_EQ(1, destroyed);
        // Removing an unknown or null id does nothing and sends no notification, so the list below
        // holds two ids.
        dictionary.Remove("absent");
        dictionary.Remove(nullptr);
        EXPECT_EQ((std::vector<std::string>{"borrowed", "owned"}), removed.ids);
        // The listener is taken off and put back, so teardown must notify it once and not twice
        // about "last".
        dictionary.GetEntryRemovedEvent().RemoveListener(removed);
        dictionary.GetEntryRemovedEvent().AddListener(removed);
    }
    // Only "owned" and "last" were deleted; "borrowed" is still alive.
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ((std::vector<std::string>{"borrowed", "owned", "last"}), removed.ids);
}

TEST(ConstObjectsDictionaryMux, TheFirstDictionaryWinsAndIterationGivesBoth) {
    int destroyed = 0;
    CCountedObject a(destroyed), b(destroyed), x1(destroyed), x2(destroyed);
    CAppObjectsDictionary first, second;
    {
        // The view is made over two empty dictionaries, and entries added later must show through
        // it, so it cannot work from a copy. Its first listing also has to get past an empty first
        // dictionary.
        CConstObjectsDictionaryMux mux(first, second);
        second.Add("b", &b, 0);
        EXPECT_EQ((std::multiset<std::string>{"b"}), Ids(mux.CreateIdsIterator()));

        first.Add("a", &a, 0);
        first.Add("x", &x1, 0);
        second.Add("x", &x2, 0);
        EXPECT_EQ(&x1, mux.Find("x"));
        EXPECT_EQ(&b, mux.Find("b"));
        EXPECT_EQ(nullptr, mux.Find("none"));
        // Find hides the second "x", but iteration does not: the id comes once from each
        // dictionary.
        EXPECT_EQ((std::multiset<std::string>{"a", "b", "x", "x"}), Ids(mux.CreateIdsIterator()));

        std::unique_ptr<Wexel::Containers::IConstIterator<IDynamicObject>> objects(mux.CreateConstIterator());
        // Collecting addresses shows that the hidden object x2 is visited as well, not x1 twice.
        std::set<const IDynamicObject *> seen;
        for (objects->Reset(); !objects->IsDone(); objects->Next())
            seen.insert(&objects->GetValue());
        EXPECT_EQ((std::set<const IDynamicObject *>{&a, &b, &x1, &x2}), seen);
    }
    // The view has left both dictionaries' events.
    first.Add("after", &a, 0);
}

TEST(ConstObjectsDictionaryMux, EitherDictionarysEntriesReachTheViewsListeners) {
    int destroyed = 0;
    CCountedObject a(destroyed), b(destroyed);
    CAppObjectsDictionary first, second;
    // Declared after both dictionaries, the view is destroyed before them and can still detach
    // from their events.
    CConstObjectsDictionaryMux mux(first, second);
    CEntryNotes added, removed;
    mux.GetEntryAddedEvent().AddListener(added);
    mux.GetEntryRemovedEvent().AddListener(removed);
    first.Add("a", &a, 0);
    second.Add("b", &b, 0);
    second.Remove("b");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), added.ids);
    EXPECT_EQ((std::vector<std::string>{"b"}), removed.ids);
    // The two listeners are declared after the view and so die before it, which is why they are
    // removed by hand.
    mux.GetEntryAddedEvent().RemoveListener(added);
    mux.GetEntryRemovedEvent().RemoveListener(removed);
    // Clearing happens after the listeners are gone, so the removal of "a" reaches the view but
    // not the notes.
    first.Clear();
}

} // namespace AppObjectsDictionaryTest
