/*
 * Checks which changes to a filter's product record raise its change event, and what a record
 * keeps when it is copied. A test builds a record, attaches a counter to the event, makes a change
 * and takes the count, so each expected number depends on the steps before it. Product fields stay
 * silent when given the value they already hold, while setting the name notifies even when it is
 * unchanged.
 */
#include "Wexel/Audio/DSP/FilterProductInfo.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

namespace FilterProductInfoTest {

namespace {

using Wexel::Audio::DSP::CFilterProductInfo;
using Wexel::Audio::DSP::IConstFilterProductInfo;
using Wexel::DataModel::IObjectInfo;
using WexelTest::CEventCounter;

CFilterProductInfo MakeInfo() {
    return CFilterProductInfo("Vorlin", "Quarvex", "1.01", "(c) Vorlin", "Distortion", 5, "QV");
}

TEST(FilterProductInfo, TextsReadAsEmptyTextsWhenMissing) {
    const CFilterProductInfo info(nullptr, nullptr, nullptr, nullptr, nullptr, 13, nullptr);
    EXPECT_STREQ(info.GetVendor(), "");
    EXPECT_STREQ(info.GetVersion(), "");
    EXPECT_STREQ(info.GetCopyright(), "");
    EXPECT_STREQ(info.GetProductName(), "");
    EXPECT_EQ(info.GetCategory(), 13);
}

TEST(FilterProductInfo, ProductSettersNotifyOnlyOnAChange) {
    // The cases share this one record and run in order: the null version turns "1.01" into an
    // empty text and notifies, so the empty version after it is no change.
    CFilterProductInfo info = MakeInfo();
    CEventCounter changed(info.GetInfoChangedEvent());
    const struct {
        const char *what;
        void (*set)(CFilterProductInfo &);
        int events;
    } cases[] = {
        {"same category", [](CFilterProductInfo &i) { i.SetCategory(5); }, 0},
        {"new category", [](CFilterProductInfo &i) { i.SetCategory(2); }, 1},
        {"same vendor", [](CFilterProductInfo &i) { i.SetVendor("Vorlin"); }, 0},
        {"new vendor", [](CFilterProductInfo &i) { i.SetVendor("Other"); }, 1},
        {"same version", [](CFilterProductInfo &i) { i.SetVersion("1.01"); }, 0},
        {"null version", [](CFilterProductInfo &i) { i.SetVersion(nullptr); }, 1},
        {"empty version", [](CFilterProductInfo &i) { i.SetVersion(""); }, 0},
        {"same copyright", [](CFilterProductInfo &i) { i.SetCopyright("(c) Vorlin"); }, 0},
        {"new short name", [](CFilterProductInfo &i) { i.SetShortName("Q"); }, 1},
    };
    for (const auto &c : cases) {
        c.set(info);
        EXPECT_EQ(changed.Take(), c.events) << c.what;
    }
    EXPECT_EQ(info.GetCategory(), 2);
    EXPECT_STREQ(info.GetVersion(), "");
}

// The event handed out by the interfaces hears every change of the record, name and comment too.
TEST(FilterProductInfo, NameAndCommentChangesReachTheExposedEvent) {
    CFilterProductInfo info = MakeInfo();
    const IConstFilterProductInfo &exposed = info;
    CEventCounter changed(exposed.GetInfoChangedEvent());
    IObjectInfo &writable = info;
    // The record already has this name, yet one event is expected, unlike the product setters.
    writable.SetName("Quarvex");
    EXPECT_EQ(changed.Take(), 1);
    writable.SetComment("Other");
    EXPECT_EQ(changed.Take(), 1);
    writable.SetNamedObjectsFactory(nullptr);
    EXPECT_EQ(changed.Take(), 1);
    // Called through IObjectInfo, the copy takes name and comment with a single event and leaves
    // the product fields alone, so the vendor is not overwritten by the empty one.
    writable.CopyFrom(CFilterProductInfo("", "Name", "", "", "Comment", 13, ""));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetName(), "Name");
    EXPECT_STREQ(info.GetVendor(), "Vorlin");
}

TEST(FilterProductInfo, CopyNotifiesPerChangedFieldAndOnceMore) {
    CFilterProductInfo info = MakeInfo();
    CEventCounter changed(info.GetInfoChangedEvent());
    // Nothing differs, so the one event is the closing one that a copy raises in any case.
    info = MakeInfo();
    EXPECT_EQ(changed.Take(), 1);

    info.CopyFrom(CFilterProductInfo("Vorlin", "Other", "2.0", "(c) Vorlin", "", 1, "QV"));
    // Version and category changed; name and comment are copied quietly.
    EXPECT_EQ(changed.Take(), 3);
    EXPECT_STREQ(info.GetName(), "Other");
    EXPECT_STREQ(info.GetComment(), "");
    EXPECT_STREQ(info.GetVersion(), "2.0");
    EXPECT_EQ(info.GetCategory(), 1);
}

TEST(FilterProductInfo, CopyTakesTheSourceProductNameAsShortName) {
    // Without a short name the product name falls back to the name, here "Quarvex".
    const CFilterProductInfo source("Vorlin", "Quarvex", "1.01", "(c)", "", 5, nullptr);
    const CFilterProductInfo copy(source);
    EXPECT_STREQ(copy.GetProductName(), "Quarvex");
    // The cast selects construction from the interface instead of the copy constructor. The
    // fallback text becomes a real short name in the new record, so renaming it no longer alters
    // its product name.
    CFilterProductInfo renamed(static_cast<const IConstFilterProductInfo &>(source));
    renamed.SetName("Other");
    EXPECT_STREQ(renamed.GetProductName(), "Quarvex");
    EXPECT_EQ(renamed.GetCategory(), 5);
    EXPECT_STREQ(renamed.GetVendor(), "Vorlin");
    EXPECT_STREQ(renamed.GetCopyright(), "(c)");
}

} // namespace

} // namespace FilterProductInfoTest
