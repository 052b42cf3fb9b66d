// Objects groups: members under aliases, the one value-changed event, teardown while members live,
// and the content written for a group and a group inside it.
#include "Wexel/SkinEngine/Model/ObjectsGroup.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/DataModel/AppEngine/ObjectsGroupContent.h"
#include "Wexel/DataModel/DynamicObjectBuilders.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace ObjectsGroupTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using AppEngine::CObjectsGroup;
using WexelTest::CEventCounter;

// Members and their dynamic objects, alive longer than any group of a test.
struct SMembers {
    // The values stand before the dynamic objects that point to them, so they are destroyed after
    // them.
    CCaptureParam p;
    CCaptureString s;
    std::unique_ptr<Runtime::IDynamicObject> pObject{Runtime::MakeIDynamicObject(static_cast<ICaptureParam *>(&p), 0)};
    std::unique_ptr<Runtime::IDynamicObject> sObject{Runtime::MakeIDynamicObject(static_cast<ICaptureString *>(&s), 0)};
};

TEST(ObjectsGroup, AMemberChangeFiresTheGroupOnceUntilItLeaves) {
    SMembers members;
    // Gives the parameter a range that holds the values 2 and 3 set below.
    members.p.GetInfoRecord().SetMax(10);
    CObjectsGroup group;
    ASSERT_TRUE(group.AddObject("p", members.pObject.get()));
    ASSERT_TRUE(group.AddObject("s", members.sObject.get()));
    CEventCounter changed(group.GetValueChangedEventProvider());
    members.p.SetValue(2);
    members.s.SetValue("x");
    // One event for each of the two changes. Take also resets the counter, so the next call counts
    // from zero.
    EXPECT_EQ(2, changed.Take());
    // Disconnecting does two things, both checked below: the group stops listening to its members,
    // and it forgets them.
    group.Disconnect();
    members.p.SetValue(3);
    EXPECT_EQ(0, changed.Take());
    EXPECT_EQ(nullptr, group.GetObjects().Find("p"));
}

TEST(ObjectsGroup, ASecondMemberUnderOneAliasIsRefused) {
    SMembers members;
    CObjectsGroup group;
    ASSERT_TRUE(group.AddObject("m", members.pObject.get()));
    EXPECT_FALSE(group.AddObject("m", members.sObject.get()));
    // The refused call must not replace the member that already holds the alias.
    EXPECT_EQ(members.pObject.get(), group.GetObjectsDictionary().Find("m"));
}

TEST(ObjectsGroup, ADestroyedGroupLeavesItsMembersUntouched) {
    SMembers members;
    members.p.GetInfoRecord().SetMax(10);
    {
        // The group ends with this block, without a call to Disconnect. Had it left a listener on
        // the parameter, the SetValue after the block would call into a destroyed object.
        CObjectsGroup group;
        group.AddObject("p", members.pObject.get());
        group.GetInfo().SetName("Group");
        // The cast picks the const overload of GetInfo, so the name is written through one
        // overload and read through the other.
        EXPECT_STREQ("Group", static_cast<const CObjectsGroup &>(group).GetInfo().GetName());
    }
    members.p.SetValue(5);
    EXPECT_EQ(5, members.p.GetValue());
}

TEST(ObjectsGroup, ContentIsWrittenPerMemberWithNestedGroupsNested) {
    SMembers members;
    members.p.GetInfoRecord().SetMax(10);
    members.p.SetValue(4);
    CObjectsGroup inner, outer, empty;
    inner.AddObject("p", members.pObject.get());
    std::unique_ptr<Runtime::IDynamicObject> innerObject(
        Runtime::MakeIDynamicObject(static_cast<DataModel::IObjectsGroup *>(&inner), 0));
    outer.AddObject("inner", innerObject.get());

    Serialization::CMemDataObject emptyStream;
    // A group without members is valid content, not a failure.
    EXPECT_TRUE(AppEngine::CObjectsGroupContentSerializer(empty).SerializeTo(emptyStream));

    Serialization::CMemDataObject stream;
    ASSERT_TRUE(AppEngine::CObjectsGroupContentSerializer(outer).SerializeTo(stream));
    // Moves the value away from the saved 4, so that reading 4 afterwards proves it came from the
    // stream, through the inner group.
    members.p.SetValue(1);
    ASSERT_TRUE(AppEngine::CObjectsGroupContentDeSerializer(outer).DeSerializeFrom(stream));
    EXPECT_EQ(4, members.p.GetValue());
    // innerObject is declared after outer and so is destroyed before it. Disconnecting here makes
    // the group drop its member while that member still exists.
    outer.Disconnect();
}

} // namespace ObjectsGroupTest
