// The attributes that model elements share: number formats (only flags, width and precision
// reach the printf format), enumerations, the exact texts that switch enable and reverse, and the
// states an element publishes as parameters of its own.
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ElementAttributesTest {

using SkinTest::CModelDocument;

namespace {

// Formats a value through the parameter's own converter. `ToText` hands over a `char` array
// through the pointer, and the `unique_ptr<char[]>` releases it with `delete[]` after the returned
// string has been copied from it. A pointer left null gives an empty string.
std::string Shown(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::unique_ptr<char[]> owned(text);
    return text ? text : "";
}

} // namespace

// An invalid format is not fatal: the load still succeeds, a warning quotes the rejected text, and
// the value is shown as if the attribute were absent.
TEST(ValueFormat, OnlyFlagsWidthAndPrecisionReachTheFormat) {
    struct CCase {
        const char *format;
        const char *shown;
        bool warned;
    };
    // Absent and empty differ: absent gives the default "1.2", empty gives printf's own six
    // decimals. "3" is a width, so 1.234560 is already wider and stays as it is; "+08.2" pads with
    // zeros to eight characters, "-7.1" pads on the right to seven, and "#.0" keeps the bare
    // point. Conversion letters, a percent sign, a star, a second point or a point without digits
    // reject the whole text; no valid part of it is kept.
    const CCase cases[] = {
        {nullptr, "1.2", false},      {".3", "1.235", false},     {"3", "1.234560", false}, {"", "1.234560", false},
        {"+08.2", "+0001.23", false}, {"-7.1", "1.2    ", false}, {"#.0", "1.", false},     {"abc", "1.2", true},
        {"2d", "1.2", true},          {".3f%n", "1.2", true},     {"5s%s", "1.2", true},    {"0.", "1.2", true},
        {".", "1.2", true},           {"1.2.3", "1.2", true},     {"*.3", "1.2", true},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.format ? c.format : "(absent)");
        CModelDocument document;
        const std::string format = c.format ? std::string(" value_format='") + c.format + "'" : "";
        ASSERT_TRUE(document.Load("<PARAM id='p' max='10'" + format + "/>"));
        EXPECT_EQ(Shown(document.Param("p").GetInfo(), 1.23456), c.shown);
        const std::vector<std::string> expected =
            c.warned ? std::vector<std::string>{std::string("PARAM, '") + c.format +
                                                "' : Invalid value format. Using default."}
                     : std::vector<std::string>{};
        // Comparing the complete list also proves that valid formats leave no warning and invalid
        // ones leave exactly one.
        EXPECT_EQ(document.Log().Warnings(), expected);
    }
}

// The attributes work on the already formatted number. For 2.5, ".2" gives 2.50, which the
// template wraps in brackets; ".3" would give 2.500, and dropping the trailing zeros leaves 2.5.
// For 2500 the suffix option divides by a thousand and adds "k", with the one decimal of ".1".
TEST(ValueFormat, TemplateDigitsAndSuffixesAreApplied) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='a' max='100000' value_format='.2' content='[{value}]'/>"
                              "<PARAM id='b' max='100000' value_format='.3' drop_trailing_zeros='true'/>"
                              "<PARAM id='c' max='100000' value_format='.1' value_suffix='true'/>"));
    EXPECT_EQ(Shown(document.Param("a").GetInfo(), 2.5), "[2.50]");
    EXPECT_EQ(Shown(document.Param("b").GetInfo(), 2.5), "2.5");
    EXPECT_EQ(Shown(document.Param("c").GetInfo(), 2500), "2.5k");
}

