// Identifier sets: the names a dotted or indexed name brings, patterns, and publishing under a prefix.
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinModelExposureTest {

using Wexel::AppEngine::CSkinModelExposure;

// Each dot or opening bracket in an added name also ends a parent name: "list[2].value" brings
// "list", "list[2]" and itself, but not the tail "value". A trailing star matches by the text
// before it, so "dsp.*" answers for "dsp." and "dsp.gain.max" but not for "dspx". Comparison is
// case-sensitive, and an empty name adds nothing.
TEST(SkinModelExposure, ANameBringsEveryNameItIsBuiltFrom) {
    struct {
        const char *added;
        std::vector<const char *> exposed;
        std::vector<const char *> notExposed;
    } cases[] = {
        {"a.b.c", {"a", "a.b", "a.b.c"}, {"b", "a.b.c.d", "c", ""}},
        {"dsp.*", {"dsp", "dsp.", "dsp.gain", "dsp.gain.max"}, {"ds", "dspx"}},
        {"list[2].value", {"list", "list[2]", "list[2].value"}, {"list[2].v", "value"}},
        {"x[1].y[2]", {"x", "x[1]", "x[1].y", "x[1].y[2]"}, {"y[2]"}},
        {"gain", {"gain"}, {"Gain", "GAIN"}},
        {"", {}, {""}},
    };
    for (const auto &c : cases) {
        CSkinModelExposure exposure;
        exposure.AddExposed(c.added);
        for (const char *name : c.exposed)
            EXPECT_TRUE(exposure.IsExposed(name)) << c.added << " " << name;
        for (const char *name : c.notExposed)
            EXPECT_FALSE(exposure.IsExposed(name)) << c.added << " " << name;
    }
}

// The prefix is replaced together with its dot: with "outer" and a null new prefix, "outer.x"
// arrives as "x" and "outer.*" as a pattern that matches "x.y" too, while "other.y" passes
// unchanged. With "b" as the new prefix, "a.x" arrives as "b.x" and brings its parent "b". An
// empty prefix rewrites nothing, even when a new one is given.
TEST(SkinModelExposure, PublishingRewritesThePrefix) {
    struct {
        const char *prefix;
        const char *newPrefix;
        std::vector<const char *> names;
        std::vector<const char *> exposed;
        std::vector<const char *> notExposed;
    } cases[] = {
        {"outer", nullptr, {"outer.x", "other.y"}, {"x", "other.y", "other", "outer"}, {"outer.x"}},
        {"outer", nullptr, {"outer.*"}, {"anything", "x.y"}, {}},
        {"a", "b", {"a.x"}, {"b", "b.x"}, {"a.x", "x"}},
        {"", "b", {"a.x"}, {"a", "a.x"}, {"b.a.x"}},
    };
    for (const auto &c : cases) {
        CSkinModelExposure inner, outer;
        for (const char *name : c.names)
            inner.AddExposed(name);
        inner.Publish(outer, c.prefix, c.newPrefix);
        for (const char *name : c.exposed)
            EXPECT_TRUE(outer.IsExposed(name)) << c.prefix << " " << name;
        for (const char *name : c.notExposed)
            EXPECT_FALSE(outer.IsExposed(name)) << c.prefix << " " << name;
    }
}

// "dsp.x" was never added by name, so a pattern left behind is the one thing that could still
// answer for it.
TEST(SkinModelExposure, ClearForgetsNamesAndPatterns) {
    CSkinModelExposure exposure;
    exposure.AddExposed("gain");
    exposure.AddExposed("dsp.*");
    exposure.Clear();
    EXPECT_FALSE(exposure.IsExposed("gain"));
    EXPECT_FALSE(exposure.IsExposed("dsp.x"));
}

TEST(SkinModelExposure, PublishingIntoItselfAddsTheRewrittenNames) {
    CSkinModelExposure exposure;
    exposure.AddExposed("a.x");
    // Source and target are the same set, so names are added to the one being read. "a.x" must
    // survive, as publishing adds names and removes none.
    exposure.Publish(exposure, "a", "b");
    EXPECT_TRUE(exposure.IsExposed("a.x"));
    EXPECT_TRUE(exposure.IsExposed("b.x"));
}

} // namespace SkinModelExposureTest
