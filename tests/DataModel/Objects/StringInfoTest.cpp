/*
 * Exercises the description of a text parameter: its default text, its change event and its
 * copies. The tests write through the setters or an assignment, count notifications with an event
 * counter, and read the texts back. A null default is accepted and reads as an empty string, so
 * callers can use the result without a null check.
 */
#include "Wexel/DataModel/Objects/StringInfo.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

namespace StringInfoTest {

namespace {

using Wexel::DataModel::Objects::CStringInfo;
using Wexel::DataModel::Objects::IConstStringInfo;
using WexelTest::CEventCounter;

TEST(StringInfo, DefaultTextReadsAsEmptyWhenMissing) {
    CStringInfo info("Preset", "Name of the preset", nullptr);
    EXPECT_STREQ(info.GetDefaultValue(), "");
    info.SetDefaultValue("Init");
    EXPECT_STREQ(info.GetDefaultValue(), "Init");
    info.SetDefaultValue(nullptr);
    EXPECT_STREQ(info.GetDefaultValue(), "");
}

TEST(StringInfo, SetDefaultValueNotifiesOnEveryCallAndCopyFromOnce) {
    CStringInfo info("Preset", "", "Init");
    CEventCounter changed(info.GetInfoChangedEvent());
    // The same text is written again on purpose: the event follows the call, not a difference in
    // value.
    info.SetDefaultValue("Init");
    EXPECT_EQ(changed.Take(), 1);
    // The cast selects the overload taking the interface; the temporary lives until the call has
    // returned.
    info.CopyFrom(static_cast<const IConstStringInfo &>(CStringInfo("Other", "c", "Default")));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetName(), "Other");
    EXPECT_STREQ(info.GetComment(), "c");
    EXPECT_STREQ(info.GetDefaultValue(), "Default");
    // Self-assignment must neither lose the text nor skip the notification.
    info = info;
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetDefaultValue(), "Default");
}

TEST(StringInfo, CopiesKeepTheDefaultText) {
    const CStringInfo source("Preset", "c", "Init");
    const CStringInfo copy(source);
    const CStringInfo fromInterface(static_cast<const IConstStringInfo &>(source));
    for (const CStringInfo *info : {&copy, &fromInterface}) {
        EXPECT_STREQ(info->GetName(), "Preset");
        EXPECT_STREQ(info->GetDefaultValue(), "Init");
    }
}

} // namespace

} // namespace StringInfoTest
