/*
 * Checks the parsing of text into a parameter value, where the type number selects how the text is
 * read. A failed read reports false and leaves the target as it was.
 */
#include "Wexel/DataModel/Objects/ParseParamValue.h"

#include <gtest/gtest.h>

namespace ParseParamValueTest {

namespace {

using Wexel::DataModel::Objects::ParseParamValue;

enum { Boolean = 0, Integer = 1, Real = 2, Trigger = 3 };

// An unknown type such as 7 reads like a real number. Integers are read in base ten up to the
// first character that does not fit, so "3.9" gives 3 and "0x10" gives 0. The words for true and
// false work for the two switch types and must match exactly, including case and trailing spaces.
TEST(ParseParamValue, ReadsTheNumberOfEachType) {
    const struct {
        const char *text;
        int type;
        bool read;
        double value;
    } cases[] = {
        {"1.5", Real, true, 1.5},    {"  -2.25dB", Real, true, -2.25}, {"1e3", Real, true, 1000},
        {"5k", Real, true, 5},       {"abc", Real, false, 0},          {"", Real, false, 0},
        {"1.5", 7, true, 1.5},       {"42", Integer, true, 42},        {" -7 steps", Integer, true, -7},
        {"3.9", Integer, true, 3},   {"0x10", Integer, true, 0},       {"on", Integer, false, 0},
        {"1", Boolean, true, 1},     {"0", Boolean, true, 0},          {"true", Boolean, true, 1},
        {"yes", Trigger, true, 1},   {"false", Boolean, true, 0},      {"no", Trigger, true, 0},
        {"True", Boolean, false, 0}, {"yes ", Boolean, false, 0},      {"true", Real, false, 0},
        {"true", Integer, false, 0},
    };
    for (const auto &c : cases) {
        // No row expects -99, so finding it afterwards proves that a failed read wrote nothing.
        double value = -99;
        EXPECT_EQ(ParseParamValue(c.text, &value, c.type), c.read) << c.text << " type " << c.type;
        EXPECT_EQ(value, c.read ? c.value : -99) << c.text << " type " << c.type;
    }
}

TEST(ParseParamValue, NullTextReadsNothing) {
    double value = 4;
    EXPECT_FALSE(ParseParamValue(nullptr, &value, Real));
    EXPECT_FALSE(ParseParamValue(nullptr, &value, Boolean));
    EXPECT_EQ(value, 4);
}

} // namespace

} // namespace ParseParamValueTest
