// The string that turns a list of texts into a parameter's value texts.
#include "Wexel/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <string>

namespace ParamTextEnumValueBuilderStringTest {

using namespace Wexel::DataModel::Objects;

namespace {

// The converter writes a buffer it allocated with new[] into the pointer, so the caller must free
// it with delete[]. Copying into a std::string first lets the buffer go before returning, and a
// null result reads as an empty string.
std::string TextOf(const IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

// The builder is initialized from the other two members, so it must stay declared after them.
// Reverse destruction then takes it down before the parameter info it points to.
class EnumValueBuilder : public ::testing::Test {
protected:
    CParamInfo info{1, 1, 3, 1, "mode", "", ""};
    IParamValueToText *ordinary = new CParamValueToText("%.1f", false, "{value}");
    CParamTextEnumValueBuilderString builder{&info, ordinary};
};

TEST_F(EnumValueBuilder, InstallsTheOrdinaryConverterUntilATextIsWritten) {
    EXPECT_EQ(ordinary, &info.GetValueToText());
    EXPECT_EQ("2.0", TextOf(info, 2));
}

TEST_F(EnumValueBuilder, ListedTextsNameTheValuesFromTheMinimumAndAnEmptyTextRestoresTheOrdinaryOnes) {
    builder.SetValue("Low;Mid;High");
    EXPECT_EQ("Low", TextOf(info, 1));
    EXPECT_EQ("Mid", TextOf(info, 2));
    EXPECT_EQ("High", TextOf(info, 3));
    double value = 0;
    // Reading back ignores case unless told otherwise, so "mid" finds "Mid", which is minimum 1
    // plus index 1.
    EXPECT_TRUE(info.GetValueToText().FromText("mid", &value));
    EXPECT_EQ(2, value);

    builder.SetValue("");
    EXPECT_EQ(ordinary, &info.GetValueToText());
}

TEST_F(EnumValueBuilder, TheFirstValueIsTheMinimumRoundedHalfAwayFromZero) {
    const struct {
        double min;
        int first;
    } cases[] = {{-2.5, -3}, {2.5, 3}, {-2.4, -2}, {0.4, 0}, {2, 2}};
    // The texts are written once. Each later SetMin alone moves the first value, so the builder
    // has to follow changes of the parameter's range.
    builder.SetValue("a;b");
    for (const auto &c : cases) {
        info.SetMin(c.min);
        EXPECT_EQ(c.first, builder.GetEnumToText().GetFirstValue()) << c.min;
        EXPECT_EQ("a", TextOf(info, c.first)) << c.min;
    }
}

TEST_F(EnumValueBuilder, CaseSensitivityAppliesToTextsReadBack) {
    builder.SetCaseSensitive(true);
    builder.SetValue("Off;On");
    double value = 0;
    EXPECT_FALSE(info.GetValueToText().FromText("on", &value));
    EXPECT_TRUE(info.GetValueToText().FromText("On", &value));
    EXPECT_EQ(2, value);
}

TEST_F(EnumValueBuilder, AfterDisconnectTextsAreStoredButNothingIsInstalled) {
    builder.SetValue("x;y");
    builder.Disconnect();
    builder.SetValue("p;q;r");
    EXPECT_STREQ("p;q;r", builder.GetValue());
    EXPECT_EQ("x", TextOf(info, 1));
    // The first value stays at the old minimum of 1, because a disconnected builder no longer
    // follows the range.
    info.SetMin(0);
    EXPECT_EQ(1, builder.GetEnumToText().GetFirstValue());
}

} // namespace

} // namespace ParamTextEnumValueBuilderStringTest
