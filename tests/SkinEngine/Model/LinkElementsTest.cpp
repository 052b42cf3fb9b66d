// The link elements of a model: laws and formula laws, normalised and reversed ranges, the
// differential mode, the trigger condition, the combining functions and trigger bounds of
// multi-links, connections with their constraint, and the published mode.
#include "Wexel/Math/Functions/Function.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace LinkElementsTest {

using SkinTest::CModelDocument;

// The source runs from 0 to 1 and the target from 0 to 100, so raw and normalised transfers of the
// same 0.25 are easy to tell apart.
TEST(ParamLink, LawsMapTheSourceOntoTheTarget) {
    struct CCase {
        const char *attributes;
        double target;
    };
    // Raw, 0.25 arrives unchanged, and reversed it is 100 - 0.25 = 99.75. Normalised, it becomes a
    // quarter of the target's range, 25, or 75 when reversed. The square law gives 0.0625 and so
    // 6.25, while an unknown curve name acts like no curve at all. A formula works on the
    // normalised value, 0.25 * 2 = 0.5 and so 50, and takes the place of a response curve given
    // beside it. Without normalisation it sees the raw value: 0.25 + 10.
    const CCase cases[] = {
        {"", 0.25},
        {"normalized='true'", 25},
        {"normalized='true' reverse='true'", 75},
        {"reverse='true'", 99.75},
        {"normalized='true' response_curve='square'", 6.25},
        {"normalized='true' response_curve='nonsense'", 25},
        {"normalized='true' formula='x * 2'", 50},
        {"normalized='true' formula='t * 2' variable='t'", 50},
        {"normalized='true' formula='x * 2' response_curve='square'", 50},
        {"formula='x + 10'", 10.25},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.attributes);
        CModelDocument document;
        ASSERT_TRUE(document.Load(std::string("<PARAM id='s' max='1'/><PARAM id='t' max='100'/>"
                                              "<PARAM_LINK from='s' to='t' ") +
                                  c.attributes + "/>"));
        document.Param("s").SetValue(0.25);
        EXPECT_DOUBLE_EQ(document.Param("t").GetValue(), c.target);
    }
}

// In this mode the target keeps its own value when the link is made and then moves by the source's
// steps: a step of 0.25 on the 0 to 1 range is 25 on the target's range, so 10 becomes 35.
TEST(ParamLink, DiffModeMovesTheTargetByTheSourcesSteps) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='s' max='1'/><PARAM id='t' max='100' default='10'/>"
                              "<PARAM_LINK id='l' from='s' to='t' mode='diff' normalized='true'/>"));
    EXPECT_EQ(document.Param("t").GetValue(), 10);
    document.Param("s").SetValue(0.25);
    EXPECT_DOUBLE_EQ(document.Param("t").GetValue(), 35);
    // The mode is published as a parameter that can be changed at run time: 1 is the differential
    // mode and 0 the absolute one. Its default follows the attribute.
    auto &mode = document.Param("l.mode");
    EXPECT_EQ(mode.GetValue(), 1);
    EXPECT_EQ(mode.GetInfo().GetDefault(), 1);
    // After the switch the target takes the source's position again: 0.5 maps to 50, where another
    // differential step of 25 would have led to 60.
    mode.SetValue(0);
    document.Param("s").SetValue(0.5);
    EXPECT_DOUBLE_EQ(document.Param("t").GetValue(), 50);
}

// A plain link copies the source as soon as the model is loaded, so the target's default of 0.1 is
// overwritten by 0.5. With the "modify" condition that first copy is left out, and both variants
// follow the later change to 0.7.
TEST(ParamLink, AModifyTriggerLeavesTheTargetAloneUntilTheSourceChanges) {
    for (bool modify : {false, true}) {
        SCOPED_TRACE(modify);
        CModelDocument document;
        ASSERT_TRUE(document.Load(std::string("<PARAM id='s' max='1' default='0.5'/>"
                                              "<PARAM id='t' max='1' default='0.1'/><PARAM_LINK from='s' to='t'") +
                                  (modify ? " trigger_condition='modify'" : "") + "/>"));
        EXPECT_EQ(document.Param("t").GetValue(), modify ? 0.1 : 0.5);
        document.Param("s").SetValue(0.7);
        EXPECT_EQ(document.Param("t").GetValue(), 0.7);
    }
}