// For an enumeration the list decides the range: the maximum is the minimum plus the number of
// values minus one.
TEST(Enumeration, TheListSetsTheRangeAndTheTexts) {
    struct CCase {
        const char *attributes;
        double min;
        double max;
        bool warned;
    };
    // Three values from min 1 end at 1 + 3 - 1 = 3. A given max of 2 agrees with 0 to 2 and passes
    // quietly, while 5 does not agree, is replaced by 2 and causes the warning. With type integer
    // the list leaves the range alone, so 5 stands. A boolean defaults to 0 to 1, but an explicit
    // max still wins.
    const CCase cases[] = {
        {"type='enumeration' enum_values='Off;Low;High'", 0, 2, false},
        {"type='enumeration' enum_values='Off;Low;High' min='1'", 1, 3, false},
        {"type='enumeration' enum_values='Off;Low;High' max='2'", 0, 2, false},
        {"type='enumeration' enum_values='Off;Low;High' max='5'", 0, 2, true},
        {"type='integer' enum_values='Off;Low;High' max='5'", 0, 5, false},
        {"type='boolean'", 0, 1, false},
        {"type='boolean' max='3'", 0, 3, false},
        {"min='-2' max='4' default='1'", -2, 4, false},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.attributes);
        CModelDocument document;
        ASSERT_TRUE(document.Load(std::string("<PARAM id='p' ") + c.attributes + "/>"));
        const auto &info = document.Param("p").GetInfo();
        EXPECT_EQ(info.GetMin(), c.min);
        EXPECT_EQ(info.GetMax(), c.max);
        EXPECT_EQ(document.Log().Warnings(),
                  c.warned ? std::vector<std::string>{"the number of values in the enumeration list is different from "
                                                      "specified min/max range"}
                           : std::vector<std::string>{});
    }
    // With a minimum of 1 the texts are picked by distance from the minimum: value 1 shows the
    // first text and value 3 the last.
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='p' type='enumeration' min='1' enum_values='Off;Low;High'/>"));
    const auto &info = document.Param("p").GetInfo();
    // The element's "enumeration" has no counterpart in the parameter type: such a parameter is an
    // integer with texts attached.
    EXPECT_EQ(info.GetType(), Wexel::DataModel::Objects::ParamType::Integer);
    EXPECT_EQ(Shown(info, 1), "Off");
    EXPECT_EQ(Shown(info, 3), "High");
    // The list is also published as a read-only string under the element's id, exactly as written.
    EXPECT_STREQ(document.Objects().GetConstString("p.enum_values", false)->GetValue(), "Off;Low;High");
}

// Only the lower-case "false" disables and only the lower-case "true" reverses. Other spellings
// such as "False", "no", "1" or "TRUE" are not errors; they leave the defaults, enabled and not
// reversed.
TEST(PublishedStates, EnableAndReverseFollowTheExactTextsAndArePublished) {
    struct CCase {
        const char *attributes;
        double enabled;
        double reverse;
    };
    const CCase cases[] = {
        {"", 1, 0},
        {"enabled='false' reverse='true'", 0, 1},
        {"enabled='False' reverse='1'", 1, 0},
        {"enabled='no' reverse='TRUE'", 1, 0},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.attributes);
        CModelDocument document;
        ASSERT_TRUE(document.Load(std::string("<PARAM id='a'/><PARAM id='b'/><PARAM_LINK id='l' from='a' to='b' ") +
                                  c.attributes + "/>"));
        auto &enabled = document.Param("l.enabled");
        auto &reverse = document.Param("l.reverse");
        EXPECT_EQ(enabled.GetValue(), c.enabled);
        // The default follows the attribute instead of being fixed at 1, so a link loaded as
        // disabled also has disabled as its default value.
        EXPECT_EQ(enabled.GetInfo().GetDefault(), c.enabled);
        EXPECT_STREQ(enabled.GetInfo().GetName(), "l.enabled");
        EXPECT_EQ(reverse.GetValue(), c.reverse);
        // The value passed in decides the text, not the parameter's current state, so the wording
        // for 0 can be checked in every case.
        EXPECT_EQ(Shown(enabled.GetInfo(), 0), "disabled");
        EXPECT_EQ(Shown(reverse.GetInfo(), 1), "reverse");
    }
}

// Loads the same model twice with pre-processing on. Without a reference the link publishes no
// states; naming "l.enabled" publishes that one and still leaves "l.reverse" out.
TEST(PublishedStates, OnlyWhatIsUsedIsPublished) {
    const char *const content = "<PARAM id='a' max='1'/><PARAM id='b' max='1'/><PARAM_LINK id='l' from='a' to='b'/>";
    CModelDocument unused;
    ASSERT_TRUE(unused.Load(content, true));
    EXPECT_FALSE(unused.Has("l.enabled"));
    EXPECT_FALSE(unused.Has("l.mode"));

    CModelDocument used;
    ASSERT_TRUE(used.Load(std::string(content) + "<EXPOSED_OBJECTS object_ids='l.enabled'/>", true));
    EXPECT_TRUE(used.Has("l.enabled"));
    EXPECT_FALSE(used.Has("l.reverse"));
    // Turned off before the source moves, so the change of "a" to 1 must not reach "b".
    used.Param("l.enabled").SetValue(0);
    used.Param("a").SetValue(1);
    EXPECT_EQ(used.Param("b").GetValue(), 0);
    // Enabling the link again brings the target up to date immediately: "b" becomes 1 although "a"
    // has not changed since.
    used.Param("l.enabled").SetValue(1);
    EXPECT_EQ(used.Param("b").GetValue(), 1);
}

} // namespace ElementAttributesTest
