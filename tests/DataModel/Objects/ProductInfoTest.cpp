/*
 * Checks a record of product texts: how absent texts read, when a change is announced, and what
 * copying carries over. The product name is derived, being the short name if there is one and the
 * full name otherwise. Copying resolves that choice, so a copy can hold a short name its source
 * never had.
 */
#include "Wexel/DataModel/Objects/ProductInfo.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

namespace ProductInfoTest {

namespace {

using Wexel::DataModel::Objects::CProductInfo;
using Wexel::DataModel::Objects::IConstProductInfo;
using WexelTest::CEventCounter;

TEST(ProductInfo, MissingVersionAndCopyrightReadAsNull) {
    const CProductInfo info(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(info.GetVendor(), "");
    EXPECT_STREQ(info.GetProductName(), "");
    EXPECT_EQ(info.GetVersion(), nullptr);
    EXPECT_EQ(info.GetCopyright(), nullptr);

    const CProductInfo copy(info);
    EXPECT_EQ(copy.GetVersion(), nullptr);
    EXPECT_EQ(copy.GetCopyright(), nullptr);
}

TEST(ProductInfo, ProductNameFallsBackToTheName) {
    CProductInfo info("Vorlin", "Quarvex Distortion", "1.01", "(c) Vorlin", "");
    EXPECT_STREQ(info.GetProductName(), "Quarvex Distortion");
    info.SetShortName("Quarvex");
    EXPECT_STREQ(info.GetProductName(), "Quarvex");
    EXPECT_STREQ(info.GetName(), "Quarvex Distortion");
    // An empty short name counts as none, which brings the full name back.
    info.SetShortName("");
    EXPECT_STREQ(info.GetProductName(), "Quarvex Distortion");
}

TEST(ProductInfo, SettersFollowTheirFiringRules) {
    CProductInfo info("Vorlin", "Quarvex", "1.01", "(c)", "");
    CEventCounter changed(info.GetInfoChangedEvent());
    const struct {
        const char *what;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // object as an argument.
        void (*set)(CProductInfo &);
        int events;
    } cases[] = {
        {"same version", [](CProductInfo &i) { i.SetVersion("1.01"); }, 1},
        {"null version", [](CProductInfo &i) { i.SetVersion(nullptr); }, 1},
        {"same copyright", [](CProductInfo &i) { i.SetCopyright("(c)"); }, 1},
        {"same vendor", [](CProductInfo &i) { i.SetVendor("Vorlin"); }, 0},
        {"new vendor", [](CProductInfo &i) { i.SetVendor("Other"); }, 1},
        {"empty short name", [](CProductInfo &i) { i.SetShortName(nullptr); }, 0},
        {"new short name", [](CProductInfo &i) { i.SetShortName("Q"); }, 1},
        {"same short name", [](CProductInfo &i) { i.SetShortName("Q"); }, 0},
    };
    for (const auto &c : cases) {
        c.set(info);
        EXPECT_EQ(changed.Take(), c.events) << c.what;
    }
    EXPECT_EQ(info.GetVersion(), nullptr);
    EXPECT_STREQ(info.GetVendor(), "Other");
}

TEST(ProductInfo, CopyTakesEveryTextAndTheProductName) {
    const CProductInfo source("Vorlin", "Quarvex", "1.01", "(c) Vorlin", "Distortion");
    CProductInfo target("", "", nullptr, nullptr, "");
    CEventCounter changed(target.GetInfoChangedEvent());
    // Assignment goes through the target's setters, so a listener hears several events and can see
    // a half-copied record before the closing one.
    target = source;
    // Comment, copyright, name, short name, version, vendor, and the closing one.
    EXPECT_EQ(changed.Take(), 7);
    EXPECT_STREQ(target.GetName(), "Quarvex");
    EXPECT_STREQ(target.GetComment(), "Distortion");
    EXPECT_STREQ(target.GetVendor(), "Vorlin");
    EXPECT_STREQ(target.GetVersion(), "1.01");
    EXPECT_STREQ(target.GetCopyright(), "(c) Vorlin");
    EXPECT_STREQ(target.GetProductName(), "Quarvex");

    // The short name now holds the source's name: renaming keeps the product name.
    target.SetName("Renamed");
    EXPECT_STREQ(target.GetProductName(), "Quarvex");
}

TEST(ProductInfo, BuiltFromTheInterfaceKeepsTheProductName) {
    CProductInfo source("Vorlin", "Quarvex Distortion", nullptr, "(c)", "comment");
    source.SetShortName("Quarvex");
    // The cast picks the constructor taking the interface instead of the copy constructor, so the
    // texts must come through the interface's getters.
    const CProductInfo copy(static_cast<const IConstProductInfo &>(source));
    EXPECT_STREQ(copy.GetName(), "Quarvex Distortion");
    EXPECT_STREQ(copy.GetProductName(), "Quarvex");
    EXPECT_STREQ(copy.GetComment(), "comment");
    EXPECT_EQ(copy.GetVersion(), nullptr);
    EXPECT_STREQ(copy.GetCopyright(), "(c)");
}

} // namespace

} // namespace ProductInfoTest