// A skin may chain links back to their source: each link follows one round of the cycle and
// ignores the writes its own update sets off, instead of recursing until the stack overflows.
TEST(ParamLink, LinksInACycleStopAfterOneRound) {
    // Setting "a" to 10 makes "b" 11, and the second link writes 12 back to "a"; the first link is
    // still busy with its own update and ignores that write. The link from "c" to itself runs once
    // as well: 3 * 2 + 1 = 7.
    CModelDocument document;
    // The huge maxima keep the range from ending the cycle, so a loop that did not stop by itself
    // could not hide behind a clamped value.
    ASSERT_TRUE(
        document.Load("<PARAM id='a' max='1e300'/><PARAM id='b' max='1e300'/>"
                      "<PARAM_LINK from='a' to='b' formula='x + 1'/><PARAM_LINK from='b' to='a' formula='x + 1'/>"
                      "<PARAM id='c' max='1e300'/><PARAM_LINK from='c' to='c' formula='x * 2 + 1'/>"));
    document.Param("a").SetValue(10);
    EXPECT_EQ(document.Param("b").GetValue(), 11);
    EXPECT_EQ(document.Param("a").GetValue(), 12);
    document.Param("c").SetValue(3);
    EXPECT_EQ(document.Param("c").GetValue(), 7);
}

// The sources are 1, 2 and 3, and the output reaches down to -5 so that the negated results fit.
// Comparisons give 1 or 0.
TEST(ParamMultiLink, CombiningFunctionsOverTheSourcesInOrder) {
    struct CCase {
        const char *function;
        const char *sources;
        double result;
    };
    // An absent or unknown function, including "MAX" in capitals, falls back to the mean.
    // Comparisons must hold from one source to the next: 1, 3, 2 fails "less than" at the last
    // pair, although 1 is below both others, and a single source has no pair to fail, so it gives
    // 1. The signs are written as entities because the text goes into an XML attribute.
    const CCase cases[] = {
        {"max", "a;b;c", 3},   {"min", "a;b;c", 1},   {"mean", "a;b;c", 2},  {nullptr, "a;b;c", 2},
        {"MAX", "a;b;c", 2},   {"-max", "a;b;c", -3}, {"-min", "a;b;c", -1}, {"-mean", "a;b;c", -2},
        {"&lt;", "a;b;c", 1},  {"&lt;", "a;c;b", 0},  {"&lt;", "a", 1},      {"&gt;", "c;b;a", 1},
        {"&gt;=", "c;c;a", 1}, {"&lt;=", "b;a", 0},   {"=", "b;b", 1},       {"=", "a;b", 0},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(std::string(c.function ? c.function : "(absent)") + " over " + c.sources);
        CModelDocument document;
        const std::string function = c.function ? std::string(" mux_function='") + c.function + "'" : "";
        ASSERT_TRUE(document.Load("<PARAM id='a' max='5' default='1'/><PARAM id='b' max='5' default='2'/>"
                                  "<PARAM id='c' max='5' default='3'/><PARAM id='out' min='-5' max='5'/>"
                                  "<PARAM_MULTI_LINK from='" +
                                  std::string(c.sources) + "' to='out'" + function + "/>"));
        EXPECT_DOUBLE_EQ(document.Param("out").GetValue(), c.result);
    }
}

TEST(ParamMultiLink, TriggerBoundsFilterTheChangesThatCount) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='a' max='1'/><PARAM id='out' max='1'/>"
                              "<PARAM_MULTI_LINK from='a' to='out' trigger_min='0.5' trigger_max='0.8'/>"));
    document.Param("a").SetValue(0.3);
    EXPECT_EQ(document.Param("out").GetValue(), 0);
    document.Param("a").SetValue(0.6);
    EXPECT_DOUBLE_EQ(document.Param("out").GetValue(), 0.6);
    document.Param("a").SetValue(0.9);
    EXPECT_DOUBLE_EQ(document.Param("out").GetValue(), 0.6);
}

// The curves are flat at 2 and 3, so computing at 0 shows the operation directly: 2 - 3 = -1, 2 /
// 3, and so on. Order matters, with the first source on the left. "max", a valid function for
// parameters, is unknown here and falls back to the sum, like an absent attribute.
TEST(CurveMultiLink, TheOperationIsNamedBySymbolOnly) {
    struct CCase {
        const char *function;
        double result;
    };
    const CCase cases[] = {{nullptr, 5}, {"+", 5}, {"-", -1}, {"*", 6}, {"/", 2.0 / 3.0}, {"max", 5}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.function ? c.function : "(absent)");
        CModelDocument document;
        const std::string function = c.function ? std::string(" mux_function='") + c.function + "'" : "";
        ASSERT_TRUE(document.Load("<CURVE id='a' y_max='9' y_default='2'/><CURVE id='b' y_max='9' y_default='3'/>"
                                  "<CURVE id='out'/><CURVE_MULTI_LINK from='a;b' to='out'" +
                                  function + "/>"));
        EXPECT_DOUBLE_EQ(document.Objects().GetConstCurve("out", false)->GetValue().Compute(0), c.result);
    }
}

