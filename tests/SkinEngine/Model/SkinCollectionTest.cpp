// Skin collections over an item factory that writes down what it is asked: the names items get,
// the order in which they are built, disconnected and deleted when the count moves, the events
// around each change, the prototype, the count's limits, and a FOREACH following its sources.
#include "Wexel/SkinEngine/Model/SkinCollection.h"

#include "Support/LambdaCommand.h"
#include "Wexel/Core/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SkinCollectionTest {

using namespace Wexel;
using AppEngine::CForEachSkinCollection;
using AppEngine::CSkinCollection;
using AppEngine::CSkinCollectionBase;
using AppEngine::ISkinCollectionItem;
using AppEngine::ISkinCollectionItemFactory;
using Journal = std::vector<std::string>;

// Every attribute of an item as "name=value", sorted by name.
std::string Describe(const Containers::IConstNamedAttributes &attributes) {
    // The map gives the journal a fixed order that does not depend on how the attributes are
    // stored, which the tests need to compare entries as text.
    std::map<std::string, std::string> sorted;
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(attributes.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(attributes.CreateValuesIterator());
    // Names and values come from separate iterators that must advance together; the end of the
    // names ends both.
    for (names->Reset(), values->Reset(); !names->IsDone(); names->Next(), values->Next())
        sorted[names->GetValue()] = values->GetValue();
    std::string text;
    // The comma goes in front of every pair but the first, so item_id=f[0] and a_item_id=a[0]
    // become "a_item_id=a[0],item_id=f[0]", and no attributes give an empty text.
    for (const auto &[name, value] : sorted)
        text += (text.empty() ? "" : ",") + name + "=" + value;
    return text;
}

class CItem : public ISkinCollectionItem {
public:
    CItem(Journal &journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    // Written from the destructor, so the journal shows when an item really dies. The journal must
    // therefore outlive the items.
    ~CItem() override { m_journal.push_back(m_name + " delete"); }
    void Disconnect() override { m_journal.push_back(m_name + " disconnect"); }

private:
    Journal &m_journal;
    std::string m_name;
};

// Writes "<tag> <what>" into the journal for every call; items are named "<tag><slot>".
class CFactory : public ISkinCollectionItemFactory {
public:
    CFactory(Journal &journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
    // Counts slots, including those whose item has been deleted but whose update has not ended
    // yet.
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    // Slots are added at the beginning of an update, since the creating calls that follow write
    // into them by index. A negative delta changes nothing yet, because the items at the end still
    // have to be disconnected and deleted.
    void BeginUpdate(int delta) override {
        m_journal.push_back(m_tag + " begin " + std::to_string(delta));
        if (delta > 0)
            m_items.resize(m_items.size() + static_cast<std::size_t>(delta));
    }
    bool CreateItem(int index, const Containers::IConstNamedAttributes &attributes) override {
        return Build(index, attributes, "create");
    }
    bool CreatePrototype(int index, const Containers::IConstNamedAttributes &attributes) override {
        return Build(index, attributes, "prototype");
    }
    // Empties the slot but keeps it, so the indexes of the other items stay valid until EndUpdate
    // removes the slots.
    void DeleteItem(int index) override { m_items[static_cast<std::size_t>(index)].reset(); }
    ISkinCollectionItem *GetItem(int index) override { return m_items[static_cast<std::size_t>(index)].get(); }
    // The counterpart of BeginUpdate: slots are removed here, once their items are gone. Going
    // from 5 to 1 ends with a delta of -4 and cuts the last four.
    void EndUpdate(int delta) override {
        m_journal.push_back(m_tag + " end " + std::to_string(delta));
        if (delta < 0)
            m_items.resize(m_items.size() - static_cast<std::size_t>(-delta));
    }

    // Decides whether building an item succeeds; left unset, it does. It also lets a test step in
    // while the collection is in the middle of an update.
    std::function<bool(int)> onCreate;

private:
    bool Build(int index, const Containers::IConstNamedAttributes &attributes, const char *what) {
        m_journal.push_back(m_tag + " " + what + " " + std::to_string(index) + " " + Describe(attributes));
        // The item is stored before onCreate is asked, so an item reported as failed still
        // occupies its slot.
        m_items[static_cast<std::size_t>(index)] = std::make_unique<CItem>(m_journal, m_tag + std::to_string(index));
        return onCreate ? onCreate(index) : true;
    }

    Journal &m_journal;
    std::string m_tag;
    std::vector<std::unique_ptr<CItem>> m_items;
};

// Writes the collection's events into the journal while it lives.
class CEvents {
public:
    // The journal is captured by reference, since entries must reach the caller's vector, but the
    // tag by value, because the string passed in may be a temporary.
    CEvents(CSkinCollectionBase &collection, Journal &journal, const std::string &tag)
        : m_collection(&collection),
          m_changing([&journal, tag](int count) { journal.push_back(tag + " changing " + std::to_string(count)); }),
          m_changed([&journal, tag] { journal.push_back(tag + " changed"); }) {
        collection.GetCountChangingEvent().AddListener(m_changing);
        collection.GetChangedEvent().AddListener(m_changed);
    }
    // The listeners are members of this object, so they must be removed before it goes. After
    // Forget there is no collection left to remove them from.
    ~CEvents() {
        if (!m_collection)
            return;
        m_collection->GetCountChangingEvent().RemoveListener(m_changing);
        m_collection->GetChangedEvent().RemoveListener(m_changed);
    }
    // The collection went first.
    void Forget() { m_collection = nullptr; }

private:
    struct CChanging : Core::TIArgCommand<int> {
        explicit CChanging(std::function<void(int)> f) : f(std::move(f)) {}
        void Execute(int count) override { f(count); }
        std::function<void(int)> f;
    };
    CSkinCollectionBase *m_collection;
    CChanging m_changing;
    WexelTest::CLambdaCommand m_changed;
};

// A collection "band" with its factory (journal tag "b") and events.
struct SBand {
    // The attribute name is set before the factory, so it is in place before any item can be
    // built. The events are connected by then as well, since members are initialized before this
    // body runs.
    explicit SBand(const char *itemName = nullptr) {
        if (itemName)
            band.SetItemIdAttributeName(itemName);
        band.SetItemFactory(factory);
    }
    // The order matters: the journal is destroyed last because the items and events write to it,
    // and the events go first, while the collection they must leave still exists.
    Journal journal;
    CSkinCollection band{"band"};
    // Handed to the collection by the constructor; the pointer is kept so that tests can read the
    // slot count and set onCreate.
    CFactory *factory = new CFactory(journal, "b");
    CEvents events{band, journal, "b"};
};

TEST(SkinCollection, ItemsAreNamedAfterTheCollectionAndTheirIndex) {
    struct CCase {
        const char *itemName;
        Journal expected;
    };
    // Without a name of its own the attribute is item_id; with "row" only the attribute name
    // changes, and the value stays the collection's name with the index in brackets.
    const std::vector<CCase> cases = {
        {nullptr,
         {"b changing 3", "b begin 3", "b create 0 item_id=band[0]", "b create 1 item_id=band[1]",
          "b create 2 item_id=band[2]", "b end 3", "b changed"}},
        {"row",
         {"b changing 3", "b begin 3", "b create 0 row=band[0]", "b create 1 row=band[1]", "b create 2 row=band[2]",
          "b end 3", "b changed"}},
    };
    for (const CCase &c : cases) {
        SBand band(c.itemName);
        band.band.SetCount(3);
        EXPECT_EQ(c.expected, band.journal);
        EXPECT_EQ(3, band.band.GetCount());
    }
}

TEST(SkinCollection, CountsRaisedAndLoweredBuildAndDeleteOnlyTheItemsAtTheEnd) {
    struct CStep {
        int count;
        Journal expected;
    };
    // The steps build on each other. From 3 to 5 the delta is 2, and items 0 to 2 are left alone.
    // Setting 5 again does nothing, not even an event. From 5 to 1 all four items are disconnected
    // before the first is deleted, so no item still connected sees another one vanish. A count of
    // -7 is held at 0, and the changing event already reports the held value.
    const std::vector<CStep> steps = {
        {3,
         {"b changing 3", "b begin 3", "b create 0 item_id=band[0]", "b create 1 item_id=band[1]",
          "b create 2 item_id=band[2]", "b end 3", "b changed"}},
        {5,
         {"b changing 5", "b begin 2", "b create 3 item_id=band[3]", "b create 4 item_id=band[4]", "b end 2",
          "b changed"}},
        {5, {}},
        {1,
         {"b changing 1", "b begin -4", "b1 disconnect", "b2 disconnect", "b3 disconnect", "b4 disconnect", "b1 delete",
          "b2 delete", "b3 delete", "b4 delete", "b end -4", "b changed"}},
        {-7, {"b changing 0", "b begin -1", "b0 disconnect", "b0 delete", "b end -1", "b changed"}},
    };
    // One collection for all steps, since each starts from the count the last one left.
    SBand band;
    for (const CStep &step : steps) {
        SCOPED_TRACE(step.count);
        band.journal.clear();
        band.band.SetCount(step.count);
        EXPECT_EQ(step.expected, band.journal);
        EXPECT_EQ(band.factory->GetCount(), band.band.GetCount());
    }
}

TEST(SkinCollection, ACountBeyondTheLimitIsHeldThereAndReadsBackAsHeld) {
    SBand band;
    // The request is cut to kMaxCount, and both the collection and the factory must agree on it;
    // the factory really builds that many items.
    band.band.SetCount(INT_MAX);
    EXPECT_EQ(CSkinCollectionBase::kMaxCount, band.band.GetCount());
    EXPECT_EQ(CSkinCollectionBase::kMaxCount, band.factory->GetCount());
    band.band.SetCount(0);
    EXPECT_EQ(0, band.factory->GetCount());
}

TEST(SkinCollection, ACountSetBeforeTheFactoryTakesEffectWhenItArrives) {
    Journal journal;
    CSkinCollection band("band");
    // With no factory nothing can be built, but the count is remembered and reads back as 2.
    band.SetCount(2);
    EXPECT_EQ(2, band.GetCount());
    auto *factory = new CFactory(journal, "b");
    band.SetItemFactory(factory);
    EXPECT_EQ(2, factory->GetCount());
}

TEST(SkinCollection, ThePrototypeIsBuiltOnceAndGoneBeforeTheFirstItem) {
    SBand band;
    // Items that have come and gone must not keep the prototype from being built afterwards.
    band.band.SetCount(2);
    band.band.SetCount(0);
    band.journal.clear();
    EXPECT_TRUE(band.band.Prepare());
    // The second call succeeds without building again: the expected journal has a single prototype
    // entry.
    EXPECT_TRUE(band.band.Prepare());
    band.band.SetCount(1);
    // The prototype already went when the count rose, so these two calls find nothing to do and
    // add nothing to the journal.
    band.band.DisconnectPrototype();
    band.band.ReleasePrototype();
    // The prototype takes slot 0 in an update of its own and has empty brackets in place of an
    // index. It raises neither of the two events, as it does not count as an item. It is
    // disconnected and deleted before "changing 1", which frees slot 0 for the first real item.
    const Journal expected = {"b begin 1",  "b prototype 0 item_id=band[]",
                              "b end 1",    "b0 disconnect",
                              "b begin -1", "b0 delete",
                              "b end -1",   "b changing 1",
                              "b begin 1",  "b create 0 item_id=band[0]",
                              "b end 1",    "b changed"};
    EXPECT_EQ(expected, band.journal);
}

TEST(SkinCollection, AFailedItemIsKeptAndFailsTheCountChange) {
    SBand band;
    band.factory->onCreate = [](int index) { return index != 1; };
    // Item 1 of 0 to 2 fails, yet item 2 is still built and all three stay, as the factory's count
    // shows.
    EXPECT_FALSE(band.band.ApplyCount(3));
    EXPECT_EQ(3, band.factory->GetCount());
    // Raising the count to 4 builds item 3 alone, which succeeds; the earlier failure is not
    // reported again.
    EXPECT_TRUE(band.band.ApplyCount(4));
}

TEST(SkinCollection, ACountChangedWhileItemsAreBuiltTakesEffectRightAfter) {
    SBand band;
    // The count is set to 1 from inside the update that is building three items. Lowering it
    // builds nothing, so the callback is not entered again and the change settles at 1.
    band.factory->onCreate = [&band](int index) {
        if (index == 1)
            band.band.SetCount(1);
        return true;
    };
    band.band.SetCount(3);
    EXPECT_EQ(1, band.band.GetCount());
    EXPECT_EQ(1, band.factory->GetCount());
}

TEST(SkinCollection, DestroyingACollectionDeletesEveryItemAfterTellingItsListeners) {
    Journal journal;
    {
        // Held by pointer so that the collection can be destroyed while the events still listen to
        // it.
        auto band = std::make_unique<CSkinCollection>("band");
        band->SetItemFactory(new CFactory(journal, "b"));
        band->SetCount(2);
        journal.clear();
        auto *raw = band.get();
        CEvents events(*raw, journal, "b");
        band.reset();
        // Must come before the end of the block; otherwise the destructor of the events would use
        // the destroyed collection.
        events.Forget();
    }
    // Destruction runs like a change of the count to 0, with both events, so listeners hear of it
    // while the collection is still there to tell them.
    const Journal expected = {"b changing 0", "b begin -2", "b0 disconnect", "b1 disconnect",
                              "b0 delete",    "b1 delete",  "b end -2",      "b changed"};
    EXPECT_EQ(expected, journal);
}

// Two sources "a" and "b" and a FOREACH "f" over both, sharing one journal.
struct SForEach {
    SForEach() {
        a.SetItemFactory(new CFactory(journal, "a"));
        b.SetItemFactory(new CFactory(journal, "b"));
        f.SetItemFactory(fFactory);
    }
    // Detaches the FOREACH from its sources before any member is destroyed.
    ~SForEach() { f.Disconnect(); }
    Journal journal;
    CSkinCollection a{"a"};
    CSkinCollection b{"b"};
    CForEachSkinCollection f{"f"};
    CFactory *fFactory = new CFactory(journal, "f");
};

TEST(ForEachSkinCollection, FollowsTheSmallestSourceAndNamesTheSourcesItems) {
    SForEach s;
    // The name given here becomes the prefix of the source's attribute: source "a" passes its item
    // name on as a_item_id.
    s.f.AddSource("a", s.a);
    s.f.AddSource("b", s.b);
    EXPECT_EQ(0, s.f.GetCount());
    s.a.SetCount(4);
    s.b.SetCount(2);
    // The smaller of 4 and 2.
    EXPECT_EQ(2, s.f.GetCount());
    EXPECT_NE(s.journal.end(),
              std::find(s.journal.begin(), s.journal.end(), "f create 0 a_item_id=a[0],b_item_id=b[0],item_id=f[0]"));
    // The smallest source is now a, so the count goes to 4 and not to 6.
    s.b.SetCount(6);
    EXPECT_EQ(4, s.f.GetCount());
    s.journal.clear();
    s.a.SetCount(1);
    EXPECT_EQ(1, s.f.GetCount());
    // The FOREACH items 1 to 3 are disconnected before the source touches its own, because they
    // refer to source items that are about to go. Once the source has finished, the FOREACH
    // shrinks itself and disconnects the same items again, so an item's Disconnect must bear a
    // second call.
    const Journal shrink = {"f1 disconnect", "f2 disconnect", "f3 disconnect", "a begin -3",    "a1 disconnect",
                            "a2 disconnect", "a3 disconnect", "a1 delete",     "a2 delete",     "a3 delete",
                            "a end -3",      "f begin -3",    "f1 disconnect", "f2 disconnect", "f3 disconnect",
                            "f1 delete",     "f2 delete",     "f3 delete",     "f end -3"};
    EXPECT_EQ(shrink, s.journal);
}

TEST(ForEachSkinCollection, ThePrototypeNamesTheSourcesWithEmptyBrackets) {
    SForEach s;
    s.f.AddSource("a", s.a);
    s.journal.clear();
    EXPECT_TRUE(s.f.Prepare());
    // The FOREACH prototype takes its a_item_id from the source's prototype, so preparing the
    // FOREACH has the source build its prototype first.
    const Journal expected = {
        "a begin 1", "a prototype 0 item_id=a[]", "a end 1", "f begin 1", "f prototype 0 a_item_id=a[],item_id=f[]",
        "f end 1"};
    EXPECT_EQ(expected, s.journal) << "the sources first";
}

TEST(ForEachSkinCollection, WithoutSourcesOrWithAnEmptyOneTheCountIsZero) {
    SForEach s;
    // With no sources there is no smallest count to take, and the result is defined as 0.
    EXPECT_EQ(0, s.f.ComputeCount());
    s.a.SetCount(3);
    s.f.AddSource("a", s.a);
    s.f.AddSource("b", s.b);
    // The empty source b wins over the three items of a, so nothing is built.
    EXPECT_EQ(0, s.f.GetCount());
    EXPECT_EQ(0, s.fFactory->GetCount());
}

TEST(ForEachSkinCollection, ASourceListedTwiceOrItselfEndsInAStableCount) {
    SForEach s;
    s.a.SetCount(2);
    s.f.AddSource("a", s.a);
    // Listing a source twice does not change the minimum, and the repeated notification must not
    // build or delete items twice.
    s.f.AddSource("a", s.a);
    EXPECT_EQ(2, s.f.GetCount());
    s.a.SetCount(3);
    EXPECT_EQ(3, s.f.GetCount());
    // The FOREACH now depends on its own count, so its own change could set off another. When a
    // drops to 1 the minimum of 1, 1 and 3 is 1, and computing it again from 1, 1 and 1 gives the
    // same, so it comes to rest.
    s.f.AddSource("f", s.f);
    s.a.SetCount(1);
    EXPECT_EQ(1, s.f.GetCount());
}

TEST(ForEachSkinCollection, OnceDisconnectedItNoLongerFollows) {
    SForEach s;
    s.a.SetCount(2);
    s.f.AddSource("a", s.a);
    s.f.Disconnect();
    s.a.SetCount(5);
    // Disconnecting keeps the count reached so far; the later rise of the source to 5 goes
    // unnoticed.
    EXPECT_EQ(2, s.f.GetCount());
}

} // namespace SkinCollectionTest
