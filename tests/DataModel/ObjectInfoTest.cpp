/*
 * Checks the object that holds a name, a comment and an optional named-objects factory, together
 * with the event it raises on changes. Texts are read back directly, while notifications are
 * counted by an event counter whose Take is compared after each step. Ownership of factories is
 * followed through a static count of live instances, which each constructor raises and the
 * destructor lowers, so clones and deletions show up as plain numbers. Tests that use this count
 * rely on it being zero at their start, so each must let its factories go before it ends.
 */
#include "Wexel/DataModel/ObjectInfo.h"

#include "Support/EventCounter.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace ObjectInfoTest {

namespace {

using Wexel::DataModel::CObjectInfo;
using Wexel::DataModel::IConstObjectInfo;
using Wexel::DataModel::IObjectInfo;
using WexelTest::CEventCounter;

// A factory that counts its live instances, so that clones and their deletion can be seen.
class CCountedFactory : public Wexel::Runtime::IClonableNamedObjectsFactory {
public:
    explicit CCountedFactory(int id) : id(id) { ++live; }
    // Clone goes through this constructor. Without the increment here the destructor would still
    // count down for each clone, and live would fall below the true number.
    CCountedFactory(const CCountedFactory &other) : id(other.id) { ++live; }
    ~CCountedFactory() override { --live; }
    IClonableNamedObjectsFactory *Clone() const override { return new CCountedFactory(*this); }

    static int live;
    int id;
};
int CCountedFactory::live = 0;

// Tells factories apart by their id, which a clone shares with its original. The result is -1 when
// there is no factory or it is of another class; the tests use only positive ids.
int IdOf(const IConstObjectInfo &info) {
    const auto *factory = dynamic_cast<const CCountedFactory *>(info.GetNamedObjectsFactory());
    return factory ? factory->id : -1;
}

TEST(ObjectInfo, NullTextsReadAsEmptyTexts) {
    const CObjectInfo info(nullptr, nullptr, nullptr);
    ASSERT_NE(info.GetName(), nullptr);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetComment(), "");
    EXPECT_EQ(info.GetNamedObjectsFactory(), nullptr);

    CObjectInfo named("Gain", "Input gain");
    // A null name clears only the name; the comment stays.
    named.SetName(nullptr);
    EXPECT_STREQ(named.GetName(), "");
    EXPECT_STREQ(named.GetComment(), "Input gain");
}

TEST(ObjectInfo, TextSettersNotifyOnEveryCall) {
    CObjectInfo info("Gain", "Input gain");
    IObjectInfo &writable = info;
    CEventCounter changed(info.GetInfoChangedEvent());

    // The name is already "Gain", yet the event is expected: the setters do not compare old and
    // new text.
    writable.SetName("Gain");
    EXPECT_EQ(changed.Take(), 1);
    writable.SetName("Drive");
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetName(), "Drive");
    writable.SetComment("Input gain");
    EXPECT_EQ(changed.Take(), 1);
    // Null replaces null here, and this too counts as one notification.
    writable.SetNamedObjectsFactory(nullptr);
    EXPECT_EQ(changed.Take(), 1);
}

// The listener reads the name from inside the event, so the setter has to store the text before it
// notifies; otherwise seen would be "Old".
TEST(ObjectInfo, ListenersReadTheNewState) {
    CObjectInfo info("Old", "");
    std::string seen;
    struct CReader : Wexel::Core::ICommand {
        CObjectInfo *info;
        std::string *seen;
        void Execute() override { *seen = info->GetName(); }
    } reader;
    reader.info = &info;
    reader.seen = &seen;
    info.GetInfoChangedEvent().AddListener(reader);
    info.SetName("New");
    EXPECT_EQ(seen, "New");
    // The reader is declared after info and so is destroyed first; it is taken off the event while
    // both still exist.
    info.GetInfoChangedEvent().RemoveListener(reader);
}