// The separator goes between the texts and not after the last one, and without the attribute the
// texts are joined directly. The results are read straight after loading, so the links fill their
// targets when they are connected.
TEST(StringLinks, TextsAreCopiedAndJoined) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<STRING id='x' default='x'/><STRING id='y' default='y'/><STRING id='z' default='z'/>"
                              "<STRING id='joined'/><STRING id='run'/><STRING id='copy'/>"
                              "<STRING_MULTI_LINK from='x;y;z' to='joined' separator=', '/>"
                              "<STRING_MULTI_LINK from='x;y;z' to='run'/><STRING_LINK from='y' to='copy'/>"));
    EXPECT_STREQ(document.Objects().GetConstString("joined", false)->GetValue(), "x, y, z");
    EXPECT_STREQ(document.Objects().GetConstString("run", false)->GetValue(), "xyz");
    EXPECT_STREQ(document.Objects().GetConstString("copy", false)->GetValue(), "y");
}

// The format applies to the number before it is put into the template: 2.5 with ".3" becomes
// "2.500 units". The invalid "x" falls back to the default format, and the warning names the link
// element and not the parameter.
TEST(ParamToStringLink, TheValueFormatReachesTheLinksText) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='p' max='10' default='2.5'/><STRING id='t'/><STRING id='u'/>"
                              "<PARAM_TO_STRING_LINK from='p' to='t' value_format='.3' content='{value} units'/>"
                              "<PARAM_TO_STRING_LINK from='p' to='u' value_format='x' content='{value}'/>"));
    EXPECT_STREQ(document.Objects().GetConstString("t", false)->GetValue(), "2.500 units");
    EXPECT_STREQ(document.Objects().GetConstString("u", false)->GetValue(), "2.5");
    EXPECT_EQ(document.Log().Warnings(),
              std::vector<std::string>{"PARAM_TO_STRING_LINK, 'x' : Invalid value format. Using default."});
}

// "b" can hold at most 1, so sending it 5 leaves it at 1. With the constraint on, that accepted
// value is written back and "a" also ends at 1.
TEST(ParamConnection, TheConstraintWritesBackWhatTheOtherSideTook) {
    struct CCase {
        const char *attributes;
        double first;
        double second;
    };
    // The constraint is on by default and only the exact text "false" turns it off; "no" leaves it
    // on. In the differential mode nothing is written back either, so "a" keeps 5.
    const CCase cases[] = {
        {"", 1, 1},
        {"constraint='no'", 1, 1},
        {"constraint='false'", 5, 1},
        {"mode='diff'", 5, 1},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.attributes);
        CModelDocument document;
        ASSERT_TRUE(document.Load(std::string("<PARAM id='a' max='10'/><PARAM id='b' max='1'/>"
                                              "<PARAM_CONNECTION id1='a' id2='b' ") +
                                  c.attributes + "/>"));
        document.Param("a").SetValue(5);
        EXPECT_DOUBLE_EQ(document.Param("a").GetValue(), c.first);
        EXPECT_DOUBLE_EQ(document.Param("b").GetValue(), c.second);
    }
}

// One connection serves both directions, using the law forwards from "a" and inverted from "b":
// 0.5 maps to 50, and 20 maps back to 0.2.
TEST(ParamConnection, ChangesGoBothWaysThroughTheLaw) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='a' max='1'/><PARAM id='b' max='100'/>"
                              "<PARAM_CONNECTION id='c' id1='a' id2='b' normalized='true'/>"));
    document.Param("a").SetValue(0.5);
    EXPECT_DOUBLE_EQ(document.Param("b").GetValue(), 50);
    document.Param("b").SetValue(20);
    EXPECT_DOUBLE_EQ(document.Param("a").GetValue(), 0.2);
    // A connection publishes its states as a link does, here with the defaults: absolute mode and
    // enabled.
    EXPECT_EQ(document.Param("c.mode").GetValue(), 0);
    EXPECT_EQ(document.Param("c.enabled").GetValue(), 1);
}

} // namespace LinkElementsTest
