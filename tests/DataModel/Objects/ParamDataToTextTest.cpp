/*
 * Checks a converter that writes a value as text by filling a template whose fields name parts of
 * a described parameter. SetParamInfo supplies that description, while the template and the number
 * format belong to the converter itself. {text_value} goes through the parameter's own converter,
 * and the plain number fields use the converter's format. Reading text back asks the parameter's
 * converter first.
 */
#include "Wexel/DataModel/Objects/ParamDataToText.h"

#include "Support/EventCounter.h"
#include "Wexel/DataModel/Objects/EnumToText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ParamDataToTextTest {

namespace {

using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;

// Local names for the type numbers that CParamInfo takes as its first argument.
enum { Integer = 1, Real = 2 };

// ToText hands over an array that the caller has to free with delete[], so the text is copied into
// a string first. It must set the pointer, because a string cannot be built from null.
std::string TextOf(const IParamValueToText &converter, double value) {
    char *text = nullptr;
    converter.ToText(value, &text);
    std::string result = text;
    delete[] text;
    return result;
}

TEST(ParamDataToText, ShowsTheDescribedParameter) {
    CParamDataToText converter("%.1f", false, "");
    converter.SetParamInfo(CParamInfo(Real, -60, 12, -6, "Gain", "dB", "Output level"));
    // -3.26 shows the two number paths: {text_value} keeps the two decimals of the parameter's
    // converter, and {value} is rounded by "%.1f" to -3.3. A doubled brace stands for a literal
    // one, and an unknown field is left as written.
    const struct {
        const char *textTemplate;
        const char *text;
    } cases[] = {
        {"{text_value} {unit}", "-3.26 dB"},
        {"{value}", "-3.3"},
        {"{name}: {min} to {max}, default {default}", "Gain: -60.0 to 12.0, default -6.0"},
        {"{comment}", "Output level"},
        {"{unit}{{unit}", "dB{unit}"},
        {"{other}", "{other}"},
    };
    for (const auto &c : cases) {
        // Only the template changes between cases; the described parameter stays.
        converter.SetContent(c.textTemplate);
        EXPECT_EQ(TextOf(converter, -3.26), c.text) << c.textTemplate;
    }
}

TEST(ParamDataToText, ShowsEnumerationTextsWithTheUnit) {
    CParamDataToText converter("%.2f", false, "{text_value} {unit}");
    // The temporary record and the enumeration it owns are gone after this statement, so the later
    // conversions rely on the converter's own copy.
    converter.SetParamInfo(CParamInfo(Integer, 0, 2, 0, "Mode", "x", "", new CEnumToText("Soft;Hard;Fold", 0)));
    EXPECT_EQ(TextOf(converter, 1), "Hard x");
    // 5 is beyond the three texts. The enumeration's replacement text is shown and the unit still
    // follows.
    EXPECT_EQ(TextOf(converter, 5), "Out Of Bounds x");

    converter.SetParamInfo(CParamInfo(Integer, 0, 2, 0, "Mode", nullptr, "", new CEnumToText("Soft;Hard", 0)));
    // A null unit counts as empty, but the blank before the field belongs to the template and
    // stays.
    EXPECT_EQ(TextOf(converter, 0), "Soft ");
}

TEST(ParamDataToText, UsesItsOwnNumberFormatting) {
    CParamDataToText converter("%.2f", true, "{min}..{max}");
    converter.SetDropTrailingZeros(true);
    converter.SetParamInfo(CParamInfo(Real, 20, 20000, 1000, "Freq", "Hz", ""));
    // 20.00 loses its zeros, and 20000 is shortened to thousands.
    EXPECT_EQ(TextOf(converter, 0), "20..20k");
}

TEST(ParamDataToText, SetParamInfoNotifiesTheChangeEvent) {
    CParamDataToText converter("%.2f", false, "{text_value}");
    CEventCounter changed(converter.GetChangeEvent());
    const CParamInfo param(Real, 0, 1, 0, "p", "", "");
    converter.SetParamInfo(param);
    // The same record again still notifies; SetParamInfo does not compare it with the old one.
    converter.SetParamInfo(param);
    EXPECT_EQ(changed.Take(), 2);
}

TEST(ParamDataToText, ReadsTextWithTheParametersConverterFirst) {
    CParamDataToText converter("%.2f", false, "{text_value} {unit}");
    converter.SetParamInfo(CParamInfo(Integer, 1, 3, 1, "Mode", "", "", new CEnumToText("Soft;Hard;Fold", 1)));
    double value = 0;
    EXPECT_TRUE(converter.FromText("fold", &value));
    // The case of the letters does not matter. "Fold" is the third text and the numbering starts
    // at 1, hence 3.
    EXPECT_EQ(value, 3);
    // A number is accepted as well as a text, whereas "loud" is neither and makes the call fail.
    EXPECT_TRUE(converter.FromText("2", &value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(converter.FromText("loud", &value));
}

TEST(ParamDataToText, CopiesDescribeAFreshParameter) {
    CParamDataToText converter("%.1f", false, "{name}[{value}|{min}|{unit}]");
    converter.SetParamInfo(CParamInfo(Real, -60, 12, -6, "Gain", "dB", ""));
    const std::unique_ptr<IParamValueToText> clone(converter.Clone());
    EXPECT_EQ(TextOf(converter, 1), "Gain[1.0|-60.0|dB]");
    // The clone keeps the template and the number format but not the parameter: name and unit are
    // empty and the minimum is 0.
    EXPECT_EQ(TextOf(*clone, 1), "[1.0|0.0|]");
    const auto &copy = dynamic_cast<const CParamDataToText &>(*clone);
    EXPECT_EQ(copy.GetParamInfo().GetType(), Real);
    EXPECT_EQ(copy.GetParamInfo().GetMax(), 0);
}

} // namespace

} // namespace ParamDataToTextTest