TEST(ObjectInfo, FactoriesAreClonedAndOwned) {
    {
        // The inner block ends the life of each object before the last check expects a count of
        // zero.
        const CCountedFactory factory(7);
        CObjectInfo info("a", "b", &factory);
        EXPECT_NE(info.GetNamedObjectsFactory(), &factory);
        EXPECT_EQ(IdOf(info), 7);
        // Two are alive: the local factory and the clone held by info.
        EXPECT_EQ(CCountedFactory::live, 2);

        const CObjectInfo copy(info);
        EXPECT_EQ(IdOf(copy), 7);
        EXPECT_NE(copy.GetNamedObjectsFactory(), info.GetNamedObjectsFactory());
        // The cast selects construction from the interface instead of the copy constructor; both
        // must clone the factory.
        const CObjectInfo fromInterface(static_cast<const IConstObjectInfo &>(info));
        EXPECT_EQ(IdOf(fromInterface), 7);
        // The local factory plus one clone in each of the three infos.
        EXPECT_EQ(CCountedFactory::live, 4);

        const CCountedFactory other(8);
        info.SetNamedObjectsFactory(&other);
        EXPECT_EQ(IdOf(info), 8);
        // From 4, the local factory 8 and its clone add two and the replaced clone of 7 goes: 4 +
        // 2 - 1 = 5.
        EXPECT_EQ(CCountedFactory::live, 5);
        info.SetNamedObjectsFactory(nullptr);
        EXPECT_EQ(info.GetNamedObjectsFactory(), nullptr);
        EXPECT_EQ(CCountedFactory::live, 4);
    }
    EXPECT_EQ(CCountedFactory::live, 0);
}

// With the second argument the setter stores the given pointer without cloning, and that flag
// decides whether info deletes it.
TEST(ObjectInfo, SharedFactoryIsHeldAsGivenAndDeletedOnlyWhenOwned) {
    CCountedFactory borrowed(1);
    {
        CObjectInfo info;
        CEventCounter changed(info.GetInfoChangedEvent());
        info.SetNamedObjectsFactory(&borrowed, false);
        EXPECT_EQ(info.GetNamedObjectsFactory(), &borrowed);
        EXPECT_EQ(changed.Take(), 1);
        // The new factory is handed over with true, so the borrowed one and this one make two.
        info.SetNamedObjectsFactory(new CCountedFactory(2), true);
        EXPECT_EQ(CCountedFactory::live, 2);
        // Replacing the owned factory deletes it at once, which leaves just the borrowed one.
        info.SetNamedObjectsFactory(&borrowed, false);
        EXPECT_EQ(CCountedFactory::live, 1);
    }
    // The end of info must not delete the borrowed factory, which lives on the stack.
    EXPECT_EQ(CCountedFactory::live, 1);
}

TEST(ObjectInfo, CopyFromKeepsTheFactoryAndNotifiesOnce) {
    const CCountedFactory mine(1);
    const CCountedFactory theirs(2);
    CObjectInfo info("a", "b", &mine);
    const CObjectInfo source("c", "d", &theirs);
    CEventCounter changed(info.GetInfoChangedEvent());

    // Name and comment both change, but a single event is expected. The factory is not part of the
    // copy, so the id stays 1 and does not become 2.
    static_cast<IObjectInfo &>(info).CopyFrom(source);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetName(), "c");
    EXPECT_STREQ(info.GetComment(), "d");
    EXPECT_EQ(IdOf(info), 1);

    info = source;
    EXPECT_EQ(changed.Take(), 1);
    // Copying from itself must leave the texts intact, and it still notifies.
    info.CopyFrom(info);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetName(), "c");
}

// The factory plays no part in equality, and the comparison is case-sensitive: "dB" and "DB"
// differ. A null text equals an empty one.
TEST(ObjectInfo, EqualityComparesNamesAndCommentsOnly) {
    const CCountedFactory factory(1);
    const CObjectInfo a("Gain", "dB", &factory);
    const CObjectInfo b("Gain", "dB");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == CObjectInfo("gain", "dB"));
    EXPECT_FALSE(a == CObjectInfo("Gain", "DB"));
    EXPECT_TRUE(CObjectInfo() == CObjectInfo("", nullptr));
}

} // namespace

} // namespace ObjectInfoTest
